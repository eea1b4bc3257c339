// MergeFileFuzz.cpp - fuzz target: a merge file merged, silently, into a fresh device
// database of last March's revision. SQL text in place of a file image runs on a copy of
// a non-cumulative merge file of May with no prerequisite beyond that revision.
#include "foundation/Program.h"
#include "merge/MergeContext.h"
#include "merge/MergeFile.h"
#include "merge/MergeView.h"
#include "merge/Prompts.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/OleDate.h"
#include "platform/vb/VbError.h"
#include "testing/fuzz/FuzzInput.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class NoPrompts : public kvmerge::Prompts {
public:
    std::optional<QString> chooseFile(const kvmerge::FileDialogSpec &) override { return std::nullopt; }
};

class NoView : public kvmerge::MergeView {};

double day(int year, int month, int dayOfMonth) {
    return vb::ToOleDate(QDateTime(QDate(year, month, dayOfMonth), QTime(0, 0)));
}

QString soundMergeFile() {
    const QString path = QDir::temp().filePath(QStringLiteral("sound.kdm"));
    dao::Database db = dao::CreateDeviceDatabase(path, dao::DeviceFileKind::NonCumulativeMergeFile);
    db.Execute(
        QStringLiteral("INSERT INTO MergeRevisionData (LastUpdated, PrerequisiteDate, Allow16ToAccess) "
                       "VALUES (?, ?, 1)"),
        {day(1999, 5, 1), day(1999, 3, 1)});
    db.Execute(QStringLiteral("INSERT INTO chassisObjects (ManufacturerTag, PartNumber, DeviceName, "
                              "SlotsDescription) VALUES ('CRV', 'NEW-1', 'New hub', '')"));
    db.Close();
    return path;
}

// The merge utility's installation: the common configuration naming the device database.
QString installDeviceDatabase() {
    kv::setProgram(kv::ProgramId::Merge);
    kv::setApplicationTitle(kvmerge::programTitle());
    const QString path = QDir::temp().filePath(QStringLiteral("Draftwell/template.kdt"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile ini(QDir(qEnvironmentVariable("KV_WINDIR")).filePath(QStringLiteral("KVCOMM.INI")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[Installation]\nDevice Database=%1\nLast Revision=3.0.0\nCode "
                                 "Revision=3.0.0.0\n")
                      .arg(path)
                      .toUtf8());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    kvfuzz::prepare(true);
    static const QString deviceDatabase = installDeviceDatabase();
    static const QString sound = soundMergeFile();
    const QString mergeFile = kvfuzz::writeDatabaseInput(data, size, QStringLiteral("update.kdm"), sound);
    if (mergeFile.isEmpty())
        return 0;
    QFile::remove(deviceDatabase);
    try {
        dao::Database db = dao::CreateDeviceDatabase(deviceDatabase);
        db.Execute(QStringLiteral("INSERT INTO revisionData (LastUpdated, codeRevison) VALUES (?, 'old')"),
                   {day(1999, 3, 1)});
        db.Close();
    } catch (const vb::VbError &) {
        return 0;
    }
    NoPrompts prompts;
    NoView view;
    kvmerge::MergeContext ctx(prompts, view);
    ctx.deviceDatabasePath = deviceDatabase;
    ctx.programFolder = QDir::temp().filePath(QStringLiteral("bin"));
    QDir().mkpath(ctx.programFolder);
    ctx.state.booSilentMode = true;
    try {
        kvmerge::MergeDeviceDatabase(ctx, mergeFile);
    } catch (const vb::VbError &) {
    } catch (const kvmerge::ProgramEnd &) {
        // A merge that fails part way ends the program, caught as the utility's start catches it.
    }
    return 0;
}
