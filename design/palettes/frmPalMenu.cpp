/*
 * Holds the menus of the palette and device database windows in one hidden widget and carries out
 * their commands. The menus are built once; each command looks at host when it is chosen, so the
 * same entries serve whichever window is the host then. Palette commands get the form through
 * palette(), work on its document and do nothing if the host is no palette. Those that open, save
 * or edit also steer the model's state and leave it at the base state when they end. Work that
 * belongs to other parts of the program goes through the optional functions in services.
 */
#include "design/palettes/frmPalMenu.h"

#include "design/model/ModelContext.h"
#include "design/model/States.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmDvcDatabase.h"
#include "design/palettes/frmPalDvcRename.h"
#include "design/palettes/frmPalette.h"
#include "design/sheet/SheetNeighbours.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PathText.h"
#include "foundation/RecentFiles.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/common/Identity.h"
#include "platform/vb/ResumeNext.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>

namespace kvdesign {

// Object names matter here: item() finds entries by them, and add() builds the trace name of a
// command from them.
frmPalMenu::frmPalMenu(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPalMenu"));
    hide();
    MainMenu = new QMenu(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    MnuFile = subMenu(*MainMenu, "MnuFile", 3038);
    add(*MnuFile, "MnuFileNew", 3039, &frmPalMenu::MnuFileNew_Click);
    add(*MnuFile, "mnuFileOpen", 3040, &frmPalMenu::mnuFileOpen_Click);
    add(*MnuFile, "mnuFileClose", 3042, &frmPalMenu::mnuFileClose_Click);
    separator(*MnuFile, "mnufilesep0");
    add(*MnuFile, "mnuFileSave", 3043, &frmPalMenu::mnuFileSave_Click);
    add(*MnuFile, "mnuFileSaveAs", 3044, &frmPalMenu::mnuFileSaveAs_Click);
    separator(*MnuFile, "mnufilesep1");
    add(*MnuFile, "mnuFileAnother", 3045, &frmPalMenu::mnuFileAnother_Click);

    mnuDBFile = subMenu(*MainMenu, "mnuDBFile", 3046);
    // A submenu is shown or hidden in its parent through its menuAction. The database's File menu
    // starts hidden, the palette's visible.
    mnuDBFile->menuAction()->setVisible(false);
    QAction *another = mnuDBFile->addAction(kv::ResFirstLine(3047));
    another->setObjectName(QStringLiteral("mnuDBFileAnother"));
    connect(another, &QAction::triggered, this, [this] {
        kv::RunTraced({u"PALMENU", u"+mnuDBFileAnother_Click"}, [this] {
            if (services.newDatabaseWindow)
                services.newDatabaseWindow();
        });
    });
    QAction *closeDb = mnuDBFile->addAction(kv::ResFirstLine(3048));
    closeDb->setObjectName(QStringLiteral("mnuDBFileClose"));
    connect(closeDb, &QAction::triggered, this, [this] {
        kv::RunTraced({u"PALMENU", u"+mnuDBFileClose_Click"}, [this] {
            if (host)
                host->close();
        });
    });

    mnuView = subMenu(*MainMenu, "mnuView", 3049);
    // Entry 0 docks and entry 1 undocks, with texts 3050 and 3051; the index is passed on to
    // mnuViewDock_Click.
    for (int i = 0; i < 2; ++i) {
        QAction *dock = mnuView->addAction(kv::ResFirstLine(3050 + i));
        dock->setObjectName(QStringLiteral("mnuViewDock(%1)").arg(i));
        connect(dock, &QAction::triggered, this, [this, i] {
            kv::RunTraced({u"PALMENU", u"+mnuViewDock_Click"}, [this, i] { mnuViewDock_Click(i); });
        });
    }
    separator(*mnuView, "mnuviewsep1");
    mnuViewSort = subMenu(*mnuView, "mnuViewSort", 3052);
    auto *sortChoices = new QActionGroup(mnuViewSort); // one grouping is checked at a time
    for (int i = 0; i < 3; ++i) {
        QAction *choice = mnuViewSort->addAction(kv::ResFirstLine(3053 + i));
        choice->setObjectName(QStringLiteral("mnuViewSortByChoice(%1)").arg(i));
        choice->setCheckable(true);
        sortChoices->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, i] {
            kv::RunTraced({u"PALMENU", u"+mnuViewSortByChoice_Click"}, [this, i] {
                // The cast gives null when the host is a palette or there is none, and the choice
                // then has no effect beyond its check mark.
                if (auto *database = dynamic_cast<frmDvcDatabase *>(host.data()))
                    database->SortBy(i);
            });
        });
    }
    // Both entries run the same command, so the index is not passed on.
    for (int i = 0; i < 2; ++i) {
        QAction *filter = mnuView->addAction(kv::ResFirstLine(3056 + i));
        filter->setObjectName(QStringLiteral("mnuViewFilter(%1)").arg(i));
        connect(filter, &QAction::triggered, this, [this] {
            kv::RunTraced({u"PALMENU", u"+mnuViewFilter_Click"}, [this] {
                if (auto *database = dynamic_cast<frmDvcDatabase *>(host.data()))
                    database->MnuFindFilter_Click();
            });
        });
    }
    separator(*mnuView, "mnuviewsep0");
    QAction *suggest = mnuView->addAction(kv::ResFirstLine(3058));
    suggest->setObjectName(QStringLiteral("mnuViewSuggest"));
    connect(suggest, &QAction::triggered, this, [this] {
        kv::RunTraced({u"PALMENU", u"+mnuViewSuggest_Click"}, [this] {
            if (services.showSuggestionWizard)
                services.showSuggestionWizard();
        });
    });

    // A menu of its own, outside MainMenu. Its File and View entries repeat those above under
    // other names and run the same handlers, so a change to a handler affects both.
    mnuDevice = new QMenu(kv::ResFirstLine(3059), this);
    mnuDevice->setObjectName(QStringLiteral("mnuDevice"));
    QAction *quickLook = add(*mnuDevice, "mnuDeviceQuickLook", 3060, &frmPalMenu::mnuDeviceQuickLook_Click);
    quickLook->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    add(*mnuDevice, "mnuDeviceRename", 3061, &frmPalMenu::mnuDeviceRename_Click);
    add(*mnuDevice, "mnuDeviceDelete", 3062, &frmPalMenu::mnuDeviceDelete_Click);
    separator(*mnuDevice, "mnuDeviceSep0");
    add(*mnuDevice, "mnuDeviceEdit", 3063, &frmPalMenu::mnuDeviceEdit_Click);
    separator(*mnuDevice, "mnuDeviceSep1");
    mnuDeviceFile = subMenu(*mnuDevice, "mnuDeviceFile", 3064);
    add(*mnuDeviceFile, "mnuDFileNew", 3065, &frmPalMenu::MnuFileNew_Click);
    add(*mnuDeviceFile, "mnuDFileOpen", 3066, &frmPalMenu::mnuFileOpen_Click);
    add(*mnuDeviceFile, "mnuDFileClose", 3068, &frmPalMenu::mnuFileClose_Click);
    separator(*mnuDeviceFile, "mnuDFilesep2");
    add(*mnuDeviceFile, "mnuDFileSave", 3069, &frmPalMenu::mnuFileSave_Click);
    add(*mnuDeviceFile, "mnuDFileSaveAs", 3070, &frmPalMenu::mnuFileSaveAs_Click);
    separator(*mnuDeviceFile, "mnuDFileSep3");
    add(*mnuDeviceFile, "mnuDFileAnother", 3071, &frmPalMenu::mnuFileAnother_Click);
    mnuDView = subMenu(*mnuDevice, "mnuDView", 3072);
    for (int i = 0; i < 2; ++i) {
        QAction *dock = mnuDView->addAction(kv::GetResString(4078 + i));
        dock->setObjectName(QStringLiteral("mnuDViewDock(%1)").arg(i));
        connect(dock, &QAction::triggered, this, [this, i] {
            kv::RunTraced({u"PALMENU", u"+mnuDViewDock_Click"}, [this, i] { mnuViewDock_Click(i); });
        });
    }

    mnuMediaSubPop = new QMenu(kv::ResFirstLine(3075), this);
    mnuMediaSubPop->setObjectName(QStringLiteral("mnuMediaSubPop"));
    // Element 0 of the subtype entries is invisible, so the pop-up starts with nothing to choose.
    QAction *subtype = mnuMediaSubPop->addAction(kv::LoadResText(3699));
    subtype->setObjectName(QStringLiteral("mnuMediaSubType_0"));
    subtype->setVisible(false);
    mnuMediaSubType.append(subtype);
}

QMenu *frmPalMenu::subMenu(QMenu &menu, const char *name, int text) {
    QMenu *sub = menu.addMenu(kv::ResFirstLine(text));
    sub->setObjectName(QLatin1String(name));
    // The action gets the name too, because item() searches actions, not menus.
    sub->menuAction()->setObjectName(QLatin1String(name));
    return sub;
}

// Makes an entry that runs a member function under a trace name derived from the entry, not from
// the handler: mnuDFileSave runs mnuFileSave_Click but is traced as +mnuDFileSave_Click.
QAction *frmPalMenu::add(QMenu &menu, const char *name, int text, void (frmPalMenu::*handler)()) {
    QAction *action = menu.addAction(kv::ResFirstLine(text));
    action->setObjectName(QLatin1String(name));
    const QString procedure = QLatin1Char('+') + QLatin1String(name) + QStringLiteral("_Click");
    connect(action, &QAction::triggered, this, [this, handler, procedure] {
        kv::RunTraced({u"PALMENU", procedure}, [this, handler] { (this->*handler)(); });
    });
    return action;
}

QAction *frmPalMenu::separator(QMenu &menu, const char *name) {
    QAction *line = menu.addSeparator();
    line->setObjectName(QLatin1String(name));
    return line;
}

// Searches all levels of the menus, separators included, and returns the first entry of that name
// or nullptr.
QAction *frmPalMenu::item(const QString &name) const {
    for (QAction *action : findChildren<QAction *>())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Without a popupMenu service the call blocks until the menu closes.
void frmPalMenu::popup(QMenu &menu, const QPoint &at) {
    if (services.popupMenu)
        services.popupMenu(menu, at);
    else
        menu.exec(at);
}

// Null when the host is another kind of window or missing; the palette commands test this first.
frmPalette *frmPalMenu::palette() const {
    return dynamic_cast<frmPalette *>(host.data());
}

void frmPalMenu::showStatus(const QString &text) const {
    if (services.showStatus)
        services.showStatus(text);
}

// --- File

void frmPalMenu::MnuFileNew_Click() {
    frmPalette *form = palette();
    if (!form)
        return;
    cDevicePalette &document = *form->objPalette();
    // True stops the command before anything is cleared.
    if (document.booCheck_Save())
        return;
    // The sheet is set up anew only after it could be cleared; a failure is logged and not shown
    // to the user.
    if (document.clear_DesignSheet())
        document.init_DesignSheet();
    else
        kv::LogMessage(QStringLiteral("unable to clear design sheet!"));
}

void frmPalMenu::mnuFileOpen_Click() {
    frmPalette *form = palette();
    if (!form)
        return;
    cDevicePalette &document = *form->objPalette();
    States &states = document.context().model.states;
    // Stopping at the save check still sets the status text and returns to the base state.
    if (document.booCheck_Save()) {
        showStatus(kv::GetResString(3033));
        states.ResetToBaseState();
        return;
    }
    const SaveAsRequest request = paletteOpenRequest();
    const std::optional<QString> chosen = form->ShowOpen(request);
    // Without a chosen name the palette is cleared and set up empty, as for a new one.
    if (!chosen || chosen->isEmpty()) {
        document.clear_DesignSheet();
        document.init_DesignSheet();
        showStatus(kv::GetResString(3033));
    } else if (OpenFile(*chosen)) {
        showStatus(kv::GetResString(2553, {kv::FileNameOnly(*chosen)}));
    }
    states.ResetToBaseState();
}

// Loads a file into the host palette and returns whether that worked. The recent list and the
// document's file name change only after a successful load.
bool frmPalMenu::OpenFile(const QString &strFn) {
    frmPalette *form = palette();
    if (!form)
        return false;
    cDevicePalette &document = *form->objPalette();
    States &states = document.context().model.states;
    // The state found on entry is put back at the end, not the base state, so a caller in the
    // middle of something keeps its own.
    const vb::Integer remembered = states.st_state;
    states.SetState(ST_LoadingPalette);
    const bool loaded = document.LoadPalette(strFn);
    if (loaded) {
        kv::MoveToFront(strFn, kv::settings().strRecentPalettes);
        document.setStrFileName(strFn);
    } else {
        QApplication::beep();
        showStatus(kv::GetResString(3032, {strFn}));
    }
    states.SetState(remembered);
    return loaded;
}

void frmPalMenu::mnuFileClose_Click() {
    frmPalette *form = palette();
    if (!form)
        return;
    // Fetched before the close, so that neither the form nor its document has to be asked for it
    // afterwards.
    States &states = form->objPalette()->context().model.states;
    form->close();
    states.ResetToBaseState();
}

void frmPalMenu::mnuFileSave_Click() {
    frmPalette *form = palette();
    if (!form)
        return;
    cDevicePalette &document = *form->objPalette();
    // Save As takes over before any state is set here; it sets and resets the state itself.
    if (document.booForceSaveAs) {
        mnuFileSaveAs_Click();
        return;
    }
    States &states = document.context().model.states;
    states.SetState(ST_SavingPalette);
    showStatus(kv::GetResString(3034));
    // Stays false when there is no sheet, when SaveSheet returns false and when it throws a
    // VbError, so all three end in the same failure message and still reach the reset of the
    // state.
    bool saved = false;
    try {
        saved = document.sheet() && document.sheet()->SaveSheet();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("Saving device palette %1 failed %2: %3")
                           .arg(document.strFileName())
                           .arg(e.number())
                           .arg(e.description()));
    }
    if (saved) {
        kv::MoveToFront(document.strFileName(), kv::settings().strRecentPalettes);
        showStatus(kv::GetResString(2109));
    } else {
        kv::LogMessage(QStringLiteral("Unable to save device palette!"));
        showStatus(kv::GetResString(2111));
    }
    states.ResetToBaseState();
}

// Asks for a name and saves under it. Unlike Save, it tells the user of a failure in a message
// box.
void frmPalMenu::mnuFileSaveAs_Click() {
    frmPalette *form = palette();
    if (!form)
        return;
    cDevicePalette &document = *form->objPalette();
    States &states = document.context().model.states;
    SaveAsRequest request;
    request.title = kv::GetResString(3035);
    request.nameFilters = paletteNameFilters();
    request.defaultSuffix = QStringLiteral("kdp");
    // A palette that has a file starts the dialog in that file's folder.
    const QString current = document.strFileName();
    // A name that is not an absolute path, or that contains a '[', is not taken for a file: the
    // dialog then opens in the palette folder from the settings with no name filled in.
    if (QDir::isAbsolutePath(current) && !current.contains(u'[')) {
        request.folder = kv::PathOnly(current);
        request.fileName = kv::FileNameOnly(current);
    } else {
        request.folder = kv::settings().strPaletteDirectory;
    }
    const std::optional<QString> chosen = form->ShowSave(request);
    // A dialog closed without a name leaves the document and its file name as they were.
    if (!chosen || chosen->isEmpty()) {
        states.ResetToBaseState();
        return;
    }
    // The saving state begins only once a name is chosen, so it does not cover the time the dialog
    // is open.
    states.SetState(ST_SavingPalette);
    showStatus(kv::GetResString(3034));
    try {
        if (document.sheet() && document.sheet()->SaveSheetAs(*chosen)) {
            // Follows a successful save, so after a failed one the document keeps its former file
            // name and the recent list is unchanged.
            document.setStrFileName(*chosen);
            kv::MoveToFront(*chosen, kv::settings().strRecentPalettes);
        } else {
            const QString text = kv::GetResString(3037);
            kv::LogMessage(text);
            kv::MsgBox(text, kv::vbOKOnly);
        }
    } catch (const vb::VbError &e) {
        const QString text = kv::GetResString(3036, {e.number(), e.description()});
        kv::LogMessage(text);
        kv::MsgBox(text, kv::vbOKOnly);
    }
    states.ResetToBaseState();
}

void frmPalMenu::mnuFileAnother_Click() {
    if (services.anotherPalette)
        services.anotherPalette();
}

// --- View

void frmPalMenu::mnuViewDock_Click(int index) {
    cHelperWindow *helper = nullptr;
    if (frmPalette *form = palette())
        helper = form->ObjHelper();
    else if (auto *database = dynamic_cast<frmDvcDatabase *>(host.data()))
        helper = database->ObjHelper();
    if (!helper)
        return;
    if (index == 0)
        helper->Dock();
    else
        helper->unDock();
}

// --- Device

void frmPalMenu::mnuDeviceQuickLook_Click() {
    frmPalette *form = palette();
    // Does nothing while a quick look is already loaded. Without a quickLookLoaded service that is
    // taken as not loaded.
    if (!form || (services.quickLookLoaded && services.quickLookLoaded()))
        return;
    // The active device is passed on untested, so the service also gets it when no device is
    // active.
    if (services.showQuickLook)
        services.showQuickLook(form->ActiveDevice);
}

void frmPalMenu::mnuDeviceRename_Click() {
    frmPalette *form = palette();
    if (!form || !form->ActiveDevice)
        return;
    cScreenObject &device = *form->ActiveDevice;
    kv::LogTrace(QStringLiteral("on entry to PalDvcRename, activedevice has %1").arg(device.Labels.Count()));
    {
        frmPalDvcRename dialog(device, form);
        // A runRename service replaces exec() and is then responsible for running the dialog.
        if (services.runRename)
            services.runRename(dialog);
        else
            dialog.exec();
    }
    kv::LogTrace(QStringLiteral("on return, activedevice has %1").arg(device.Labels.Count()));
    // Runs after Cancel as well, where the identifiers are unchanged.
    cDevicePalette::refreshCaptions(device);
}

void frmPalMenu::mnuDeviceDelete_Click() {
    if (frmPalette *form = palette())
        form->DeleteCurrentDevice();
}

// Edits the active device with the palette form standing in as the registered MDI form.
void frmPalMenu::mnuDeviceEdit_Click() {
    frmPalette *form = palette();
    if (!form)
        return;
    // Read before the palette form replaces it, because it has to be put back after the edit.
    QWidget *main = kvcomm::KVGetMDIFormHWnd();
    kvcomm::KVSetMDIFormHWnd(form);
    if (form->ActiveDevice)
        vb::ResumeNext([&] { form->ActiveDevice->ObjectEdit(); });
    // Put back, and the state reset, whether or not there was a device to edit.
    kvcomm::KVSetMDIFormHWnd(main);
    form->objPalette()->context().model.states.ResetToBaseState();
}

} // namespace kvdesign
