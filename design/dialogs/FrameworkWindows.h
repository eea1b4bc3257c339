// FrameworkWindows.h - the framework's own windows in this program: the device and media
// editors that FrameworkDevice::ObjectEdit and FrameworkMedia::EditMedia open, and the
// media type change of FrameworkMedia::ChangeMediaType, and the work-order and
// bill-of-materials windows and prints of KFWLog. They are
// owned by the window the common library names (KVGetMDIFormHWnd), else by the parent
// given at registration. registerFrameworkWindows is called once at start-up.
#pragma once

#include "platform/framework/KFWLog.h"
#include "platform/framework/ObjectEditors.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QDialog;

namespace kvf {
class KVFramework;
}

namespace print {
class PrintSurface;
}

namespace kvdesign {
struct Report;
}

namespace kvdesign {

class FrameworkWindows : public kvf::ObjectEditors, public kvf::WorkorderViews {
public:
    // framework: the design manager whose open sheets the windows look up (the sheet of a
    // work-order log, of a device being edited).
    explicit FrameworkWindows(QWidget *fallbackOwner, kvf::KVFramework &framework)
        : m_fallbackOwner(fallbackOwner), m_framework(framework) {}

    bool editDevice(kvf::FrameworkDevice &device, const QString &caption) override;
    bool editMedia(kvf::FrameworkMedia &media, const QString &caption) override;
    bool changeMediaType(kvf::FrameworkMedia &media) override;

    // The workorder named (empty: the active one, else the first) among the log's
    // workorders; the bill of materials of the log's design. Options are not used.
    void ViewWorkorder(kvf::KFWLog &log, int options, const QString &workorder) override;
    void ViewBillOfMaterials(kvf::KFWLog &log) override;
    // The workorder named (empty: every workorder of the log), and the bill of
    // materials, on the printer chosen in the print dialog.
    void PrintWorkorder(kvf::KFWLog &log, int options, const QString &workorder) override;
    void PrintBillOfMaterials(kvf::KFWLog &log) override;
    // Shows the print dialog and paints the report on the printer chosen there; while a
    // print run is open the report joins its pages instead, without a dialog.
    void print(const Report &report);
    // The print surface of the print run open now, or nullptr when none is.
    using PrintRunSurface = std::function<print::PrintSurface *()>;
    void setPrintRunSurface(PrintRunSurface surface) { m_printRunSurface = std::move(surface); }

    // How a modal window is shown: exec() unless a test drives it instead. The runner
    // answers QDialog::Accepted or Rejected.
    using ModalRunner = std::function<int(QDialog &)>;
    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

    // The window that owns the framework's windows now.
    QWidget *owner() const;
    kvf::KVFramework &framework() const { return m_framework; }

private:
    int runModal(QDialog &dialog) const;

    QPointer<QWidget> m_fallbackOwner;
    kvf::KVFramework &m_framework;
    ModalRunner m_runModal;
    PrintRunSurface m_printRunSurface;
};

// Makes the program's framework windows and hands them to the framework; the object
// lives until unregisterFrameworkWindows (or the end of the program). framework is the
// design manager that holds the program's open sheets (nullptr: the shared one).
FrameworkWindows &registerFrameworkWindows(QWidget *fallbackOwner = nullptr,
                                           kvf::KVFramework *framework = nullptr);
void unregisterFrameworkWindows();
// The registered windows; nullptr before registration or after unregistering.
FrameworkWindows *registeredFrameworkWindows();

} // namespace kvdesign
