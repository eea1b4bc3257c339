// MenuRecentTest.cpp - the recent designs and palettes in the menus, loading a palette
// from the menu, and the user toolbars saved at the end of one run and restored in the
// next.
#include "design/shell/tests/MenuFixture.h"

#include "design/shell/UserToolbars.h"
#include "foundation/PathText.h"
#include "foundation/RegistrySettings.h"
#include "platform/bars/BandFile.h"
#include "platform/win/Paths.h"
#include "platform/win/Profile.h"

#include <QDir>
#include <QFile>

using namespace kvshelltest;

namespace {

// Checks the recent lists and the user toolbars from outside, through menu entries, stored
// settings and files. A toolbar's saved state lies in two places that outlive the program object:
// the Bands setting, which lists names, and one .tbr file per listed name in the toolbar folder.
// Tests fill these through the helpers or through SaveUserToolbars, then call RestoreUserToolbars
// and compare the bar and the rewritten list. The recent lists live in kv::settings(), and the
// menus show a change there only once they are filled again.
class MenuRecentTest : public MenuTest {
protected:
    static QString folder() { return UserToolbars::defaultFolder(); }
    static QString bands() {
        return kv::ReadSetting(QStringLiteral("Toolbars"), QStringLiteral("Bands"), QStringLiteral("<none>"));
    }
    static void setBands(const QString &list) {
        kv::SaveSettingValue(QStringLiteral("Toolbars"), QStringLiteral("Bands"), list);
    }
    // The band starts under the test's own name; saving numbers the user toolbars in the order
    // they were made, so the first becomes tbBand1 and the second tbBand2.
    bars::Band &userToolbar(const char *name, const QStringList &tools) {
        bars::Band *made = bar().addBand(QLatin1String(name), bars::BandType::Toolbar);
        made->setFlags(0x20);
        made->setUserMade(true);
        for (const QString &t : tools)
            made->addTool(t);
        return *made;
    }
    // The next run: a new program with its built-in bar.
    void restart() {
        program = std::make_unique<modKVDesign>();
        // The fixture's neighbours must be in place before InitMenuBar, as the new program knows
        // nothing of those given to the old one.
        program->menus.neighbours = &neighbours;
        menus().InitMenuBar();
    }
    // The name inside the layout equals the file's base name, which a restore requires. A failed
    // ASSERT leaves only this helper, not the calling test.
    static void writeBandFile(const QString &name, const QStringList &tools) {
        bars::BandLayout layout;
        layout.name = name;
        layout.caption = name;
        layout.flags = 0x20;
        layout.tools = tools;
        QDir().mkpath(folder());
        QFile file(folder() + name + QStringLiteral(".tbr"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bars::writeBandLayout(layout));
    }
};

TEST_F(MenuRecentTest, RecentDesignsAreNumberedAndCompactedAndEmptyPlacesHidden) {
    kv::ProgramSettings &s = kv::settings();
    // One path that fits, one of 55 characters that must be shortened, one outside ASCII, and two
    // empty places whose entries must be hidden.
    s.strRecentFiles = {QStringLiteral("/home/ann/plans.kds"),
                        QStringLiteral("/srv/designs/campus/building-seven/floor-two/wiring.kds"),
                        QStringLiteral("/ホーム/設計/キャンパス/第七棟/二階の配線計画書.kds"), QString(),
                        QString()};
    init();
    for (const char *band : {"mnuMainFile", "mnuDesignFile"}) {
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(band)).arg(i).toStdString());
            const bars::Tool &entry = tool(band, qPrintable(QStringLiteral("miFileRecent%1").arg(i)));
            // Menu entries count from 1 and the list from 0, so miFileRecent1 shows element 0.
            const QString &path = s.strRecentFiles[size_t(i - 1)];
            EXPECT_EQ(entry.visible(), !path.isEmpty());
            if (!path.isEmpty()) {
                EXPECT_EQ(entry.caption(), QStringLiteral("&%1 ").arg(i) + kv::CompactPath(path, 30));
            }
        }
    }
    // At 19 characters this path is under the limit of 30 and appears unchanged after its number.
    EXPECT_EQ(tool("mnuMainFile", "miFileRecent1").caption(), QStringLiteral("&1 /home/ann/plans.kds"));
    const QString shortened = tool("mnuMainFile", "miFileRecent2").caption();
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("wiring.kds"))) << shortened.toStdString();
    // The prefix "&2 " takes three characters and the compacted path at most 30, so the caption
    // may have 33.
    EXPECT_LE(shortened.size(), 3 + 30);

    // The list changes; the menus follow on the next showing.
    s.strRecentFiles = {QStringLiteral("/home/ann/NEW.kds"), QString(), QString(), QString(), QString()};
    menus().ShowRecentFiles();
    // The caption shows the file name in lower case although the list holds NEW.kds.
    EXPECT_EQ(tool("mnuDesignFile", "miFileRecent1").caption(), QStringLiteral("&1 /home/ann/new.kds"));
    EXPECT_FALSE(tool("mnuDesignFile", "miFileRecent2").visible());
}

TEST_F(MenuRecentTest, RecentPalettesCarryTheirLoadDescriptionAndLoadByMode) {
    kv::ProgramSettings &s = kv::settings();
    s.strRecentPalettes = {QStringLiteral("/palettes/hubs.kdp"), QStringLiteral("/palettes/routers.kdp"),
                           QString(), QString(), QString()};
    init();
    EXPECT_EQ(tool("mnuLoad", "miFileLoadDevicePalette2").caption(),
              QStringLiteral("&2 /palettes/routers.kdp"));
    EXPECT_EQ(tool("mnuLoad", "miFileLoadDevicePalette2").description(),
              QStringLiteral("Load Device Palette /palettes/routers.kdp"));
    EXPECT_FALSE(tool("mnuLoad", "miFileLoadDevicePalette3").visible());

    // Index 1 gives mode 3 and index 5 gives mode 7, the index plus 2; 0 gives 1, and -1 is passed
    // on as it is.
    const struct { int index, mode; } cases[] = {{-1, -1}, {0, 1}, {1, 3}, {5, 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        neighbours.calls.clear();
        // The third place was empty and its entry hidden until now. Nothing here calls for a
        // refill, so the entry can only turn visible in the first pass if LoadPaletteFromMenu does
        // it.
        s.strRecentPalettes[2] = QStringLiteral("/palettes/loaded-%1.kdp").arg(c.index);
        menus().LoadPaletteFromMenu(c.index);
        EXPECT_EQ(neighbours.calls, QStringList{QStringLiteral("LoadDevicePalette %1").arg(c.mode)});
        // The list is shown again afterwards.
        EXPECT_TRUE(tool("mnuLoad", "miFileLoadDevicePalette3").visible());
    }
}

// A design opened from below the top of the list moves to the front; the others keep
// their order, in the menus and in KVDESIGN.INI.
TEST_F(MenuRecentTest, OpeningARecentDesignKeepsEveryEntry) {
    kv::ProgramSettings &s = kv::settings();
    // SaveAllSettings writes to this file, and the profile reads below take their values from the
    // same path.
    s.settingsFile = run.path(QStringLiteral("install")) + QStringLiteral("/KVDESIGN.INI");
    QStringList designs;
    const QString folder = run.path(QStringLiteral("designs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *name : {"first.kds", "second.kds", "third.kds"}) {
        designs.append(folder + u'/' + QLatin1String(name));
        // The designs must exist on disk because the click really opens them. Each is closed again
        // so that no sheet is open when the cases start counting.
        auto sheet = program->framework.NewSheet();
        sheet->SaveSheetAs(designs.last());
        sheet->CloseSheet(false);
    }
    init();
    const struct {
        // The clicked entry counts from 1: clicking 2 opens designs[1], which goes to the front,
        // pushes designs[0] to second place and leaves designs[2] third.
        int clicked;
        QStringList after;
    } cases[] = {
        {2, {designs[1], designs[0], designs[2]}},
        {3, {designs[2], designs[0], designs[1]}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clicked);
        // The click of the previous pass reordered the list, so each case starts again from the
        // same order.
        s.strRecentFiles = {designs[0], designs[1], designs[2], QString(), QString()};
        menus().ShowRecentFiles();
        click(tool("mnuMainFile", qPrintable(QStringLiteral("miFileRecent%1").arg(c.clicked))));
        ASSERT_EQ(program->sheets.DesignSheets.Count(), 1);
        const QStringList expected = c.after + QStringList{QString(), QString()};
        EXPECT_EQ(QStringList(s.strRecentFiles.begin(), s.strRecentFiles.end()).join(u'|').toStdString(),
                  expected.join(u'|').toStdString());
        // The click came from mnuMainFile; reading mnuDesignFile shows that the other menu was
        // filled again too.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(tool("mnuDesignFile", qPrintable(QStringLiteral("miFileRecent%1").arg(i)))
                          .caption()
                          .toStdString(),
                      (QStringLiteral("&%1 ").arg(i) + kv::CompactPath(c.after[i - 1], 30)).toStdString());
        kv::SaveAllSettings();
        // The keys in the file count from 0, so "Recent File 0" holds what the menu numbers 1. For
        // the last two places a missing key and an empty value both read as empty.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(win::GetPrivateProfileString(QStringLiteral("Recent Files"),
                                                   QStringLiteral("Recent File %1").arg(i), QString(),
                                                   s.settingsFile)
                          .toStdString(),
                      expected[i].toStdString());
        // Closing the design brings the count back to zero, which the check for exactly one open
        // sheet in the next pass needs.
        program->sheets.DesignSheets.Item(1)->CloseDesignSheet(false);
    }
}

TEST_F(MenuRecentTest, TwoUserToolbarsComeBackAsTbBand1AndTbBand2) {
    init();
    userToolbar("Mine", {QStringLiteral("miFileOpen"), QStringLiteral("miEditCopy")});
    userToolbar("Extra", {QStringLiteral("miViewZoomIn")});
    menus().booMenuDirty = true;
    menus().SaveUserToolbars();
    EXPECT_EQ(bands(), QStringLiteral("tbBand1,tbBand2"));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("tbBand1.tbr")));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("tbBand2.tbr")));
    EXPECT_TRUE(folder().startsWith(win::windowsDir()));

    restart();
    menus().RestoreUserToolbars();
    ASSERT_NE(bar().band(QStringLiteral("tbBand1")), nullptr);
    ASSERT_NE(bar().band(QStringLiteral("tbBand2")), nullptr);
    EXPECT_EQ(band("tbBand1").toolNames(),
              (QStringList{QStringLiteral("miFileOpen"), QStringLiteral("miEditCopy")}));
    EXPECT_EQ(band("tbBand2").toolNames(), QStringList{QStringLiteral("miViewZoomIn")});
    EXPECT_EQ(bands(), QStringLiteral("tbBand1,tbBand2"));
}

TEST_F(MenuRecentTest, AToolbarNamingARemovedToolIsDroppedAndTheDesignToolbarKeepsItsOwn) {
    init();
    // Taken before the restore, since the tbDesign file written next holds a different set of
    // tools.
    const QStringList builtIn = band("tbDesign").toolNames();
    writeBandFile(QStringLiteral("tbDesign"),
                  {QStringLiteral("miFileOpen"), QStringLiteral("miRemovedLongAgo")});
    writeBandFile(QStringLiteral("tbBand1"), {QStringLiteral("miEditCut")});
    writeBandFile(QStringLiteral("tbBand2"),
                  {QStringLiteral("miEditCopy"), QStringLiteral("miRemovedLongAgo")});
    setBands(QStringLiteral("tbDesign,tbBand1,tbBand2"));
    menus().RestoreUserToolbars();
    EXPECT_EQ(band("tbDesign").toolNames(), builtIn);
    EXPECT_NE(bar().band(QStringLiteral("tbBand1")), nullptr);
    EXPECT_EQ(bar().band(QStringLiteral("tbBand2")), nullptr);
    // The restore rewrites the list with what it accepted: tbDesign is built in and tbBand2 is
    // dropped whole, although its miEditCopy is a known tool.
    EXPECT_EQ(bands(), QStringLiteral("tbBand1"));
    EXPECT_TRUE(logged(QStringLiteral("unknown tool miRemovedLongAgo")));
}

TEST_F(MenuRecentTest, BadBandListsAndFilesRestoreOnlyWhatIsSound) {
    init();
    writeBandFile(QStringLiteral("tbBand1"), {QStringLiteral("miEditCut")});
    // A file that claims another band, one that is no band file, and one that would
    // replace a menu.
    writeBandFile(QStringLiteral("mnuMain"), {QStringLiteral("miEditCut")});
    QDir().mkpath(folder());
    QFile corrupt(folder() + QStringLiteral("tbBand2.tbr"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    corrupt.write("this is not a band file\n\x01\x02");
    // Closing flushes the bytes to disk, so the restore reads the full contents and not an empty
    // file.
    corrupt.close();
    QFile other(folder() + QStringLiteral("tbBand3.tbr"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    bars::BandLayout elsewhere;
    elsewhere.name = QStringLiteral("tbBand9");
    other.write(bars::writeBandLayout(elsewhere));
    other.close();
    const QString outside = run.path(QStringLiteral("elsewhere")) + QStringLiteral("/evil.tbr");
    const QStringList menuTools = band("mnuMain").toolNames();

    // Besides the files above, the list holds names with path separators, an empty name, tbBand1
    // again in capitals and with a leading space, and tbBand4, which has no file. Just one tbBand1
    // may remain.
    setBands(
        QStringLiteral("../elsewhere/evil,,tbBand1,TBBAND1,a/b,tbBand2,tbBand3,tbBand4,mnuMain, tbBand1"));
    menus().RestoreUserToolbars();
    EXPECT_EQ(bands(), QStringLiteral("tbBand1"));
    EXPECT_EQ(band("mnuMain").toolNames(), menuTools);
    EXPECT_EQ(bar().band(QStringLiteral("tbBand9")), nullptr);
    EXPECT_FALSE(QFile::exists(outside));

    // An empty list restores nothing and writes nothing.
    setBands(QString());
    menus().RestoreUserToolbars();
    EXPECT_EQ(bands(), QString());
}

TEST_F(MenuRecentTest, SavingWritesTheNewFilesAndRemovesOnlyListedOldOnes) {
    init();
    writeBandFile(QStringLiteral("tbBand3"), {QStringLiteral("miEditCut")});
    QFile keep(folder() + QStringLiteral("notes.tbr"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // Of the old names, tbBand1 is written anew and tbBand3 has no toolbar any more, so its file
    // goes. The entry ../notes must not be cut down to its last part, which would match notes.tbr
    // in the folder.
    setBands(QStringLiteral("tbBand1,tbBand3,../notes"));
    userToolbar("Mine", {QStringLiteral("miFileOpen")});
    menus().SaveUserToolbars();
    EXPECT_EQ(bands(), QStringLiteral("tbBand1"));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("tbBand1.tbr")));
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("tbBand3.tbr")));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("notes.tbr")));

    // With no user toolbar left the list goes.
    bar().removeBand(QStringLiteral("tbBand1"));
    menus().SaveUserToolbars();
    EXPECT_EQ(bands(), QStringLiteral("<none>"));
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("tbBand1.tbr")));
}

TEST_F(MenuRecentTest, AToolbarWhoseFileCannotBeWrittenIsNotListed) {
    init();
    // A folder stands where the second toolbar's file goes.
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("tbBand2.tbr")));
    userToolbar("Mine", {QStringLiteral("miFileOpen")});
    userToolbar("Extra", {QStringLiteral("miViewZoomIn")});
    menus().SaveUserToolbars();
    // The list names only toolbars whose files were written, so one failure neither loses the
    // first toolbar nor leaves a name without a file for the next run.
    EXPECT_EQ(bands(), QStringLiteral("tbBand1"));
    EXPECT_TRUE(logged(QStringLiteral("user toolbar tbBand2 not saved")));

    restart();
    menus().RestoreUserToolbars();
    EXPECT_NE(bar().band(QStringLiteral("tbBand1")), nullptr);
    EXPECT_EQ(bar().band(QStringLiteral("tbBand2")), nullptr);
}

TEST_F(MenuRecentTest, ShutDownSavesTheToolbarsAfterACustomisation) {
    init();
    userToolbar("Mine", {QStringLiteral("miFileOpen")});
    // This flag decides whether closing the main window saves the toolbars; a direct call of
    // SaveUserToolbars, as in the tests above, works without it.
    menus().booMenuDirty = true;
    form().close();
    EXPECT_EQ(bands(), QStringLiteral("tbBand1"));
}

TEST_F(MenuRecentTest, ShutDownWithoutACustomisationLeavesTheToolbarsAlone) {
    init();
    userToolbar("Mine", {QStringLiteral("miFileOpen")});
    form().close();
    // The user toolbar exists in the bar, but with the flag unset closing stores no list at all,
    // not even an empty one.
    EXPECT_EQ(bands(), QStringLiteral("<none>"));
}

} // namespace
