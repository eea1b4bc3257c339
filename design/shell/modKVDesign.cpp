// modKVDesign.cpp - the program object and the one road by which designs open.
#include "design/shell/modKVDesign.h"

#include "design/dialogs/frmDefaultLayoutOptions.h"
#include "design/output/GridPrinting.h"
#include "design/palettes/frmDBFilter.h"
#include "design/palettes/frmDvcDatabase.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/RecentFiles.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/VbError.h"
#include "platform/win/Paths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

namespace kvdesign {

// Builds the program object, ties its parts together and opens designs. The constructor links
// contexts, dialogs, printing and palettes by pointers and callbacks into the object's own
// members, so they work only while that object lives. The destructor unhooks them and closes the
// designs still open before any member goes. OpenDesignSheet finds, makes or reads a design and
// puts it into sheets.DesignSheets, whose shared pointers keep it alive after the function returns
// a plain pointer.
CommandDispatch::~CommandDispatch() = default;
DesignFiles::~DesignFiles() = default;
AutomationClients::~AutomationClients() = default;
HelperWindows::~HelperWindows() = default;
Splash::~Splash() = default;

// Members are built in the order the header declares them, not in the order of this list. helpers
// and splash, for example, take the addresses of members declared after them, so nothing may be
// called through them before the body runs.
modKVDesign::modKVDesign()
    // The state machine keeps a reference to the model made after it, and reads it only
    // once both exist.
    : MDIForm(*this), states(modelBeingMade()), pictures(framework),
      model(MDIForm, pendingDialogs, pictures, states), sheets(model, framework), canvas(sheets),
      connectionChoice(model, remedies), menus(*this),
      databaseWindows([this](int number) { return makeDatabaseForm(number); }), commands(&menus),
      designFiles(&m_designFiles), clients(&designAutomation), helpers(&m_helperWindows), splash(&m_noSplash),
      Beep([] { QApplication::beep(); }), m_designFiles(model.states) {
    sheets.mdiArea = MDIForm.mdiArea();
    sheets.saveQuestion = &m_designFiles;
    sheets.ver2Reader = &m_ver2Reader;
    // A version-2 sheet gets its target design by the same road as a new empty one; true keeps a
    // work order from being started for it.
    m_ver2Reader.newDesign = [this] { return OpenDesignSheet(QString(), true); };
    sheets.undoStore = &deletedItems;
    sheets.spreadsheetForms = &gridForms;
    canvas.clipboard = &clipboard;
    // Beep is looked up at each call, so replacing the member later also changes what the sheets
    // sound.
    sheets.Beep = [this] { Beep(); };
    labels.install(model);
    canvas.attach();
    printing.attach();
    // No value means the question was dismissed, which keeps that apart from every choice in
    // Apply, 0 included.
    printDialogs.askApplyTo = [](QWidget *parent) -> std::optional<int> {
        frmDefaultLayoutOptions question(-1, parent);
        question.exec();
        return question.Result ? std::optional<int>(question.Apply) : std::nullopt;
    };
    printDialogs.attach();
    gridForms.services.showPageSetup = [this] { printDialogs.showPageSetup(); };
    gridForms.services.showPrintChoice = [this] { printDialogs.showPrintChoice(); };
    gridForms.services.PrintGrid = [this](cSheetWindow &window, bool toPrinter) {
        modPrint::PrintGrid(printing.context, window, toPrinter);
    };
    pendingDialogs.connections = &connectionChoice;
    pendingDialogs.labels = &labelDialogs;
    pendingDialogs.devices = &deviceDialogs;
    deviceDialogs.connOptionsLoaded = [this] { return connectionChoice.form() != nullptr; };
    framework.setAutoSaveHandler(&autoSave);
    menus.neighbours = &m_menuNeighbours;
    canvas.protocols = &toolWindows.protocols;
    canvas.dragSources = &toolWindows.dragSources;
}

// Members are destroyed only after this body has run, so the designs close here while the contexts
// they use still exist.
modKVDesign::~modKVDesign() {
    // The designs' windows live in the main window's area and use the contexts. What is
    // still open now closes unasked: the shut-down has asked already.
    pendingDialogs.connections = nullptr;
    pendingDialogs.labels = nullptr;
    pendingDialogs.devices = nullptr;
    labelDialogs.unload();
    // The framework is declared first and so destroyed last; without this it would still point at
    // autoSave after that is gone.
    framework.setAutoSaveHandler(nullptr);
    connectionChoice.UnloadConnOptions();
    // Takes the place of m_designFiles, which would otherwise be consulted as each design closes.
    // It must live through the loop below.
    SaveQuestion unasked;
    sheets.saveQuestion = &unasked;
    // The collection counts from 1. The loop ends only because closing a design takes it out of
    // the collection, so the next one becomes item 1.
    while (sheets.DesignSheets.Count() > 0)
        sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    // Objects given to deleteLater wait for an event loop that may never run again. They are
    // deleted now, while what they refer to is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void modKVDesign::InitMediaPalette() {
    model.MediaPalette.setMediaCount(model.Media.GetMediaCount(-1));
    model.MediaPalette.Restore();
    model.MediaPalette.setRegistered(true);
}

cDatabaseWindow &modKVDesign::NewDatabaseWindow() {
    MDIForm.ShowStatusMessage(kv::GetResString(2993));
    // The form comes from makeDatabaseForm, the maker handed to databaseWindows in the
    // constructor.
    return databaseWindows.NewDatabaseWindow();
}

// The form of a new device database window: shown over the main window, registered as
// one of its helper windows, dragging only in the select state.
frmDvcDatabase *modKVDesign::makeDatabaseForm(int number) {
    DvcDatabaseServices services;
    // The state is read at each call, not when the window is made, so the answer follows the state
    // machine.
    services.inSelectState = [this] { return model.states.st_state == ST_Select; };
    services.showInQuickLook = [this](qint64 rowId) {
        // Without a quick look window the row is simply passed over.
        if (frmQuickLook *quickLook = toolWindows.quickLook())
            quickLook->setDatabaseIndex(rowId);
    };
    services.showStatus = [this](const QString &text) { MDIForm.ShowStatusMessage(text); };
    services.showProgress = [this](int percent) { MDIForm.ShowProgress(percent); };
    services.runFilterDialog = [this](frmDBFilter &dialog) {
        dialog.exec();
        model.states.ResetToBaseState();
    };
    services.menus = &toolWindows.palMenu;
    auto *form =
        new frmDvcDatabase(kv::settings().strDeviceDatabasePath, std::move(services), number, &MDIForm);
    // The form deletes itself when closed, so the pointer returned does not own it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->registerHelper(MDIForm.helperWindows());
    form->show();
    return form;
}

namespace {

// The open design whose file is the same file as fileName.
std::shared_ptr<cDesignSheet> findOpenDesign(const SheetContext &sheets, const QString &fileName) {
    // Both names are brought to canonical form before comparing, so two spellings of one path find
    // the same design.
    const QString wanted = win::canonicalPath(fileName);
    for (const std::shared_ptr<cDesignSheet> &design : sheets.DesignSheets) {
        const QString open = design->strFileName();
        // An untitled design's name is no path: it is never the file asked for.
        if (!open.isEmpty() && QFileInfo(open).isAbsolute() && win::canonicalPath(open) == wanted)
            return design;
    }
    return nullptr;
}

} // namespace

cDesignSheet *modKVDesign::OpenDesignSheet(const QString &fileName, bool noWorkorder) {
    ShellServices &shell = MDIForm;
    cDesignSheet *result = nullptr;
    const bool hasFile = !fileName.isEmpty();
    if (const auto open = hasFile ? findOpenDesign(sheets, fileName) : nullptr) {
        Beep();
        shell.ShowStatusMessage(kv::GetResString(2994, {fileName}));
        if (const auto top = open->TopSheet())
            top->Show();
        result = open.get();
    } else {
        shell.ShowStatusMessage(kv::GetResString(2995) +
                                (hasFile ? QStringLiteral(" ") + fileName : QString()));
        auto design = std::make_shared<cDesignSheet>(sheets);
        // The number rises before the design is initialized, so an opening that fails uses one up
        // too and its ID is not given again.
        design->setID(QString::number(++sheets.designNumber));
        if (!hasFile) {
            if (!design->init_DesignSheet(QString())) {
                kv::LogMessage(QStringLiteral("Unable to initialize empty design sheet."));
            } else {
                design->NewWindow(0);
                // This name is a text with the ID in it, not a path, which is why findOpenDesign
                // tests for absolute names.
                design->setStrFileName(kv::GetResString(2206, {design->ID()}));
                if (!noWorkorder && kv::settings().startupWorkorders) {
                    designFiles->StartWorkorder(*design);
                    shell.ShowWorkorderStatus(design->KFWLog ? design->KFWLog->ActiveWorkorder() : QString());
                }
                // Fields count from 1 and the settings array from 0: field 1 takes entry 0.
                for (int i = 1; i <= kv::kUserFieldCount; ++i)
                    design->setUserFieldTitle(i, kv::settings().strUserFieldTitle[size_t(i - 1)]);
                sheets.DesignSheets.Add(design, design->ID());
                // Events already waiting run before the checkpoint, so changes they make to the
                // design fall before the unchanged mark.
                QCoreApplication::processEvents();
                try {
                    design->KVDesignSheet()->Checkpoint();
                } catch (const vb::VbError &) {
                    // The design is open; only the unchanged mark failed, and the
                    // loading text stays.
                    model.states.ResetToBaseState();
                    return design.get();
                }
                result = design.get();
            }
        } else {
            model.states.SetState(ST_LoadingFile);
            if (design->init_DesignSheet(fileName)) {
                // Zero means no upgrade; otherwise the value is a set of bits. Any bit selects
                // text 4068, but only upgradedToWhiteboard also brings up the message box below.
                const int upgrade = design->KVDesignSheet()->NeedsUpgrade();
                shell.ShowStatusMessage(kv::GetResString(upgrade == 0 ? 4067 : 4068));
                design->setStrFileName(fileName);
                design->KVDesignSheet()->beginReadingWhole();
                // The design joins the collection only after Populate succeeds, so one read
                // halfway is never listed as open.
                if (designFiles->Populate(*design)) {
                    // Its rows are in its windows now: the pages and rows cached while
                    // they were read give their room to the windows' first paint.
                    design->KVDesignSheet()->releaseReadCaches();
                    sheets.DesignSheets.Add(design, design->ID());
                    result = design.get();
                    if (upgrade & kvf::upgradedToWhiteboard)
                        kv::MsgBox(kv::GetResString(4017), kv::vbInformation);
                } else {
                    // This design was never added to the collection, so it is closed here by hand,
                    // and the result stays nullptr.
                    design->CloseDesignSheet(false);
                }
            }
        }
    }
    shell.ShowStatusMessage(QString());
    // Autosave and temporary files ("~") never enter the recent list.
    if (hasFile && !fileName.contains(u'~'))
        kv::MoveToFront(fileName, kv::settings().strRecentFiles);
    // Ends ST_LoadingFile whether or not the file could be read. The early return above has to do
    // its own reset.
    model.states.ResetToBaseState();
    return result;
}

} // namespace kvdesign
