// Tests of the reader's texts, log lines and message boxes through the foundation, as
// the DXF server runs: its own string table, its titled log lines, its message boxes
// through the foundation's MsgBox.
#include "dxf/viewer/ViewerFeedback.h"
#include "dxf/tests/DxfTestSupport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Fonts.h"
#include "foundation/Log.h"
#include "foundation/Program.h"
#include "foundation/StringTable.h"

namespace kvdxf::test {
namespace {

// Runs the real ViewerFeedback on the foundation, with message boxes answered by ScriptedAnswers
// and log lines caught in a list. Errors travel from an ErrorReporter, used directly or by a
// DxfReader, through the feedback to the box and the log. Program, title, string table and log
// writer are shared by the whole process, so the constructor sets them for the DXF server and the
// destructor puts them back for the tests that follow.
class DxfServer : public ::testing::Test {
protected:
    DxfServer() {
        kv::setProgram(kv::ProgramId::Dxf);
        kv::setApplicationTitle("KVDXF");
        // Reset once the program is set, so that no text kept from before is used.
        kv::StringTable::reset();
        kv::resetLogMemory();
        m_previousWriter =
            kv::setLogWriter([this](int level, const QString &line) { log << qMakePair(level, line); });
    }
    ~DxfServer() override {
        // The writer set in the constructor captures this fixture, so it has to be replaced before
        // the log member is destroyed.
        kv::setLogWriter(std::move(m_previousWriter));
        kv::resetLogMemory();
        kv::setProgram(kv::ProgramId::Design);
        kv::setApplicationTitle({});
        kv::StringTable::reset();
    }

    // The texts of the message boxes asked.
    QStringList shown() const {
        QStringList texts;
        for (const kv::Question &question : answers.asked())
            texts << question.prompt;
        return texts;
    }

    kvtest::RunDir runDir;
    kv::ScriptedAnswers answers;
    // Points at answers, so it is declared after it and goes first.
    kv::ScopedAnswerProvider answering{&answers};
    ViewerFeedback feedback;
    ErrorReporter reporter{feedback};
    QList<QPair<int, QString>> log;

private:
    kv::LogWriter m_previousWriter;
};

TEST_F(DxfServer, ReportErrorShowsText1049AndLogsACriticalCondition) {
    reporter.ReportError("LoadEntity", "DXFIN", "Input past end of file", 62);
    reporter.ReportError("LoadEntity", "DXFIN", "Input past end of file", 62);
    EXPECT_EQ(shown(), QStringList(2, "Error encountered.\n\nError 62: Input past end of file"));
    EXPECT_EQ(answers.last().title, "KVDXF");
    EXPECT_EQ(answers.last().style, vb::vbCritical);
    const QPair<int, QString> line{
        3, "KVDXF critical condition: Error 62: Input past end of file in module DXFIN "
           "procedure LoadEntity"};
    EXPECT_EQ(log, (QList<QPair<int, QString>>{line, line})); // the DXF server repeats its lines
}

TEST_F(DxfServer, AFileThatIsNotDxfShowsText1050) {
    DrawingTables tables;
    DxfReader reader(tables, reporter);
    const QString path = runDir.path("notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some notes\n");
    // Closing flushes the text to disk before the reader opens the same path.
    file.close();
    EXPECT_FALSE(reader.LoadDXF(path));
    EXPECT_EQ(shown(), QStringList({"Error: The selected file is not recognized as a valid DXF file."}));
}

TEST_F(DxfServer, BaseFontSizeFollowsTheLanguage) {
    const QByteArray previous = qgetenv("KV_LANG");
    EXPECT_EQ(kv::BaseFontSize(), 8);
    qputenv("KV_LANG", "ja");
    // Needed after each change of KV_LANG, so that the font size is looked up again for the new
    // language.
    kv::StringTable::reset();
    EXPECT_EQ(kv::BaseFontSize(), 9);
    qputenv("KV_LANG", previous);
    kv::StringTable::reset();
}

} // namespace
} // namespace kvdxf::test
