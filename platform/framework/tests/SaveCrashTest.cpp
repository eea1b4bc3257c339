#include "FrameworkFixture.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace kvf;

namespace {

class SaveCrash : public kvftest::FrameworkTest {};

QByteArray bytesOf(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(SaveCrash, AProcessKilledInTheMiddleOfASaveLeavesTheOldFileWhole) {
    const QString path = file(QStringLiteral("crash.kds"));
    {
        SheetPtr sheet = framework.NewSheet();
        for (int i = 0; i < 2000; ++i) // enough pages for the copy to take several steps
            sheet->DeviceSet().Create()->SetProperty(QStringLiteral("Mark"), QStringLiteral("old"));
        sheet->SaveSheetAs(path);
        sheet->CloseSheet(false);
    }

    QProcess child;
    child.start(kvtest::buildDir() + QStringLiteral("/platform/framework/kv_framework_savehelper"), {path});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForReadyRead(60000)) << child.readAllStandardError().toStdString();
    EXPECT_TRUE(child.readLine().startsWith("saving"));
    // The half-written copy lies beside the sheet, not in its place.
    const QStringList copies =
        QDir(run.root()).entryList({QStringLiteral(".crash.kds.??????")}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(copies.size(), 1) << copies.join(QLatin1Char(' ')).toStdString();
    {
        // A save of the same file meanwhile leaves the other program's copy alone.
        SheetPtr other = framework.OpenSheetFile(path);
        EXPECT_TRUE(other->SaveSheet());
        other->CloseSheet(false);
        EXPECT_EQ(
            QDir(run.root()).entryList({QStringLiteral(".crash.kds.??????")}, QDir::Files | QDir::Hidden),
            copies);
    }
    const QByteArray before = bytesOf(path);
    child.kill(); // SIGKILL: no handler, no clean-up
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(bytesOf(path), before);
    SheetPtr sheet = framework.OpenSheetFile(path);
    EXPECT_EQ(sheet->DeviceSet().Count(), 2000);
    EXPECT_EQ(sheet->DeviceSet().GetFirst()->GetProperty(QStringLiteral("Mark")), QStringLiteral("old"));
    // The next save goes through and clears away what the killed one left.
    sheet->DeviceSet().GetFirst()->SetProperty(QStringLiteral("Mark"), QStringLiteral("after"));
    EXPECT_TRUE(sheet->SaveSheet());
    EXPECT_TRUE(
        QDir(run.root()).entryList({QStringLiteral(".crash.kds.*")}, QDir::Files | QDir::Hidden).isEmpty());
}
