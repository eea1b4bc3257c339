// Tests of the report export an automation client asks for: the whole design written to
// the file named, with no window and no message, and a failure told by the answer and
// the log alone.
#include "design/sheet/tests/SheetFixture.h"
#include "design/shell/AutomationServices.h"

#include "platform/dao/Sqlite.h"

#include <QDir>
#include <QFile>

namespace kvsheettest {

class ReportExportService : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        kv::settings().installFolder = run.path(QStringLiteral("install")) + u'/';
        QDir().mkpath(kv::settings().installFolder);
        ASSERT_TRUE(QFile::copy(kvtest::exportTemplate(), kv::settings().installFolder + "export.mdb"));
    }
    AutomationServices services;
};

TEST_F(ReportExportService, TheWholeDesignIsWrittenToTheFileNamed) {
    addDevice(*top, "CRV-H812", 1500, 1500);
    cScreenObject *collection = top->AddNewCollection(QStringLiteral("Floor 2"), 4000, 1500);
    ASSERT_NE(collection, nullptr);
    const QString file = run.path(QStringLiteral("client.mdb"));
    states.calls.clear();
    EXPECT_TRUE(services.CreateReportExport(*design, file));
    const dao::ConnectionPtr db = dao::openConnection(file, true);
    dao::Statement count(db, QStringLiteral("SELECT count(*) FROM chassisObjects"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.value(0).toInt(), 1);
    EXPECT_EQ(states.calls.last(), QStringLiteral("ResetToBaseState"));
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(ReportExportService, AFailureIsToldByTheAnswerAndTheLogOnly) {
    QFile::remove(kv::settings().installFolder + "export.mdb");
    const QString file = run.path(QStringLiteral("client.mdb"));
    EXPECT_FALSE(services.CreateReportExport(*design, file));
    EXPECT_TRUE(logged(QStringLiteral("Failure of CreateReportExport to file <%1>.").arg(file)));
    EXPECT_TRUE(answers.asked().isEmpty()) << "nothing waits for a user";
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace kvsheettest
