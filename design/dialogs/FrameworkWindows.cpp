// FrameworkWindows.cpp - opening the framework's windows over their owner.
#include "design/dialogs/FrameworkWindows.h"

#include "design/dialogs/ReportPainter.h"
#include "design/dialogs/SheetLookup.h"
#include "design/dialogs/WorkorderReports.h"
#include "design/dialogs/frmBillOfMaterials.h"
#include "design/dialogs/frmDeviceEdit.h"
#include "design/dialogs/frmMediaEdit.h"
#include "design/dialogs/frmMediaType.h"
#include "design/dialogs/frmWorkorderView.h"
#include "foundation/FileDialog.h"
#include "foundation/Log.h"
#include "platform/common/Identity.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/KVFramework.h"
#include "platform/print/PrintDialog.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>
#include <QPrinter>

#include <memory>

namespace kvdesign {

namespace {

// Opens the device, media, work-order and bill-of-materials windows modally over the application's
// main window, and prints the reports. registerFrameworkWindows creates the single instance held
// here and hands its address to the framework as object editors and work-order views. Windows
// opened here run through runModal, and reports printed directly or from a view go through print.
// The registration must be withdrawn before the instance is destroyed.
std::unique_ptr<FrameworkWindows> g_windows;

// The open design a log belongs to; error 5 for the log of a sheet the design manager
// no longer holds.
kvf::FrameworkDesignSheet &designOf(const kvf::KFWLog &log) {
    const kvf::SheetPtr sheet = sheetOfLog(log);
    if (!sheet)
        kvf::raiseFramework(vb::Err::InvalidCall,
                            QStringLiteral("The work-order log belongs to no open design."));
    return *sheet;
}

// The file name without its folder; raises the same error as designOf when the log has no open
// design.
QString designName(const kvf::KFWLog &log) {
    return QFileInfo(designOf(log).SheetFileName()).fileName();
}

} // namespace

// Looked up at each call, so the main window is preferred as soon as it exists and the fallback
// serves until then.
QWidget *FrameworkWindows::owner() const {
    if (QWidget *owner = kvcomm::KVGetMDIFormHWnd())
        return owner;
    return m_fallbackOwner.data();
}

// A set m_runModal replaces exec, so its return value must be a dialog result code.
int FrameworkWindows::runModal(QDialog &dialog) const {
    return m_runModal ? m_runModal(dialog) : dialog.exec();
}

bool FrameworkWindows::editDevice(kvf::FrameworkDevice &device, const QString &caption) {
    // Held by pointer so that only the construction sits inside the try; errors raised while the
    // dialog runs are not caught here.
    std::unique_ptr<frmDeviceEdit> form;
    try {
        form = std::make_unique<frmDeviceEdit>(device, caption, owner());
    } catch (const vb::VbError &e) {
        // A stored value the editor cannot read: the device cannot be edited.
        kv::LogMessage(
            QStringLiteral("The device editor could not load: %1 %2").arg(e.number()).arg(e.description()));
        return false;
    }
    runModal(*form); // kept or cancelled, the device could be edited
    return true;
}

bool FrameworkWindows::editMedia(kvf::FrameworkMedia &media, const QString &caption) {
    frmMediaEdit form(media, caption, owner());
    return runModal(form) == QDialog::Accepted;
}

bool FrameworkWindows::changeMediaType(kvf::FrameworkMedia &media) {
    frmMediaType form(media, owner());
    // Accepting the dialog without changing the type returns false, so true means a real change.
    return runModal(form) == QDialog::Accepted && form.changed();
}

void FrameworkWindows::ViewWorkorder(kvf::KFWLog &log, int, const QString &workorder) {
    // The design name is found before the window is built, so a log without an open design raises
    // its error with nothing shown.
    frmWorkorderView form(
        log, workorder, designName(log), [this](const Report &r) { print(r); }, owner());
    runModal(form);
}

void FrameworkWindows::ViewBillOfMaterials(kvf::KFWLog &log) {
    frmBillOfMaterials form(
        billOfMaterials(designOf(log)), [this](const Report &r) { print(r); }, owner());
    runModal(form);
}

void FrameworkWindows::PrintWorkorder(kvf::KFWLog &log, int, const QString &workorder) {
    print(workorderReport(log, workorder, designName(log)));
}

void FrameworkWindows::PrintBillOfMaterials(kvf::KFWLog &log) {
    print(billOfMaterials(designOf(log)));
}

void FrameworkWindows::print(const Report &report) {
    // When a print surface is supplied the report goes straight to it, with no printer and no
    // dialog.
    if (print::PrintSurface *run = m_printRunSurface ? m_printRunSurface() : nullptr) {
        printReport(report, *run);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    print::PrintDialog dialog(&printer, owner(), kv::MayWriteOutputFile);
    // Cancelling leaves before anything is painted.
    if (runModal(dialog) != QDialog::Accepted)
        return;
    paintReport(report, printer, [&printer] { return printer.newPage(); });
}

FrameworkWindows &registerFrameworkWindows(QWidget *fallbackOwner, kvf::KVFramework *framework) {
    // Withdraws the old instance from the framework first; the assignment below would otherwise
    // destroy it while the framework still held its address.
    unregisterFrameworkWindows();
    g_windows = std::make_unique<FrameworkWindows>(fallbackOwner,
                                                   framework ? *framework : kvf::KVFramework::instance());
    // The framework gets plain pointers; ownership stays with g_windows.
    kvf::setObjectEditors(g_windows.get());
    kvf::KFWLog::setWorkorderViews(g_windows.get());
    return *g_windows;
}

FrameworkWindows *registeredFrameworkWindows() {
    return g_windows.get();
}

void unregisterFrameworkWindows() {
    if (!g_windows)
        return;
    // Both pointers are cleared before the reset so that the framework never holds the address of
    // a destroyed object. A second call finds no instance and returns above.
    kvf::setObjectEditors(nullptr);
    kvf::KFWLog::setWorkorderViews(nullptr);
    g_windows.reset();
}

} // namespace kvdesign
