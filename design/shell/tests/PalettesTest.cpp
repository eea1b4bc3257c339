// PalettesTest.cpp - the device palettes in the running shell: the first run's two sample
// palettes, docked, brought back by the next start; File > Load Palette; a palette device
// dragged onto a sheet; and the shut-down's save question.
#include "design/shell/tests/ShellFixture.h"

#include "design/canvas/SheetDrops.h"
#include "design/model/cSurrogateDevice.h"
#include "design/palettes/HelperLayout.h"
#include "design/palettes/cHelperWindow.h"
#include "design/palettes/frmPalMenu.h"
#include "design/palettes/frmPalette.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/views/frmSuggestWizard.h"
#include "foundation/PathText.h"
#include "platform/bars/Bar.h"
#include "platform/win/Profile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

using namespace kvshelltest;

namespace {

// Sets up the palette folder inside the run folder; each test then decides whether the sample
// palettes are in it and calls MDIForm_Load itself. The order matters: the samples have to be
// installed before the load, because the load opens them. Answers to questions are queued in
// answers before the step that asks.
class PalettesTest : public ShellTest {
protected:
    void SetUp() override {
        kv::settings().startupWorkorders = false;
        // The folder keeps its closing "/" because file names are appended to it directly, here
        // and in the tests: ".../palettes/" and "default1.kdp" give the path.
        kv::settings().strPaletteDirectory = run.path(QStringLiteral("palettes")) + u'/';
        // QFile::copy makes no folders, so this one has to exist before installSamples runs.
        QDir().mkpath(kv::settings().strPaletteDirectory);
    }
    // The sample palettes in the palette folder, as tools/run puts them there.
    void installSamples() {
        // QFile::copy does not overwrite, so a second call in one test would fail. A failed ASSERT
        // leaves only this helper; the test that called it runs on with the failure recorded.
        for (const char *name : {"default1.kdp", "default2.kdp"})
            ASSERT_TRUE(QFile::copy(kvtest::buildDir() + QStringLiteral("/design/palettes/samples/") +
                                        QLatin1String(name),
                                    kv::settings().strPaletteDirectory + QLatin1String(name)));
    }
    // The list is read through program at each call, so it shows the windows open now. Take the
    // palettes again after restart() or a command that opens one, rather than keeping an earlier
    // list.
    QList<frmPalette *> palettes() const { return program->palettes.windows.forms(); }
};

TEST_F(PalettesTest, TheFirstRunOpensBothSamplePalettesDockedAndTheNextStartBringsThemBack) {
    installSamples();
    // Checked before the load, since what follows holds for a first run only.
    ASSERT_TRUE(isFirstHelperLayoutRun());
    form().MDIForm_Load();
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(palettes().size(), 2);
    for (frmPalette *palette : palettes()) {
        SCOPED_TRACE(palette->objPalette()->strFileName().toStdString());
        EXPECT_TRUE(palette->ObjHelper()->booDocked);
        // More than five devices show that the file was really read and that it is not just an
        // empty window that opened.
        EXPECT_GT(palette->objPalette()->ScreenObjects.Count(), 5);
        EXPECT_FALSE(palette->objPalette()->booForceSaveAs);
    }
    EXPECT_TRUE(palettes()[0]->objPalette()->strFileName().endsWith(QStringLiteral("default1.kdp")));
    EXPECT_EQ(program->databaseWindows.Count(), 1);
    // A sample that cannot be loaded causes a message, so an empty list of questions means that
    // both loaded.
    EXPECT_TRUE(answers.asked().isEmpty());

    // Nothing is installed or loaded by hand after this: both windows have to come back, in the
    // same order, from what the first run left behind.
    restart();
    ASSERT_EQ(palettes().size(), 2);
    EXPECT_TRUE(palettes()[1]->objPalette()->strFileName().endsWith(QStringLiteral("default2.kdp")));
    EXPECT_TRUE(palettes()[1]->ObjHelper()->booDocked);
    // The numbers in the IDs begin at 1 again in the new run.
    EXPECT_EQ(palettes()[0]->objPalette()->ID(), QStringLiteral("1Palette"));
}

TEST_F(PalettesTest, MissingSamplePalettesLeaveWindowsNamedError) {
    // installSamples is left out on purpose, so both files are missing. Each one still gets its
    // window and causes one message: two windows, two messages.
    form().MDIForm_Load();
    ASSERT_EQ(palettes().size(), 2);
    EXPECT_EQ(palettes()[0]->objPalette()->strFileName(), QStringLiteral("[Error]"));
    EXPECT_EQ(answers.asked().size(), 2);
    EXPECT_TRUE(answers.asked().first().prompt.startsWith(QStringLiteral("Error loading palette ")));
}

TEST_F(PalettesTest, APaletteDeviceDraggedInTheSelectStateLandsOnTheSheet) {
    // The drag is played without a mouse: the palette makes the drag's data, controlDragOf reads
    // the drag back from it, and the sheet's drop handler is called directly.
    installSamples();
    form().MDIForm_Load();
    cDesignSheet *design = program->OpenDesignSheet();
    ASSERT_NE(design, nullptr);
    cSheetWindow &top = *design->TopSheet();
    // Counted before the drop, so that the test does not depend on what a new sheet already holds.
    const int before = int(top.ScreenObjects.Count());
    frmPalette &palette = *palettes().first();
    // Item counts from 1, so Item(1) is the first device and Item(Count()) the one added last.
    cScreenObject *device = palette.objPalette()->ScreenObjects.Item(1).get();
    program->states.SetState(ST_Select);
    std::unique_ptr<QMimeData> data(palette.startItemDrag(*device));
    ASSERT_NE(data, nullptr);
    const std::optional<controls::ControlDrag> drag = controls::controlDragOf(data.get());
    ASSERT_TRUE(drag);
    // The same pointer is expected, not an equal device: the drag has to lead back to the very
    // device it started from.
    EXPECT_EQ(program->canvas.dragSources->paletteDevice(*drag), device);
    SheetDrops::of(*top.DesignForm())->picWorkarea_DragDrop(*drag, 3000, 3000);
    ASSERT_EQ(int(top.ScreenObjects.Count()), before + 1);
    const cScreenObject &dropped = *top.ScreenObjects.Item(top.ScreenObjects.Count());
    // The sheet's device is compared by part number, as it is the kind of device that has to
    // match.
    EXPECT_EQ(dropped.objActual()->Member(QStringLiteral("partNumber")),
              device->objActual()->Member(QStringLiteral("partNumber")));
    // No drop event from Qt ends this drag, so the test does it, after the last use of drag.
    controls::endControlDrag();
}

TEST_F(PalettesTest, LoadPaletteFromTheMenuAndTheShutDownQuestion) {
    form().MDIForm_Load();
    // Taken after the load, because the load opens windows even without the samples; the test
    // counts from there.
    const qsizetype open = palettes().size();
    program->menus.DispatchCommand(QStringLiteral("miFileLoadNewPalette"));
    ASSERT_EQ(palettes().size(), open + 1);
    frmPalette &fresh = *palettes().last();
    EXPECT_EQ(fresh.objPalette()->strFileName(), QStringLiteral("[Empty]"));
    // A device put into the empty palette makes it one with unsaved changes, so closing has
    // something to ask about.
    ASSERT_NE(fresh.objPalette()->CreateDeviceFromDBRow(1), nullptr);
    // The number is the button's place, counted from 0: 0 is Yes, 1 is No, 2 is Cancel. Cancel has
    // to make close() return false and leave the palette open.
    answers.then(kv::UserAnswer::click(2)); // Cancel: the program stays
    EXPECT_FALSE(form().close());
    EXPECT_TRUE(fresh.isVisible());
    // The cancelled close settled nothing, so the second one asks again and needs an answer of its
    // own.
    answers.then(kv::UserAnswer::click(1)); // No
    EXPECT_TRUE(form().close());
}

TEST_F(PalettesTest, ARecentPaletteThatIsOpenAlreadyIsShownWithoutASecondWindow) {
    installSamples();
    form().MDIForm_Load();
    ASSERT_EQ(palettes().size(), 2);
    // The list counts from 0 and the menu from 1: strRecentPalettes[0] is what
    // miFileLoadDevicePalette1 opens.
    const QString first = kv::settings().strRecentPalettes[0];
    ASSERT_FALSE(first.isEmpty());
    answers.then(kv::UserAnswer::click(0));
    program->menus.DispatchCommand(QStringLiteral("miFileLoadDevicePalette1"));
    // One question in all, so the load before it asked nothing.
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.last().prompt, QStringLiteral("Requested palette %1 is already open.").arg(first));
    EXPECT_EQ(palettes().size(), 2);
    // Names in brackets, such as "[Error]" and "[Empty]", stand for a palette without a file;
    // neither window may have turned into one.
    for (frmPalette *palette : palettes())
        EXPECT_FALSE(palette->objPalette()->strFileName().contains(u'['));
    EXPECT_EQ(form().helperWindows().items().size(), 3) << "two palettes and the database window";
}

// A palette loaded from below the top of the list moves to the front; the others keep
// their order, in the menu and in KVDESIGN.INI.
TEST_F(PalettesTest, LoadingARecentPaletteKeepsEveryEntry) {
    installSamples();
    kv::ProgramSettings &s = kv::settings();
    // Set before the load and the close, so that the list is written to a file of this run, where
    // the end of the test reads it.
    s.settingsFile = run.path(QStringLiteral("install")) + QStringLiteral("/KVDESIGN.INI");
    form().MDIForm_Load();
    QStringList files;
    // Three copies of one sample: the entries need different files that exist, while their
    // contents do not matter.
    for (const char *name : {"first.kdp", "second.kdp", "third.kdp"}) {
        files.append(s.strPaletteDirectory + QLatin1String(name));
        ASSERT_TRUE(QFile::copy(s.strPaletteDirectory + QStringLiteral("default1.kdp"), files.last()));
    }
    // Filled after the load, since opening the samples enters them in the list too. The menu does
    // not follow a direct change of the setting, hence the call after it.
    s.strRecentPalettes = {files[0], files[1], files[2], QString(), QString()};
    program->menus.ShowRecentPalettes();
    const qsizetype open = palettes().size();
    program->menus.DispatchCommand(QStringLiteral("miFileLoadDevicePalette2"));
    ASSERT_EQ(palettes().size(), open + 1);
    EXPECT_EQ(palettes().last()->objPalette()->strFileName(), files[1]);
    // Entry 2 is files[1], so first, second, third becomes second, first, third, and the two empty
    // places stay last.
    const QStringList expected = {files[1], files[0], files[2], QString(), QString()};
    // Joined into one text, so that a failure prints both lists whole.
    EXPECT_EQ(QStringList(s.strRecentPalettes.begin(), s.strRecentPalettes.end()).join(u'|').toStdString(),
              expected.join(u'|').toStdString());
    bars::Bar &bar = *program->menus.bar();
    // The menu's entries count from 1 and expected from 0. Entry 1 reads "&1 " and then the
    // shortened path of the second file.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(bar.band(QStringLiteral("mnuLoad"))
                      ->tool(QStringLiteral("miFileLoadDevicePalette%1").arg(i))
                      ->caption()
                      .toStdString(),
                  (QStringLiteral("&%1 ").arg(i) + kv::CompactPath(expected[i - 1], 30)).toStdString());
    // The list is read from the file only after the close, which writes it.
    ASSERT_TRUE(form().close());
    // The keys count from 0, unlike the menu: "Recent Palette 0" is menu entry 1. The empty places
    // are compared as well.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(win::GetPrivateProfileString(QStringLiteral("Recent Files"),
                                               QStringLiteral("Recent Palette %1").arg(i), QString(),
                                               s.settingsFile)
                      .toStdString(),
                  expected[i].toStdString());
}

TEST_F(PalettesTest, AnUnsavedNewPaletteLetGoAtExitDoesNotComeBack) {
    installSamples();
    form().MDIForm_Load();
    const qsizetype open = palettes().size();
    program->menus.DispatchCommand(QStringLiteral("miFileLoadNewPalette"));
    ASSERT_EQ(palettes().size(), open + 1);
    ASSERT_NE(palettes().last()->objPalette()->CreateDeviceFromDBRow(1), nullptr);
    // One answer for two restarts: only the first still has the unsaved palette to ask about.
    answers.then(kv::UserAnswer::click(1)); // No: not saved
    // The second start shows that the first one, in closing, did not record the palette again
    // either.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        restart();
        EXPECT_EQ(palettes().size(), open);
        for (const QString &layout : readHelperLayouts())
            EXPECT_FALSE(layout.contains(QStringLiteral("[Empty]"))) << layout.toStdString();
    }
}

TEST_F(PalettesTest, TheSuggestionWizardOpensFromThePaletteMenuAndItsResultsDropOnASheetAndAPalette) {
    installSamples();
    form().MDIForm_Load();
    cDesignSheet *design = program->OpenDesignSheet();
    ASSERT_NE(design, nullptr);
    QAction *suggest = program->toolWindows.palMenu.item(QStringLiteral("mnuViewSuggest"));
    ASSERT_NE(suggest, nullptr);
    suggest->trigger();
    frmSuggestWizard *wizard = program->palettes.suggestionWizard();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->parentWidget(), &form());
    // Choosing the entry again has to find the wizard that is open, hence the same pointer.
    suggest->trigger();
    EXPECT_EQ(program->palettes.suggestionWizard(), wizard); // one at a time

    const auto next = [wizard] { wizard->findChild<QPushButton *>(QStringLiteral("cmdNext"))->click(); };
    // With no entry of that text, value(0) is null and nothing is chosen, which then shows in the
    // result text checked below.
    const auto choose = [wizard](const char *list, const char *entry) {
        auto *widget = wizard->findChild<QListWidget *>(QLatin1String(list));
        widget->setCurrentItem(widget->findItems(QLatin1String(entry), Qt::MatchExactly).value(0));
    };
    // From here the pages are filled in the order the wizard shows them, with next() after each.
    // Two next() calls in a row pass a page left as it opened.
    wizard->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("4"));
    wizard->findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("8"));
    next();
    wizard->findChild<QRadioButton *>(QStringLiteral("SSOption1(1)"))->setChecked(true);
    next();
    choose("List1", "ROUTER");
    next();
    next();
    choose("lstPhysical", "10BASET");
    next();
    next();
    ASSERT_EQ(wizard->currentResultText(),
              QStringLiteral("Edge Router 200 -- (Corvel Networks) with CRV 8x10BASET"));

    cSheetWindow &top = *design->TopSheet();
    const int before = int(top.ScreenObjects.Count());
    // This one drag serves both drops below, so its data is kept until the end of the test.
    std::unique_ptr<QMimeData> data(wizard->startResultDrag());
    const std::optional<controls::ControlDrag> drag = controls::controlDragOf(data.get());
    ASSERT_TRUE(drag);
    SheetDrops::of(*top.DesignForm())->picWorkarea_DragDrop(*drag, 3000, 3000);
    ASSERT_EQ(int(top.ScreenObjects.Count()), before + 1);
    EXPECT_EQ(
        top.ScreenObjects.Item(top.ScreenObjects.Count())->objActual()->Member(QStringLiteral("partNumber")),
        QStringLiteral("CRV-R200"));

    frmPalette &palette = *palettes().first();
    const int held = int(palette.objPalette()->ScreenObjects.Count());
    // The sheet took the device without a question; the palette asks first, naming the device, so
    // the Yes is queued here.
    answers.then(kv::UserAnswer::click(0)); // Yes
    palette.drops().dropOnEmpty(*drag);
    EXPECT_TRUE(answers.last().prompt.contains(QStringLiteral("Edge Router 200 -- (Corvel Networks)")));
    EXPECT_EQ(int(palette.objPalette()->ScreenObjects.Count()), held + 1);
    // Ended once, after the second drop, as both drops read the same drag.
    controls::endControlDrag();
}

} // namespace
