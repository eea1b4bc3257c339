// BackgroundCommands.cpp - choosing, reloading and removing a sheet's background.
#include "design/canvas/BackgroundCommands.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/DXFBitmap.h"
#include "design/canvas/SheetBackground.h"
#include "design/canvas/kvKDFBackground.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/Image.h"
#include "platform/controls/PictureBox.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"
#include "platform/win/TempFiles.h"

#include <QFile>
#include <QFileInfo>

namespace kvdesign {

namespace {

// Carries out the background menu of a drawing form: three choices load a file and one removes the
// background. The chosen file's ending selects the route: a DXF drawing is first turned into a
// bitmap, a KDF file is loaded as a floor plan, and anything else is read as a picture. Each route
// sets booBackgroundLoaded only once its load has succeeded, and a reload takes the old floor plan
// off no earlier than that for pictures and drawings. Whatever happens, the menu command finally
// resets the state and refreshes the menus.
constexpr const char *kBackgroundCommandsProperty = "kvBackgroundCommands";

// Text 2548 holds pairs of a description and patterns ("*.bmp; *.dxf"), separated by
// "|". The file dialog here tells case apart, so each pattern comes in both cases.
QStringList backgroundNameFilters() {
    const QStringList parts = kv::GetResString(2548).split(u'|');
    QStringList filters;
    // Steps through the pairs; a last part without a partner is ignored. "Pictures (*.bmp)|*.bmp;
    // *.dxf" becomes "Pictures (*.bmp *.BMP *.dxf *.DXF)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString p = pattern.trimmed();
            patterns.append(p);
            if (p.toUpper() != p)
                patterns.append(p.toUpper());
        }
        // A pattern list already in the description is cut at its bracket, as the dialog's own
        // list follows it.
        filters.append(
            QStringLiteral("%1 (%2)").arg(parts[i].section(u'(', 0, 0).trimmed(), patterns.join(u' ')));
    }
    return filters;
}

// Compares exactly the last four characters, so the suffix must be a dot and three letters.
bool endsWith(const QString &fileName, const char *suffix) {
    return fileName.right(4).compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

} // namespace

FloorPlans::~FloorPlans() = default;

bool FloorPlans::load_mapped_groundview(frmChild &form, const QString &fileName, bool replacing) {
    if (!replacing)
        return kvKDFBackground::load_mapped_groundview(form, fileName);
    // The removal of the old plan is passed along as a callback, so the loader decides when it
    // runs.
    return kvKDFBackground::load_mapped_groundview(form, fileName, [&] { RemoveFloorPlan(form); });
}

void FloorPlans::RemoveFloorPlan(frmChild &form) {
    kvKDFBackground::remove_mapped_groundview(form);
}

// The form is the parent and deletes this object with itself. dxfBitmap starts as GetDXFBitmap and
// can be replaced afterwards.
BackgroundCommands::BackgroundCommands(frmChild &form, CanvasContext &canvas)
    : QObject(&form), dxfBitmap(GetDXFBitmap), m_form(form), m_canvas(canvas) {
    form.setProperty(kBackgroundCommandsProperty, QVariant::fromValue<QObject *>(this));
    form.addIndexedCommand(QStringLiteral("miScreenBackgroundChoice_Click"),
                           [this](int Index) { miScreenBackgroundChoice_Click(Index); });
}

// Null when no commands were attached to the form, as the property is then unset.
BackgroundCommands *BackgroundCommands::of(const frmChild &form) {
    return dynamic_cast<BackgroundCommands *>(form.property(kBackgroundCommandsProperty).value<QObject *>());
}

void BackgroundCommands::miScreenBackgroundChoice_Click(int Index) {
    KV_TRACE(u"MDICHILD", u"+miScreenBackgroundChoice_Click");
    try {
        if (Index >= 0 && Index <= 2)
            chooseAndLoad(Index);
        else if (Index == 3)
            removeBackground();
    } catch (...) {
        kvTrace.handleError();
    }
    // Also ends the ST_KDFImport state that loadFloorPlan sets. The two calls are wrapped
    // separately so that an error in the first does not keep the second from running.
    vb::ResumeNext([this] { m_canvas.sheets.states().ResetToBaseState(); });
    vb::ResumeNext([this] { m_canvas.sheets.shell().RefreshMenuState(); });
}

void BackgroundCommands::chooseAndLoad(int Index) {
    SaveAsRequest request;
    request.title = kv::GetResString(4004);
    request.folder = Index == 0 ? kv::settings().mapsFolder : kv::settings().bitmapFolder;
    request.nameFilters = backgroundNameFilters();
    // The save dialog serves here to open a file, hence the demand that it exists.
    request.mustExist = true;
    const std::optional<QString> chosen =
        m_canvas.sheets.saveAsDialog->chooseFile(request, m_form.formWindow());
    if (chosen && !chosen->isEmpty()) {
        // Only a reload takes a loaded floor plan off, and only once the new file has
        // become the background: a file that fails leaves the plan.
        const bool replacePlan = Index == 2 && m_form.UseMapLocations;
        try {
            // A VbError is logged and shown here with its number and description; other exceptions
            // go on to the menu command's handler.
            loadFile(*chosen, replacePlan);
        } catch (const vb::VbError &e) {
            const QString text = kv::GetResString(2554, {e.number(), e.description()});
            kv::LogMessage(text);
            kv::MsgBox(text);
        }
    }
    // Runs after a cancelled dialog and after a reported VbError too.
    m_form.Form_Resize();
}

// A load that fails leaves the background that was there; only success replaces it.
void BackgroundCommands::loadFile(const QString &fileName, bool replacePlan) {
    // The endings are matched without regard to case. A picture needs a sheet window; without one
    // nothing is loaded.
    if (endsWith(fileName, ".dxf"))
        loadDrawing(fileName, replacePlan);
    else if (endsWith(fileName, ".kdf"))
        loadFloorPlan(fileName, replacePlan);
    else if (cSheetWindow *window = m_form.SheetWindow; window && LoadSheetBackground(*window, fileName))
        pictureLoaded(replacePlan);
}

void BackgroundCommands::pictureLoaded(bool replacePlan) {
    if (replacePlan)
        m_canvas.floorPlans->RemoveFloorPlan(m_form);
    m_form.booBackgroundLoaded = true;
}

void BackgroundCommands::loadDrawing(const QString &fileName, bool replacePlan) {
    const QString bitmap = dxfBitmap(fileName);
    // An empty name means there is no bitmap to load: the user gets a status message, and the
    // present background stays.
    if (bitmap.isEmpty()) {
        m_canvas.sheets.shell().ShowStatusMessage(kv::GetResString(2549));
        return;
    }
    // Must come before the load and the removal below: the file at this path is deleted
    // afterwards, so it has to be one the import server made. The error raised is shown by
    // chooseAndLoad.
    if (!IsServerBitmap(bitmap)) {
        kv::LogMessage(QStringLiteral("refused bitmap <%1> from the DXF import server").arg(bitmap));
        vb::raise(vb::Err::FileNotFound, QStringLiteral("File not found: %1").arg(bitmap));
    }
    // Once the picture is in the sheet file, the server's copy is of no further use.
    const bool loaded = m_form.SheetWindow && LoadSheetBackground(*m_form.SheetWindow, bitmap);
    // Runs whether or not the picture could be loaded, which is why the result is held in loaded
    // until after it.
    win::RemoveTempFile(bitmap);
    // A copy that could not be deleted is only logged; the background still counts as loaded.
    if (QFile::exists(bitmap))
        kv::LogMessage(QStringLiteral("error deleting temp picture file <%1>").arg(bitmap));
    if (loaded)
        pictureLoaded(replacePlan);
}

void BackgroundCommands::loadFloorPlan(const QString &fileName, bool replacePlan) {
    ShellServices &shell = m_canvas.sheets.shell();
    // Not reset here on either path; the menu command does that at its end.
    m_canvas.sheets.states().SetState(ST_KDFImport);
    shell.ShowStatusMessage(kv::GetResString(2551));
    if (!m_canvas.floorPlans->load_mapped_groundview(m_form, fileName, replacePlan)) {
        // Clears the loading message; the window and the loaded flag have not been touched yet.
        shell.ShowStatusMessage(QString());
        return;
    }
    cSheetWindow *window = m_form.SheetWindow;
    bool wired = false;
    if (window) {
        // The wired display is switched off while the wire domains are zoomed, and switched on
        // again below only if it was on before.
        wired = window->booShowAsWired();
        window->setBooShowAsWired(false);
    }
    m_form.booBackgroundLoaded = true;
    kvKDFBackground::zoom_wire_domains(m_form);
    if (window && wired)
        window->setBooShowAsWired(true);
    // The file name goes into text 2552, and the result into text 2553.
    shell.ShowStatusMessage(
        kv::GetResString(2553, {kv::GetResString(2552, {QFileInfo(fileName).fileName()})}));
}

void BackgroundCommands::removeBackground() {
    // The floor plan is separate from the two pictures cleared below and goes only if one is in
    // use.
    if (m_form.UseMapLocations)
        m_canvas.floorPlans->RemoveFloorPlan(m_form);
    m_form.imgHidden->setPicture(QImage());
    m_form.picWorkarea->setPicture({});
    // Without a sheet window or its device there is no stored background to clear, and only the
    // form is updated.
    if (cSheetWindow *window = m_form.SheetWindow; window && window->KFWDevice) {
        window->KFWDevice->SetProperty(QStringLiteral("SheetBitmapPresent"), QStringLiteral("False"));
        try {
            // An error here is only logged, so the flag and the grid below are still brought up to
            // date.
            window->KFWDevice->StoreFile(QStringLiteral("SheetBackBitmap"), QString());
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("error clearing background bitmap... %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
        }
    }
    m_form.booBackgroundLoaded = false;
    // The grid is drawn anew according to the user's setting, now that no background is loaded.
    DrawScreenGrid(m_form, kv::settings().showGrid);
}

} // namespace kvdesign
