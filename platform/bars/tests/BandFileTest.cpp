// BandFileTest.cpp - one band's layout in a file: written and read back, damaged files
// refused with the line that broke, and a loaded band holding only the bar's own tools.
#include "platform/bars/BandFile.h"
#include "platform/bars/Bar.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QMainWindow>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using bars::BandLayout;

// Checks a band layout first as plain data, through writeBandLayout and readBandLayout, and then
// through a Bar that saves and loads it by path. The data tests need no window; the fixture adds a
// main window, a bar with three tools and one toolbar holding two of them. Failures come back as a
// return value plus a message, so the tests check both, along with what must stay unchanged.
TEST(BandFile, LayoutsReadBackAsWritten) {
    BandLayout written;
    written.name = QStringLiteral("tbMine");
    // In a format of one key per line, the backslash and the line feed survive only if they are
    // escaped; the Japanese text does the same test for the encoding.
    written.caption = QStringLiteral("私の\\ツール\nバー");
    written.type = bars::BandType::Toolbar;
    written.flags = 0x70;
    written.visible = false;
    written.dock = bars::DockArea::Bottom;
    written.tools = {QStringLiteral("miFileOpen"), QStringLiteral("miEditCut")};
    BandLayout read;
    QString error;
    ASSERT_TRUE(bars::readBandLayout(bars::writeBandLayout(written), read, &error)) << error.toStdString();
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.caption, written.caption);
    EXPECT_EQ(read.type, written.type);
    EXPECT_EQ(read.flags, written.flags);
    EXPECT_EQ(read.visible, written.visible);
    EXPECT_EQ(read.dock, written.dock);
    EXPECT_EQ(read.tools, written.tools);
}

TEST(BandFile, DamagedFilesAreRefusedNamingTheLine) {
    const QByteArray head = "Draftwell band layout 1\nname=tbMine\n";
    const struct {
        const char *what;
        QByteArray data;
        const char *error;
    } cases[] = {
        {"empty", "", "line 1"},
        {"another format", "[Toolbar]\nname=x\n", "line 1"},
        {"no name", "Draftwell band layout 1\ncaption=x\n", "names no band"},
        {"no equals sign", head + "tool miFileOpen\n", "line 3"},
        {"unknown key", head + "colour=red\n", "line 3: unknown key"},
        {"bad escape", head + "caption=a\\qb\n", "line 3"},
        {"escape at the end", head + "caption=ab\\\n", "line 3"},
        {"unknown type", head + "type=ribbon\n", "line 3"},
        {"flags not a number", head + "flags=lots\n", "line 3"},
        {"visible not a flag", head + "visible=yes\n", "line 3"},
        {"unknown dock", head + "dock=middle\n", "line 3"},
        {"blank in a tool name", head + "tool=mi File\n", "line 3"},
        {"empty tool name", head + "tool=\n", "line 3"},
        {"name with a line feed", "Draftwell band layout 1\nname=a\\nb\n", "line 2"},
        {"too many tools", head + QByteArray("tool=miFileOpen\n").repeated(bars::kMaxBandFileTools + 1),
         "more tools"},
        {"too large", head + QByteArray(bars::kMaxBandFileBytes, 'x'), "larger"},
    };
    // The last two cases sit just past the limits: one tool line too many, and 36 bytes of head on
    // top of a full kMaxBandFileBytes. That long line has no equals sign either, yet the message
    // must speak of the size.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BandLayout layout;
        // Many cases fail after a valid name line. The marker survives them only if the reader
        // leaves its output alone until the whole file has passed.
        layout.name = QStringLiteral("untouched");
        QString error;
        EXPECT_FALSE(bars::readBandLayout(c.data, layout, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
        EXPECT_EQ(layout.name, QStringLiteral("untouched"));
    }
}

TEST(BandFile, WindowsLineEndsAndBlankLinesAreRead) {
    BandLayout layout;
    QString error;
    ASSERT_TRUE(
        bars::readBandLayout("Draftwell band layout 1\r\nname=tb\r\n\r\ntool=miA\r\n", layout, &error))
        << error.toStdString();
    // A carriage return left on the value would show here as "tb\r".
    EXPECT_EQ(layout.name, QStringLiteral("tb"));
    EXPECT_EQ(layout.tools, QStringList{QStringLiteral("miA")});
}

class BandFileOnBar : public ::testing::Test {
protected:
    // The host is declared before the bar and so exists when the bar is built on it. It is also
    // destroyed before the run folder.
    BandFileOnBar() : bar(new bars::Bar(host)) {
        for (const char *name : {"miFileOpen", "miFileSave", "miEditCut"})
            bar->addBarTool(QLatin1String(name));
        design = bar->addBand(QStringLiteral("tbDesign"), bars::BandType::Toolbar);
        design->addTool(QStringLiteral("miFileOpen"));
        design->addTool(QStringLiteral("miFileSave"));
        design->setCaption(QStringLiteral("Design Toolbar"));
        design->setFlags(0x70);
    }
    kvtest::RunDir run;
    QMainWindow host;
    bars::Bar *bar;
    bars::Band *design;
};

TEST_F(BandFileOnBar, ASavedBandLoadsIntoANewBarAndReplacesTheToolsOfItsNamesake) {
    const QString path = run.path(QStringLiteral("tbDesign.tbr"));
    QString error;
    ASSERT_TRUE(bar->saveBand(QStringLiteral("TBDESIGN"), path, &error)) << error.toStdString();

    // With other tools in the band, the two saved ones can come back only from the file.
    design->clearTools();
    design->addTool(QStringLiteral("miEditCut"));
    bars::Band *loaded = bar->loadBand(path, &error);
    // The same pointer must come back: the load refills the existing band, so pointers to it stay
    // good.
    ASSERT_EQ(loaded, design) << error.toStdString();
    EXPECT_EQ(design->toolNames(), (QStringList{QStringLiteral("miFileOpen"), QStringLiteral("miFileSave")}));
    EXPECT_FALSE(design->userMade());
    // The originals are what the band held just before the load, not what the file brought.
    EXPECT_EQ(bar->originalTools(QStringLiteral("tbDesign")), QStringList{QStringLiteral("miEditCut")});

    // Into a bar without it: a new toolbar the user made, with only the bar's own tools.
    kvtest::writeFile(path, "Draftwell band layout 1\nname=tbMine\ncaption=Mine\nflags=32\n"
                            "tool=miEditCut\ntool=miNotABarTool\ntool=MIFILESAVE\n");
    bars::Band *mine = bar->loadBand(path, &error);
    ASSERT_NE(mine, nullptr) << error.toStdString();
    EXPECT_TRUE(mine->userMade());
    EXPECT_EQ(mine->caption(), QStringLiteral("Mine"));
    EXPECT_EQ(mine->flags(), 32);
    // The unknown tool is dropped without failing the load. MIFILESAVE matches miFileSave in any
    // case but keeps the file's spelling.
    EXPECT_EQ(mine->toolNames(), (QStringList{QStringLiteral("miEditCut"), QStringLiteral("MIFILESAVE")}));
    // One toolbar is tbDesign, the other tbMine; loading the namesake added none.
    EXPECT_EQ(host.findChildren<QToolBar *>().size(), 2);
}

TEST_F(BandFileOnBar, FailuresLeaveTheBarAsItWas) {
    QString error;
    EXPECT_FALSE(bar->saveBand(QStringLiteral("tbNone"), run.path(QStringLiteral("x.tbr")), &error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the next message can come only from the second failure.
    error.clear();
    // A file where the folder should be.
    kvtest::writeFile(run.path(QStringLiteral("blocker")), "x");
    // A path below a plain file cannot be opened whatever rights the user has, so this failure
    // does not depend on permissions.
    EXPECT_FALSE(
        bar->saveBand(QStringLiteral("tbDesign"), run.path(QStringLiteral("blocker/x.tbr")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bar->loadBand(run.path(QStringLiteral("missing.tbr")), &error), nullptr);
    const QString damaged = run.path(QStringLiteral("damaged.tbr"));
    kvtest::writeFile(damaged, "Draftwell band layout 1\nname=tbDesign\ntool=miEditCut\nbogus\n");
    EXPECT_EQ(bar->loadBand(damaged, &error), nullptr);
    EXPECT_TRUE(error.contains(QLatin1String("line 4"))) << error.toStdString();
    // The bad line comes after a valid tool line, so applying the file line by line would have
    // left miEditCut here.
    EXPECT_EQ(design->toolNames(), (QStringList{QStringLiteral("miFileOpen"), QStringLiteral("miFileSave")}));
}

} // namespace
