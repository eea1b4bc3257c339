/*
 * Exercises the workorder log of a sheet through the public calls of KFWLog, with a fresh sheet
 * from the fixture in each test. Workorders are started, switched and stopped by name, and entries
 * logged in between are read back per workorder. One test saves the sheet and opens it again to
 * show that the log travels with the file. Errors are checked by the number that raisedError
 * catches. The views are set on the class rather than on one log, so the test that installs them
 * must also remove them.
 */
#include "FrameworkFixture.h"

using namespace kvf;
using kvtest::raisedError;

namespace {

class WorkorderLog : public kvftest::FrameworkTest {};

// Walks the log by passing the same cursor to each WorkorderName call, which moves it on. After
// WorkorderCount() names, one further call must give an empty string instead of failing.
QStringList names(KFWLog &log) {
    QStringList all;
    int cursor = 0;
    for (int i = 0; i < log.WorkorderCount(); ++i)
        all.append(log.WorkorderName(cursor));
    EXPECT_EQ(log.WorkorderName(cursor), QString()); // past the end
    return all;
}

} // namespace

TEST_F(WorkorderLog, StartSwitchAndStopWorkorders) {
    SheetPtr sheet = framework.NewSheet();
    KFWLog &log = sheet->WorkorderLog();
    EXPECT_EQ(log.ActiveWorkorder(), QString());
    EXPECT_EQ(log.WorkorderCount(), 0);
    // The name is trimmed before it is stored, so "  WO-1 " becomes "WO-1".
    log.StartWorkorder(QStringLiteral("  WO-1 "), QStringLiteral("Kim"), QStringLiteral("first floor"));
    EXPECT_EQ(log.ActiveWorkorder(), QStringLiteral("WO-1"));
    log.StartWorkorder(QStringLiteral("WO-2"), QString(), QString());
    // Names match without regard to case, so this finds the existing WO-1 instead of adding a
    // third workorder. The first spelling and the first engineer, Kim, both stay.
    log.StartWorkorder(QStringLiteral("wo-1"), QStringLiteral("Lee"), QString()); // switches back
    EXPECT_EQ(log.ActiveWorkorder(), QStringLiteral("WO-1"));
    EXPECT_EQ(names(log), (QStringList{QStringLiteral("WO-1"), QStringLiteral("WO-2")}));
    EXPECT_EQ(log.workorders().first().engineer, QStringLiteral("Kim"));
    // An empty name with no other details stops the active workorder. Nothing is added or removed,
    // so the count stays at 2.
    log.StartWorkorder(QString(), QString(), QString());
    EXPECT_EQ(log.ActiveWorkorder(), QString());
    EXPECT_EQ(log.WorkorderCount(), 2);
}

TEST_F(WorkorderLog, RefusedNamesRaise380) {
    SheetPtr sheet = framework.NewSheet();
    KFWLog &log = sheet->WorkorderLog();
    log.StartWorkorder(QStringLiteral("kept"), QString(), QString());
    // Each name must raise 380 and leave "kept" active. The 51 characters are one over the limit,
    // and the tab and newline stand for control characters inside a name.
    const QString refused[] = {
        QStringLiteral("   "), // blank, with an engineer given below
        QString(51, QChar(u'w')),
        QStringLiteral("tab\there"),
        QStringLiteral("line\nbreak"),
    };
    for (const QString &name : refused) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(raisedError([&] { log.StartWorkorder(name, QStringLiteral("Kim"), QString()); }).number(),
                  380);
        EXPECT_EQ(log.ActiveWorkorder(), QStringLiteral("kept"));
    }
    EXPECT_EQ(log.WorkorderCount(), 1);
    // Has to follow the count check, because this name is accepted and adds a second workorder.
    log.StartWorkorder(QString(50, QChar(u'w')), QString(), QString()); // the longest allowed
}

TEST_F(WorkorderLog, EntriesAreCollectedOnlyUnderAnActiveWorkorderAndKeptInTheFile) {
    const QString path = file("log.kds");
    {
        // The inner scope drops the sheet and its objects before the file is opened again, so the
        // checks below read what was saved.
        SheetPtr sheet = framework.NewSheet();
        KFWLog &log = sheet->WorkorderLog();
        DevicePtr router = sheet->DeviceSet().Create();
        router->SetField(QStringLiteral("ManufacturerTag"), QStringLiteral("ACME"));
        router->SetField(QStringLiteral("PartNumber"), QStringLiteral("R-1"));
        router->SetField(QStringLiteral("LabelTop"), QStringLiteral("Core"));
        DevicePtr hub = sheet->DeviceSet().Create();
        MediaPtr cable = sheet->MediaSet().Create();

        log.Connect(router.get(), hub.get(), cable.get(), QString()); // no workorder: not kept
        log.StartWorkorder(QStringLiteral("Install"), QStringLiteral("Kim"), QString());
        log.Connect(router.get(), hub.get(), cable.get(), QString());
        log.Disconnect(router.get(), hub.get(), cable.get(), QStringLiteral("moved"));
        log.LocationChanged(hub.get(), QString());
        log.upliftComponent(QStringLiteral("10BASET media"),
                            QStringLiteral("Deleted connection from [Top Level] ..."));
        // Logged before the device is deleted, while its fields can still supply the text "[ACME]
        // R-1 Core".
        log.DeleteDevice(router.get(), QString());
        router->Delete();
        router->Delete(); // the entry still says what the device was
        sheet->SaveSheetAs(path);
    }
    SheetPtr sheet = framework.OpenSheetFile(path);
    KFWLog &log = sheet->WorkorderLog();
    EXPECT_EQ(log.ActiveWorkorder(), QStringLiteral("Install")); // an opened sheet goes on with its workorder
    // The lookup ignores case too: "install" finds "Install".
    const QList<KFWLog::Entry> entries = log.entries(QStringLiteral("install"));
    // Five entries, as the first Connect came before any workorder was started. ASSERT stops the
    // test here on a mismatch, since the indexes below rely on the size.
    ASSERT_EQ(entries.size(), 5);
    const char *kinds[] = {"Connect", "Disconnect", "LocationChanged", "upliftComponent", "DeleteDevice"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entries[i].kind, QLatin1String(kinds[i]));
    EXPECT_TRUE(entries[0].text1.contains(QLatin1String("[ACME] R-1 Core")));
    EXPECT_EQ(entries[1].text2, QStringLiteral("moved"));
    EXPECT_EQ(entries[4].text1, QStringLiteral("[ACME] R-1 Core"));
    EXPECT_TRUE(entries[4].logged.isValid());
}

TEST_F(WorkorderLog, ClearWorkorderEmptiesTheOrderThatStartsNext) {
    SheetPtr sheet = framework.NewSheet();
    KFWLog &log = sheet->WorkorderLog();
    log.StartWorkorder(QStringLiteral("A"), QString(), QString());
    log.upliftComponent(QStringLiteral("a"), QString());
    log.StartWorkorder(QStringLiteral("B"), QString(), QString());
    log.upliftComponent(QStringLiteral("b"), QString());
    // Clearing takes effect at the next start, not at once. B is active here and keeps its entry,
    // while A loses "a" when it is started on the next line.
    log.ClearWorkorder();
    log.StartWorkorder(QStringLiteral("A"), QString(), QString());
    EXPECT_TRUE(log.entries(QStringLiteral("A")).isEmpty());
    EXPECT_EQ(log.entries(QStringLiteral("B")).size(), 1);
    log.StartWorkorder(QStringLiteral("B"), QString(), QString()); // the clear was used up
    EXPECT_EQ(log.entries(QStringLiteral("B")).size(), 1);
}

TEST_F(WorkorderLog, ConversionCollectsItsRemovedConnections) {
    SheetPtr sheet = framework.NewSheet();
    KFWLog &log = sheet->WorkorderLog();
    // A missing copy raises 53, and the message names both the copy and the sheet.
    const vb::VbError gone = raisedError([&] { log.ExecuteConversion(file("gone.tmp"), file("old.kds")); });
    EXPECT_EQ(gone.number(), 53);
    EXPECT_EQ(gone.description(), QStringLiteral("The copy %1 of the converted sheet %2 was not found.")
                                      .arg(file("gone.tmp"), file("old.kds")));
    kvftest::makeDatabase(file("copy.tmp"), "CREATE TABLE designObjectList (ObjectID INTEGER);");
    // The conversion starts its own workorder and logs the first entry itself, so the
    // upliftComponent call below adds the second.
    log.ExecuteConversion(file("copy.tmp"), file("old.kds"));
    EXPECT_EQ(log.ActiveWorkorder(), QStringLiteral("Version 2 conversion"));
    log.upliftComponent(QStringLiteral("T1 media"), QStringLiteral("Deleted connection"));
    const QList<KFWLog::Entry> entries = log.entries(QStringLiteral("Version 2 conversion"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].text1, QStringLiteral("old.kds")); // the file converted, not its copy
}

TEST_F(WorkorderLog, ViewsComeFromTheProgram) {
    SheetPtr sheet = framework.NewSheet();
    KFWLog &log = sheet->WorkorderLog();
    // Without installed views the call raises 438. This holds only if no earlier test left views
    // behind.
    EXPECT_EQ(raisedError([&] { log.PrintWorkorder(0, QString()); }).number(), 438);
    // Records the order of the calls, so the joined string shows that each log method reached its
    // own view method once.
    struct Views : WorkorderViews {
        QStringList calls;
        void ViewWorkorder(KFWLog &, int, const QString &) override { calls << QStringLiteral("view"); }
        void ViewBillOfMaterials(KFWLog &) override { calls << QStringLiteral("viewBoM"); }
        void PrintWorkorder(KFWLog &, int, const QString &) override { calls << QStringLiteral("print"); }
        void PrintBillOfMaterials(KFWLog &) override { calls << QStringLiteral("printBoM"); }
    } views;
    KFWLog::setWorkorderViews(&views);
    log.ViewWorkorder(0, QString());
    log.ViewBillOfMaterials();
    log.PrintWorkorder(0, QString());
    log.PrintBillOfMaterials();
    // The log holds a pointer to a local object, so it must be reset before views goes out of
    // scope.
    KFWLog::setWorkorderViews(nullptr);
    EXPECT_EQ(views.calls.join(QLatin1Char(',')), QStringLiteral("view,viewBoM,print,printBoM"));
}
