/*
 * Creates, shows, closes and restores one copy each of five tool windows, wiring them to the main
 * window and the sheets through small service callbacks. A request enters by show(), which picks a
 * private method that either shows the loaded form again or builds one. QPointer members track the
 * forms, so a deleted one reads as null and is built anew on the next request. Saved layout lines
 * come in through the callbacks from addRestoreKinds() and pass by restore() into show(). The
 * nested drag source lets a drop ask these windows, or the program's device palettes, what was
 * dragged.
 */
#include "design/shell/DesignToolWindows.h"

#include "design/dialogs/PictureBrowserPages.h"
#include "design/palettes/HelperRestore.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmNavigator.h"
#include "design/palettes/frmProtPal.h"
#include "design/palettes/frmQuickLook.h"
#include "design/sheet/frmChild.h"
#include "design/shell/modKVDesign.h"
#include "foundation/FormPosition.h"
#include "foundation/MessageBox.h"

#include <QScreen>

namespace kvdesign {

// protocols is declared before m_program and so is initialised first; its services therefore
// capture the constructor's argument, not the member. They run later and look things up then, such
// as the sheet current at that moment, so program has to outlive them.
DesignToolWindows::DesignToolWindows(modKVDesign &program)
    : protocols([&program] {
          ProtocolServices services;
          services.currentSheet = [&program] { return program.framework.CurrentSheet(); };
          services.showStatus = [&program](const QString &text) { program.MDIForm.ShowStatusMessage(text); };
          services.messageBox = [](const QString &text) { kv::MsgBox(text, kv::vbOKOnly); };
          services.refreshLabels = [&program](cScreenObject &item) { program.labels.RefreshLabels(item); };
          return services;
      }()),
      m_program(program) {
    // The callback holds this object, so the destructor has to take it back.
    program.sheets.showQuickLook = [this] { show(ToolWindow::QuickLook); };
}

// The callback is cleared first so that the sheets cannot open a window during the closing.
// closeAll() runs in the body, while protocols and palMenu still exist, because the two palettes
// were built with them.
DesignToolWindows::~DesignToolWindows() {
    m_program.sheets.showQuickLook = nullptr;
    closeAll();
}

cScreenObject *DesignToolWindows::ToolDragSources::paletteDevice(const controls::ControlDrag &drag) {
    return m_windows.m_program.palettes.paletteDevice(drag);
}

// The drag itself is not looked at: the answer is the palette's present selection, or 0 when the
// palette is not loaded.
vb::Integer DesignToolWindows::ToolDragSources::protocolSelection(const controls::ControlDrag &) {
    frmProtPal *palette = m_windows.protocolPalette();
    return palette ? vb::Integer(palette->ActiveSelectionID()) : vb::Integer(0);
}

void DesignToolWindows::ToolDragSources::protocolDropped(const controls::ControlDrag &) {
    if (frmProtPal *palette = m_windows.protocolPalette())
        palette->setObjDropped(true);
}

// A picture of the browser travels as itself; a file of its file list by its path,
// decoded here by content.
QImage DesignToolWindows::ToolDragSources::droppedPicture(const controls::ControlDrag &drag) {
    // Only a drag from the picture browser gives a picture; for another source the result is a
    // null image.
    if (drag.window.compare(QLatin1String("frmPicChoice"), Qt::CaseInsensitive) != 0)
        return {};
    // The exact type test keeps out values that merely convert to an image, such as a pixmap;
    // whatever is not a QImage is read as a path below.
    if (drag.item.canConvert<QImage>() && drag.item.typeId() == QMetaType::QImage)
        return drag.item.value<QImage>();
    return loadBrowserPicture(drag.item.toString());
}

// True for the five windows kept here even before they are loaded, unlike loaded().
bool DesignToolWindows::handles(ToolWindow window) const {
    return form(window) != nullptr || window == ToolWindow::QuickLook || window == ToolWindow::Navigator ||
           window == ToolWindow::ProtocolPalette || window == ToolWindow::MediaPalette ||
           window == ToolWindow::SheetNotes;
}

// The one mapping from the enum to the tracked form. nullptr means either that the window is not
// loaded or that its kind is not kept here.
QWidget *DesignToolWindows::form(ToolWindow window) const {
    switch (window) {
    case ToolWindow::QuickLook:
        return m_quickLook;
    case ToolWindow::Navigator:
        return m_navigator;
    case ToolWindow::ProtocolPalette:
        return m_protPal;
    case ToolWindow::MediaPalette:
        return m_medPal;
    case ToolWindow::SheetNotes:
        return m_sheetNotes;
    default:
        return nullptr;
    }
}

bool DesignToolWindows::loaded(ToolWindow window) const {
    return form(window) != nullptr;
}

// A null form casts to null, so a window that is not loaded counts as not rolled up; so does a
// form that is no HelperForm.
bool DesignToolWindows::rolledUp(ToolWindow window) const {
    auto *helper = dynamic_cast<HelperForm *>(form(window));
    return helper && helper->booRolledUp();
}

void DesignToolWindows::setRolledUp(ToolWindow window, bool rolledUp) {
    if (auto *helper = dynamic_cast<HelperForm *>(form(window)))
        helper->setRolledUp(rolledUp);
}

void DesignToolWindows::show(ToolWindow window) {
    switch (window) {
    case ToolWindow::QuickLook:
        showQuickLook();
        break;
    case ToolWindow::Navigator:
        showNavigator();
        break;
    case ToolWindow::ProtocolPalette:
        showProtocolPalette();
        break;
    case ToolWindow::MediaPalette:
        showMediaPalette();
        break;
    case ToolWindow::SheetNotes:
        showSheetNotes();
        break;
    default:
        break;
    }
}

// The forms carry WA_DeleteOnClose, so an accepted close deletes them later, from the event loop;
// until then the QPointer still holds the form.
void DesignToolWindows::unload(ToolWindow window) {
    if (QWidget *shown = form(window))
        shown->close();
}

void DesignToolWindows::closeAll() {
    for (ToolWindow window : {ToolWindow::QuickLook, ToolWindow::Navigator, ToolWindow::ProtocolPalette,
                              ToolWindow::MediaPalette, ToolWindow::SheetNotes})
        if (QWidget *shown = form(window)) {
            shown->close();
            // Deletes at once instead of waiting for the event loop, which may not run again
            // before this object is gone. Qt drops the pending deferred deletion, and the QPointer
            // turns null.
            delete shown;
        }
}

void DesignToolWindows::showQuickLook() {
    if (m_quickLook) {
        m_quickLook->show();
        return;
    }
    MDIForm1 &main = m_program.MDIForm;
    QuickLookServices services;
    services.mainWindowGeometry = [&main] { return main.frameGeometry(); };
    services.focusMainWindow = [&main] { main.focusMainWindow(); };
    services.focusOnNext = [&main](QWidget *form) { main.focusOnNext(form); };
    auto *form = new frmQuickLook(std::move(services), &main);
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Remembers what the sheets pointed to before, so that onUnload can put it back and they do
    // not keep a pointer to the closed form.
    QuickLook *none = m_program.sheets.quickLook;
    form->onUnload = [this, none] { m_program.sheets.quickLook = none; };
    form->registerHelper(main.helperWindows());
    // The default place is used only when no saved position could be restored, and is set before
    // show() so the window does not jump.
    if (!kv::RestoreFormPosition(*form, true))
        if (const QScreen *screen = main.screen())
            form->placeWithoutSavedPosition(screen->availableGeometry());
    m_quickLook = form;
    m_program.sheets.quickLook = form;
    form->show();
    // Showing the window may activate it; the focus goes back to the main window so that work
    // there continues.
    main.focusMainWindow();
}

void DesignToolWindows::showNavigator() {
    if (m_navigator) {
        m_navigator->show();
        return;
    }
    MDIForm1 &main = m_program.MDIForm;
    NavigatorServices services;
    services.showMainWindow = [&main] { main.show(); };
    services.focusMainWindow = [&main] { main.focusMainWindow(); };
    services.focusOnNext = [&main](QWidget *form) { main.focusOnNext(form); };
    auto *form = new frmNavigator(m_program.sheets, std::move(services), &main);
    form->setAttribute(Qt::WA_DeleteOnClose);
    Navigator *none = m_program.sheets.navigator;
    form->onUnload = [this, none] { m_program.sheets.navigator = none; };
    form->registerHelper(main.helperWindows());
    if (!kv::RestoreFormPosition(*form, true))
        if (const QScreen *screen = main.screen()) {
            const QRect area = screen->availableGeometry();
            // Bottom right corner, lifted by 33 pixels (500 / 15 in integers). With an area of
            // 1920 by 1040 at the origin and a form of 200 by 150, right() is 1919 and bottom()
            // 1039, which gives x 1719 and y 856.
            form->move(area.right() - form->width(), area.bottom() - form->height() - 500 / 15);
        }
    m_navigator = form;
    m_program.sheets.navigator = form;
    form->show();
    form->Form_Load();
}

void DesignToolWindows::showProtocolPalette() {
    if (m_protPal) {
        m_protPal->show();
        return;
    }
    MDIForm1 &main = m_program.MDIForm;
    ProtPalServices services;
    // Read at each call, so the palette sees the present state and not the one at its creation.
    services.inSelectState = [this] { return m_program.model.states.st_state == ST_Select; };
    services.showStatus = [&main](const QString &text) { main.ShowStatusMessage(text); };
    services.focusMainWindow = [&main] { main.focusMainWindow(); };
    services.focusOnNext = [&main](QWidget *form) { main.focusOnNext(form); };
    auto *form = new frmProtPal(protocols, std::move(services), &main);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->registerHelper(main.helperWindows());
    // Set before Form_Load(), so that code reached from there already finds the palette through
    // protocolPalette().
    m_protPal = form;
    form->Form_Load();
}

void DesignToolWindows::showMediaPalette() {
    if (m_medPal) {
        m_medPal->show();
        return;
    }
    MDIForm1 &main = m_program.MDIForm;
    MedPalServices services;
    services.showStatus = [&main](const QString &text) { main.ShowStatusMessage(text); };
    services.focusMainWindow = [&main] { main.focusMainWindow(); };
    services.focusOnNext = [&main](QWidget *form) { main.focusOnNext(form); };
    auto *form = new frmMedPal(m_program.model, palMenu, std::move(services), &main);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->registerHelper(main.helperWindows());
    if (!kv::RestoreFormPosition(*form, true)) {
        const QRect outer = main.frameGeometry();
        // The right edge is capped at the screen's width, since a window's frame can reach past
        // it: with a width of 1920 and a frame ending at 1927, 1920 is used. A 200 wide form then
        // goes to x 1708.
        const int right =
            main.screen() ? std::min(main.screen()->geometry().width(), outer.right()) : outer.right();
        // The form sits 24 pixels below the frame's top but not above 0: a top of -30 would give
        // -6 and becomes 0.
        form->move(right - (form->width() + 12), std::max(0, outer.top() + 24));
    }
    m_medPal = form;
    form->show();
    main.focusMainWindow();
}

// Not a helper window of the list: it comes back by the View menu, not by the layout.
void DesignToolWindows::showSheetNotes() {
    if (!m_sheetNotes) {
        MDIForm1 &main = m_program.MDIForm;
        SheetNotesServices services;
        services.activeSheetWindow = [this]() -> cSheetWindow * {
            frmChild *form = m_program.sheets.currentDrawingForm;
            // With no drawing open there is no sheet window, and the service answers nullptr.
            return form ? form->SheetWindow : nullptr;
        };
        services.activeFormCaption = [this] {
            frmChild *form = m_program.sheets.currentDrawingForm;
            return form ? form->windowTitle() : QString();
        };
        services.focusMainWindow = [&main] { main.focusMainWindow(); };
        services.focusOnNext = [&main](QWidget *form) { main.focusOnNext(form); };
        auto *form = new frmSheetNotes(std::move(services), &main);
        // Keeps it a window of its own although it has a parent; the main window still owns it.
        form->setWindowFlag(Qt::Window);
        form->setAttribute(Qt::WA_DeleteOnClose);
        SheetNotesWindow *none = m_program.sheets.sheetNotes;
        form->onUnload = [this, none] { m_program.sheets.sheetNotes = none; };
        m_sheetNotes = form;
        m_program.sheets.sheetNotes = form;
        form->show();
        form->Form_Load();
    }
    // Runs for a window just built and for one already open, so both end up in front in the same
    // way.
    m_sheetNotes->ShowOverMainWindow();
}

// show() comes first because it makes the form whose helper entry is used below; without it the
// pointers there could be null.
void DesignToolWindows::restore(ToolWindow window, const HelperLayout &parsed, const QString &layout) {
    show(window);
    setRolledUp(window, parsed.rolledUp);
    // Every kind not named here falls to the protocol palette, so a caller may pass only the four
    // kinds registered in addRestoreKinds().
    cHelperWindow *entry = window == ToolWindow::QuickLook      ? m_quickLook->ObjHelper()
                           : window == ToolWindow::Navigator    ? m_navigator->ObjHelper()
                           : window == ToolWindow::MediaPalette ? m_medPal->ObjHelper()
                                                                : m_protPal->ObjHelper();
    if (entry)
        entry->setSerialString(layout);
}

// A layout line for "frmNavigator", for example, ends in restore() with ToolWindow::Navigator. The
// callbacks hold this object and must not be called after it is gone.
void DesignToolWindows::addRestoreKinds(HelperKinds &kinds) {
    const std::pair<const char *, ToolWindow> windows[] = {{"frmQuickLook", ToolWindow::QuickLook},
                                                           {"frmNavigator", ToolWindow::Navigator},
                                                           {"frmProtPal", ToolWindow::ProtocolPalette},
                                                           {"frmMedPal", ToolWindow::MediaPalette}};
    // Copied into the lambda: clang 14 captures no structured binding.
    for (const auto &[name, window] : windows)
        kinds.add(QLatin1String(name),
                  [this, window = window](const HelperLayout &parsed, const QString &layout) {
                      restore(window, parsed, layout);
                  });
}

} // namespace kvdesign
