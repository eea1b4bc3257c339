// RunModeTest.cpp - run modes from the command line and the executable's name, and the
// checks of the merge file's name.
#include "merge/RunMode.h"
#include "platform/win/Paths.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using kvmerge::checkMergeFileName;
using kvmerge::parseRunRequest;

// Each row gives a command line, an executable path and the five values expected from them. The
// KvTmrg32, setup-kvtmrg and /opt/kvtmrg/devmerge rows belong together: "kvtmrg" makes the run
// silent in either case of letters and anywhere in the executable's own name, but not in a folder
// above it. Such a silent run still asks for a file when the line is empty, whereas a bare -TU:
// leaves the name empty without asking.
TEST(RunMode, CommandLinesAndExecutableNames) {
    struct Case {
        const char *commandLine, *executable;
        bool silent, install, identifier, ask;
        const char *file;
    } cases[] = {
        {"", "/opt/kv/devmerge", false, false, false, true, ""},
        {"/data/new.kdm", "/opt/kv/devmerge", false, false, false, false, "/data/new.kdm"},
        {"-TU:/data/oid.kdm", "/opt/kv/devmerge", true, false, true, false, "/data/oid.kdm"},
        {"-TU:", "/opt/kv/devmerge", true, false, true, false, ""},
        {"-INSTUPD:/data/u.kdm", "/opt/kv/devmerge", false, true, false, false, "/data/u.kdm"},
        // Both switches: the identifier update takes the name after -TU:, both modes set.
        {"-INSTUPD:a.kdm -TU:b.kdm", "devmerge", true, true, true, false, "b.kdm"},
        {"-TU:b.kdm -INSTUPD:a.kdm", "devmerge", true, true, true, false, "b.kdm -INSTUPD:a.kdm"},
        // Small letters are no switch: the whole line is the name.
        {"-tu:x.kdm", "devmerge", false, false, false, false, "-tu:x.kdm"},
        {"-instupd:x.kdm", "devmerge", false, false, false, false, "-instupd:x.kdm"},
        // The switch anywhere; blanks and quotes kept as they came.
        {"  -INSTUPD:\"/my data/u.kdm\"", "devmerge", false, true, false, false, "\"/my data/u.kdm\""},
        {"/data/x.kdm", "/opt/kv/KvTmrg32", true, false, false, false, "/data/x.kdm"},
        {"", "/opt/kv/setup-kvtmrg", true, false, false, true, ""},
        {"/data/x.kdm", "/opt/kvtmrg/devmerge", false, false, false, false, "/data/x.kdm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine);
        const auto r = parseRunRequest(QString::fromUtf8(c.commandLine), QString::fromUtf8(c.executable));
        EXPECT_EQ(r.silent, c.silent);
        EXPECT_EQ(r.installUpdate, c.install);
        EXPECT_EQ(r.identifierUpdate, c.identifier);
        EXPECT_EQ(r.askForFile, c.ask);
        EXPECT_EQ(r.fileName, QString::fromUtf8(c.file));
    }
}

// Only an argument with a blank gets quotes, and they enclose the whole argument, switch included.
// usablePath works the other way for a file name: it takes off the outer quotes and turns
// backslashes into slashes.
TEST(RunMode, CommandLineIsJoinedWithQuotesAroundBlanks) {
    EXPECT_EQ(kvmerge::joinCommandLine({"-INSTUPD:/my data/u.kdm"}), "\"-INSTUPD:/my data/u.kdm\"");
    EXPECT_EQ(kvmerge::joinCommandLine({"a.kdm"}), "a.kdm");
    EXPECT_EQ(kvmerge::joinCommandLine({}), "");
    EXPECT_EQ(kvmerge::usablePath("\"/my data/u.kdm\""), "/my data/u.kdm");
    EXPECT_EQ(kvmerge::usablePath("C:\\kv\\u.kdm"), "C:/kv/u.kdm");
}

// 0 accepts the name, 1087 refuses an empty one, 1088 the device database's name and 1089 a
// missing kdm. template.kdt gives 1088 although its extension is wrong too, so the name is judged
// before the extension. Kdm in mixed case fails where kdm and KDM pass, and /kdm/new.mdb passes
// because the letters may stand anywhere in the path.
TEST(RunMode, FileNameChecks) {
    struct Case {
        const char *name;
        int refusal;
    } cases[] = {
        {"", 1087},
        {"/kv/template.kdt", 1088},
        {"/kv/template.kdt.kdm", 1088},
        // Case-sensitive: the capitals pass the name check and fail on the extension.
        {"/kv/TEMPLATE.KDT", 1089},
        {"/kv/new.Kdm", 1089},
        {"/kv/new.mdb", 1089},
        {"/kdm/new.mdb", 0},
        {"/kv/new.kdm", 0},
        {"/kv/NEW.KDM", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With no device database given, the outcome rests on the text of the name alone.
        EXPECT_EQ(checkMergeFileName(QString::fromUtf8(c.name), {}), c.refusal);
    }
}

// All the names tried here end in .kdm or .KDM and lack template.kdt, so the text checks let them
// through. A 1088 can only come from finding that the name leads to the same file as the device
// database.
TEST(RunMode, DeviceDatabaseUnderAnotherNameIsRefused) {
    kvtest::RunDir dir;
    const QString device = dir.path("kv/template.kdt");
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString link = dir.path("kv/copy.kdm");
    ASSERT_TRUE(QFile::link(device, link));
    const QString hard = dir.path("kv/Hard.KDM");
    // A hard link has no target to resolve: its canonical path is its own, so comparing resolved
    // paths would miss it.
    ASSERT_EQ(::link(QFile::encodeName(device).constData(), QFile::encodeName(hard).constData()), 0);
    // The folder has to exist, or the system could not resolve the ".." that follows it in the
    // dotted name.
    QDir().mkpath(dir.path("kv/sub"));
    const QString dotted = dir.path("kv/sub") + "/../copy.kdm";
    // Like the device database this file is empty and lies in the same folder, so its acceptance
    // shows that equal content is no ground for refusal.
    const QString other = dir.path("kv/other.kdm");
    QFile o(other);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.close();

    EXPECT_EQ(checkMergeFileName(link, device), 1088);
    EXPECT_EQ(checkMergeFileName(hard, device), 1088);
    EXPECT_EQ(checkMergeFileName(dotted, device), 1088);
    EXPECT_EQ(checkMergeFileName('"' + link + '"', device), 1088);
    EXPECT_EQ(checkMergeFileName(other, device), 0);
}
