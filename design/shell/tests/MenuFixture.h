// MenuFixture.h - what the tests of the menus share: the program with its real command
// layer over recording neighbours, a recording stand-in for the spreadsheet form, and
// drawing forms whose command methods (but zoom) record their calls.
#pragma once

#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/shell/tests/ShellFixture.h"
#include "platform/bars/Bar.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace kvshelltest {

class RecordingMenuNeighbours : public MenuNeighbours {
public:
    static QString nameOf(ToolWindow window) {
        static const char *const names[] = {"QuickLook", "SheetNotes", "MediaPalette", "ProtocolPalette",
                                            "Navigator"};
        return QLatin1String(names[int(window)]);
    }
    bool loaded(ToolWindow w) const override { return loadedWindows.contains(nameOf(w)); }
    bool rolledUp(ToolWindow w) const override { return rolledUpWindows.contains(nameOf(w)); }
    void setRolledUp(ToolWindow w, bool value) override {
        calls.append(QStringLiteral("RolledUp %1 %2").arg(nameOf(w)).arg(value));
        if (value)
            rolledUpWindows.insert(nameOf(w));
        else
            rolledUpWindows.remove(nameOf(w));
    }
    void show(ToolWindow w) override {
        calls.append(QStringLiteral("Show ") + nameOf(w));
        loadedWindows.insert(nameOf(w));
    }
    void unload(ToolWindow w) override {
        calls.append(QStringLiteral("Unload ") + nameOf(w));
        loadedWindows.remove(nameOf(w));
    }
    // Asked once by every menu refresh.
    bool validationShown() const override {
        ++refreshes;
        return validation;
    }
    void ShowPictureBrowser() override { calls.append(QStringLiteral("ShowPictureBrowser")); }
    void ShowFindLoaded() override { calls.append(QStringLiteral("ShowFindLoaded")); }
    void ShowFindInFiles() override { calls.append(QStringLiteral("ShowFindInFiles")); }
    void NewDatabaseWindow() override { calls.append(QStringLiteral("NewDatabaseWindow")); }
    void ChooseSheetSize() override { calls.append(QStringLiteral("ChooseSheetSize")); }
    void ShowPreferences() override { calls.append(QStringLiteral("ShowPreferences")); }
    void LoadDevicePalette(int mode) override {
        calls.append(QStringLiteral("LoadDevicePalette %1").arg(mode));
    }
    bool hasReportForm() const override { return reports; }
    void ShowReportForm(QWidget *) override { calls.append(QStringLiteral("ShowReportForm")); }
    void ShowAbout(QWidget *) override { calls.append(QStringLiteral("ShowAbout")); }
    void ValidateConnections(SheetForm &, int kind) override {
        calls.append(QStringLiteral("ValidateConnections %1").arg(kind));
    }
    int deletedItemsCount() const override { return deleted; }
    int clipboardCount() const override { return clipboard; }

    QStringList calls;
    QSet<QString> loadedWindows, rolledUpWindows;
    bool validation = false;
    bool reports = false;
    int deleted = 0, clipboard = 0;
    mutable int refreshes = 0;
};

// frmGrid as the menus see it, recording the command methods called on it.
class FakeGrid : public QWidget, public SheetForm {
public:
    explicit FakeGrid(cSheetWindow *window) : window(window) { setObjectName(QStringLiteral("frmGrid")); }
    QString formName() const override { return QStringLiteral("frmGrid"); }
    cSheetWindow *SheetWindow() const override { return window; }
    bool hasCommand(const QString &name) const override {
        for (const char *method : kMethods)
            if (name.compare(QLatin1String(method), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    void CallCommand(const QString &name) override {
        if (!hasCommand(name))
            vb::raise(vb::Err::NoSuchMember,
                      QStringLiteral("Object doesn't support this property or method"));
        called.append(name);
    }
    int SelectionCount() const override { return selected; }

    static constexpr const char *kMethods[] = {
        "miFileClose_Click",           "miFileSave_Click",        "miFileSaveAs_Click",
        "miFileNewCollection_Click",   "miFileImportSheet_Click", "miFilePageSetup_Click",
        "miFilePrintPreview_Click",    "miFilePrint_Click",       "miEditCopy_Click",
        "miEditCopyEntireTable_Click", "miEditPaste_Click",       "miEditClear_Click",
        "miEditSelectAll_Click",       "miEditUndo_Click",        "miViewSort_Click",
        "miViewSpreadsheet_Click"};
    cSheetWindow *window;
    QStringList called;
    int selected = 0;
};

// The command methods of the drawing form, for recorders where the form has none yet.
inline const QStringList &drawingFormMethods() {
    static const QStringList methods =
        QStringLiteral(
            "miFileClose_Click miFileSave_Click miFileSaveAs_Click miFileImportSheet_Click "
            "miFileNewCollection_Click "
            "miFilePageSetup_Click miFilePrintPreview_Click miFilePrint_Click miEditCut_Click "
            "miEditCopy_Click "
            "miEditPaste_Click miEditClear_Click miEditSelectAll_Click miEditUndo_Click miEditCopyAsBitmap "
            "miEditCopyAsVector miViewShowAsWired_Click miViewSpreadsheet_Click miDeviceClone_Click "
            "miToolsBatchReconcile_Click")
            .split(u' ');
    return methods;
}

class MenuTest : public ShellTest {
protected:
    MenuTest() {
        program->commands = &program->menus;
        program->menus.neighbours = &neighbours;
        kv::settings().startupWorkorders = false;
    }
    // The program goes first: its forms call the recorders below while they close.
    ~MenuTest() override { program.reset(); }

    modMenuBar &menus() { return program->menus; }
    bars::Bar &bar() { return *program->menus.bar(); }
    bars::Band &band(const char *name) { return *bar().band(QLatin1String(name)); }
    bars::Tool &tool(const char *bandName, const char *name) {
        return *band(bandName).tool(QLatin1String(name));
    }

    void init() {
        menus().InitMenuBar();
        form().show();
        form().activateWindow();
        QApplication::setActiveWindow(&form());
    }

    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // A new design, its drawing form active; its command methods but zoom record their calls.
    frmChild *openDrawing() {
        cDesignSheet *design = program->OpenDesignSheet();
        frmChild *drawing = design->TopSheet()->DesignForm();
        for (const QString &method : drawingFormMethods())
            drawing->addCommand(method, [this, method] { drawingCalls.append(method); });
        form().mdiArea()->setActiveSubWindow(drawing->subWindow());
        settle();
        return drawing;
    }

    // A spreadsheet form over the sheet window of a drawing form, active.
    FakeGrid *openGrid(frmChild *drawing) {
        auto *grid = new FakeGrid(drawing->SheetWindow);
        QMdiSubWindow *sub = form().mdiArea()->addSubWindow(grid);
        sub->show();
        form().mdiArea()->setActiveSubWindow(sub);
        settle();
        // What the spreadsheet form's activation does.
        form().SetMenusForForm(grid);
        form().RefreshMenuState();
        return grid;
    }

    // Clicks a tool as the user does; a modal window it opens is closed again.
    void click(bars::Tool &tool) {
        debounce->stop();
        closeModalSoon();
        tool.action()->trigger();
        settle();
    }

    // A modal window that opens next is closed again once it runs.
    static void closeModalSoon() {
        QTimer::singleShot(0, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
    }

    RecordingMenuNeighbours neighbours;
    QStringList drawingCalls;
};

} // namespace kvshelltest
