/*
 * Starts a helper program through ShellExecute and compares what it was handed with what was asked
 * for. The helper leaves its working folder and arguments in a record file named by an environment
 * variable, which the fixture sets before each test and clears afterwards; recorded() waits for
 * that file and splits it. A test that launches twice removes the record in between, or the second
 * wait would be met by the first result. Results above 32 count as started, smaller ones as
 * failures.
 */
#include "platform/win/Launch.h"
#include "testing/WaitForFile.h"
#include "platform/win/tests/HelperProcess.h"
#include "testing/RunDir.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace win;

namespace {

// What the helper program recorded: its working folder, then its arguments.
QList<QByteArray> recorded(const QString &path) {
    EXPECT_TRUE(kvtest::waitForFile(path)) << "the started program wrote nothing";
    QList<QByteArray> parts = kvtest::readFile(path).split('\0');
    // With a NUL after each entry, the split leaves one empty piece at the end. Only that one
    // goes: a folder, "a" and an empty argument give four pieces and leave three entries.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_out = m_run.root() + "/recorded";
        qputenv("KV_TESTHELPER_OUT", QFile::encodeName(m_out));
    }
    void TearDown() override {
        qunsetenv("KV_TESTHELPER_OUT");
        setDocumentOpener({});
    }
    kvtest::RunDir m_run;
    QString m_out;
};

} // namespace

TEST_F(LaunchTest, ParametersReachTheProgramAsTheyAre) {
    const QString marker = m_run.root() + "/pwned";
    const QStringList parameters = {"plain",
                                    "two words",
                                    "; rm -rf " + m_run.root(),
                                    "$(touch " + marker + ")",
                                    "`touch " + marker + "`",
                                    "a|b && c > " + marker,
                                    "'single' \"double\"",
                                    "*",
                                    ""};
    const QString folder = m_run.root() + "/work";
    QDir().mkpath(folder);
    EXPECT_GT(ShellExecute(helperProgram(), parameters, folder), 32);
    const QList<QByteArray> got = recorded(m_out);
    // Nine parameters make ten entries, as the folder comes first. The loop below indexes them,
    // hence ASSERT.
    ASSERT_EQ(got.size(), parameters.size() + 1);
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(got[0])).canonicalFilePath(),
              QFileInfo(folder).canonicalFilePath());
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ(QString::fromLocal8Bit(got[i + 1]), parameters[i]);
    // Had a shell read the parameters, a touch or the redirection would have made this file.
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(QFileInfo(m_run.root()).isDir());
}

TEST_F(LaunchTest, WindowsSpelledPathAndRelativeName) {
    const QString folder = QFileInfo(helperProgram()).absolutePath();
    EXPECT_GT(ShellExecute(QString(helperProgram()).replace('/', '\\'), {"x"}, {}), 32);
    EXPECT_EQ(recorded(m_out).value(1), "x");
    QFile::remove(m_out);
    EXPECT_GT(ShellExecute(QFileInfo(helperProgram()).fileName(), {"y"}, folder), 32);
    EXPECT_EQ(recorded(m_out).value(1), "y");
}

TEST_F(LaunchTest, DocumentsAndAddressesGoToTheOpener) {
    setDocumentOpener(helperProgram());
    const QString document = m_run.root() + "/plan; rm -rf x.txt";
    kvtest::writeFile(document);
    EXPECT_GT(ShellExecute(document, {"ignored"}, {}), 32);
    QList<QByteArray> got = recorded(m_out);
    // Just the folder and the document: the parameter list is dropped when the opener is used.
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(QString::fromLocal8Bit(got[1]), document);

    QFile::remove(m_out);
    EXPECT_GT(ShellExecute("https://example.com/a?b=$(c)", {}, {}), 32);
    got = recorded(m_out);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[1], "https://example.com/a?b=$(c)");
}

TEST_F(LaunchTest, FailuresGiveShellCodes) {
    EXPECT_EQ(ShellExecute(m_run.root() + "/missing.exe", {}, {}), 2);
    // A missing file in an existing folder is 2, a missing folder 3, also when it is the working
    // folder.
    EXPECT_EQ(ShellExecute(m_run.root() + "/no/such/folder/prog", {}, {}), 3);
    EXPECT_EQ(ShellExecute("no-such-program-anywhere", {}, {}), 2);
    EXPECT_EQ(ShellExecute(helperProgram(), {}, m_run.root() + "/no/such/folder"), 3);
    EXPECT_EQ(ShellExecute("", {}, {}), 2);
    // A document with no program to open it.
    setDocumentOpener(m_run.root() + "/no-opener");
    // The document exists, so 11 cannot be mistaken for a missing file.
    const QString document = m_run.root() + "/notes.txt";
    kvtest::writeFile(document);
    EXPECT_EQ(ShellExecute(document, {}, {}), 11);
}
