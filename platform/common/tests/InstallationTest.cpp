/*
 * Writes configuration files to KVConfigurationPath() and checks what the getters and
 * KVGetConfigurationError() make of them. A RunDir is set up first in each test, before a path is
 * asked for. Two tests write the file themselves, one good and one damaged in a different way per
 * case; the last lets tools/prepare-rundir write it, so that the script and the reader are held to
 * the same format.
 */
#include "platform/common/Installation.h"
#include "platform/common/SuiteVersion.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kvcomm;
using kvtest::writeFile;

TEST(Installation, GoodConfiguration) {
    kvtest::RunDir run;
    const QString database = run.path("Draftwell/template.kdt");
    // An empty file is enough: the getters look only at whether the database exists, not at its
    // content.
    writeFile(database, "");
    // Written with CR LF, so the exact comparisons below also show that no CR is left on the
    // values.
    writeFile(KVConfigurationPath(),
              "[Installation]\r\nDevice Database=" + database.toUtf8() +
                  "\r\nLast Revision=3.0.0 (build 1207)\r\nCode Revision=3.0.0.1207\r\n");
    EXPECT_EQ(KVGetConfigurationError(), "");
    EXPECT_EQ(KVGetTemplatePath(), database);
    EXPECT_EQ(KVGetLastRev(), "3.0.0 (build 1207)");
    QString code;
    EXPECT_EQ(KVGetLastCodeRev(code), 0);
    EXPECT_EQ(code, "3.0.0.1207");
}

// KVGetConfigurationError() reports the first failing check, so each faulty case is in order up to
// the check it aims at.
TEST(Installation, MissingOrDamagedConfiguration) {
    struct Case {
        const char *name;
        QByteArray content; // "<none>": no file
        const char *errorMentions;
        // Separate from the error, because a missing revision makes the configuration faulty while
        // KVGetTemplatePath() still gives the database.
        bool databaseKnown;
    };
    kvtest::RunDir run;
    const QByteArray database = run.path("db/template.kdt").toUtf8();
    writeFile(QString::fromUtf8(database), "");
    const QByteArray revisions = "Last Revision=3.0.0\nCode Revision=3.0.0.0\n";
    // Used in the last case together with a lower-case section and key: backslashes must be turned
    // round and names must match in either case.
    const QByteArray windowsSpelling = QByteArray(database).replace('/', '\\');
    // The garbage case passes its length of 12, since its leading zero byte would otherwise end
    // the text at once.
    const Case cases[] = {
        {"missing file", "<none>", "is missing", false},
        {"empty file", "", "names no device database", false},
        {"binary garbage", QByteArray("\x00\x01\xFF\xFE\x02garbage", 12), "names no device database", false},
        {"wrong section", "[Install]\nDevice Database=" + database + "\n" + revisions,
         "names no device database", false},
        {"relative path", "[Installation]\nDevice Database=template.kdt\n" + revisions, "not a full path",
         false},
        {"database file missing", "[Installation]\nDevice Database=/no/such/template.kdt\n" + revisions,
         "does not exist", false},
        {"no last revision", "[Installation]\nDevice Database=" + database + "\nCode Revision=3.0.0.0\n",
         "no last revision", true},
        {"no code revision", "[Installation]\nDevice Database=" + database + "\nLast Revision=3.0.0\n",
         "no code revision", true},
        {"windows spelling of the path",
         "[installation]\ndevice database=" + windowsSpelling + "\n" + revisions, "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(KVConfigurationPath());
        if (c.content != "<none>")
            writeFile(KVConfigurationPath(), c.content);
        const QString error = KVGetConfigurationError();
        // An empty text means that no error is expected.
        if (*c.errorMentions) {
            EXPECT_TRUE(error.contains(c.errorMentions)) << error.toStdString();
            EXPECT_TRUE(error.contains(KVConfigurationPath())) << error.toStdString();
        } else {
            EXPECT_EQ(error, "");
        }
        EXPECT_EQ(KVGetTemplatePath().isEmpty(), !c.databaseKnown);
    }
    QFile::remove(KVConfigurationPath());
    // Starts with a text to show that the getter clears its output on failure too.
    QString code = "stale";
    EXPECT_EQ(KVGetLastCodeRev(code), 1);
    EXPECT_EQ(code, "");
    EXPECT_EQ(KVGetLastRev(), "");
}

TEST(Installation, RunScriptWritesAWorkingConfiguration) {
    kvtest::RunDir run;
    QProcess script;
    script.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    script.start("bash", {kvtest::sourceDir() + "/tools/prepare-rundir", run.path("build")});
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    QString code;
    ASSERT_EQ(KVGetLastCodeRev(code), 0);
    // Only the first three numbers are fixed by the sources; the build number may be anything. The
    // closing dot keeps 3.0.0 from matching a revision such as 3.0.01.
    EXPECT_TRUE(code.startsWith(
        QStringLiteral("%1.%2.%3.").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision)))
        << code.toStdString();
    EXPECT_FALSE(KVGetLastRev().isEmpty());
    // The device database itself comes from its own set-up step.
    const QString database = run.winDir() + "/Draftwell/template.kdt";
    // KVGetTemplatePath() gives an empty text unless the file exists, so an empty one stands in
    // when the script made none.
    if (!QFile::exists(database))
        writeFile(database, "");
    EXPECT_EQ(KVGetTemplatePath(), database);
    EXPECT_EQ(KVGetConfigurationError(), "");

    // An existing configuration is left alone.
    writeFile(KVConfigurationPath(), "[Installation]\nDevice Database=/mine.kdt\n");
    // The same QProcess can be started again because the first run has finished.
    script.start("bash", {kvtest::sourceDir() + "/tools/prepare-rundir", run.path("build")});
    ASSERT_TRUE(script.waitForFinished(60000));
    EXPECT_EQ(kvtest::readFile(KVConfigurationPath()), "[Installation]\nDevice Database=/mine.kdt\n");
}
