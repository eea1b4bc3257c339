// A design saved, the device database updated by devmerge under it, and the design opened
// again as File > Open opens it: a connection on a port the update took away becomes a
// whiteboard connection with its line in the workorder, the user is told (message 4017)
// and the design counts as changed; everything else opens as it was saved.
#include "design/shell/tests/ShellFixture.h"

#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/cSheetWindow.h"
#include "design/shell/DesignDocumentFiles.h"
#include "foundation/modResource.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/KFWLog.h"
#include "platform/framework/SheetRecords.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

using namespace kvshelltest;

namespace {

kvf::DevicePtr deviceOf(const cScreenObject *item) {
    return static_cast<cSurrogateDevice *>(item->objActual())->KFWDevice();
}

class DeviceDatabaseUpdateTest : public ShellTest {
protected:
    DeviceDatabaseUpdateTest() : real(program->model.states) {
        program->designFiles = &real;
        program->sheets.saveQuestion = &real;
        kv::settings().startupWorkorders = false;
        // The installation's own device database, which devmerge updates.
        devices = run.path(QStringLiteral("Draftwell/template.kdt"));
        EXPECT_TRUE(QFile::copy(kvtest::sampleDeviceDatabase(), devices));
        QFile::setPermissions(devices, QFile::ReadOwner | QFile::WriteOwner);
        kvtest::writeFile(run.winDir() + QStringLiteral("/KVCOMM.INI"),
                          QStringLiteral("[Installation]\nDevice Database=%1\nLast Revision=3.0.0\n"
                                         "Code Revision=3.0.0.0\n")
                              .arg(devices)
                              .toUtf8());
        kvf::setDeviceDatabasePath(devices);
        kv::settings().strDeviceDatabasePath = devices;
    }

    // A hub with two routers: the first joined to the hub's AUI and console ports, the
    // second to its first twisted-pair port; saved and closed.
    QString savedDesign() {
        const QString path = run.path(QStringLiteral("designs/Floor 2.kds"));
        cDesignSheet *design = program->OpenDesignSheet(QString(), true);
        std::shared_ptr<cSheetWindow> top = design->TopSheet();
        cScreenObject *hub = top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-H824"), 5000, 2000);
        cScreenObject *router =
            top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-R200"), 1500, 2000);
        cScreenObject *other =
            top->AddNewDevice(QStringLiteral("CRV"), QStringLiteral("CRV-R200"), 5000, 5000);
        if (!hub || !router || !other) {
            ADD_FAILURE() << "the devices could not be made";
            return path;
        }
        // AnyPort: the hub's 24 twisted-pair ports, then AUI (24) and console (25); the
        // router's two AUI ports, two serial ports, then its console (4).
        EXPECT_TRUE(design->Connect(deviceOf(router)->AnyPort(0), deviceOf(hub)->AnyPort(24), 2, 0));
        EXPECT_TRUE(design->Connect(deviceOf(router)->AnyPort(4), deviceOf(hub)->AnyPort(25), 2, 0));
        EXPECT_TRUE(design->Connect(deviceOf(other)->AnyPort(0), deviceOf(hub)->AnyPort(0), 2, 0));
        EXPECT_TRUE(design->SaveWithName(path));
        EXPECT_TRUE(design->Unload());
        return path;
    }

    // A cumulative update file in which the hub has lost its console port: the installed
    // database with the hub's row changed and dated after it, and the other rows left out.
    QString updateWithoutHubConsole() {
        const QString update = run.path(QStringLiteral("Draftwell/update 1.kdm"));
        EXPECT_TRUE(QFile::copy(devices, update));
        QFile::setPermissions(update, QFile::ReadOwner | QFile::WriteOwner);
        dao::openConnection(update, false)->execute(QStringLiteral(R"SQL(
            UPDATE revisionData SET LastUpdated = LastUpdated + 10;
            DELETE FROM chassisObjects WHERE NOT (ManufacturerTag = 'CRV' AND PartNumber = 'CRV-H824');
            UPDATE chassisObjects SET
                EmbeddedLinks = 'Ports 1-24,24,10BASET,Ethernet,RJ-45;AUI,1,10BASE5,Ethernet,AUI;',
                Record_Date = (SELECT LastUpdated - 5 FROM revisionData);
        )SQL"));
        return update;
    }

    // What the user sees of the design: each device with its place, and each connection
    // with its ends and whether it is a whiteboard connection.
    static QStringList picture(cDesignSheet &design) {
        QStringList seen;
        for (const std::shared_ptr<cScreenObject> &item : design.TopSheet()->ScreenObjects)
            seen.append(QStringLiteral("%1 at %2,%3")
                            .arg(deviceOf(item.get())->deviceIdentifier())
                            .arg(item->CenterX())
                            .arg(item->CenterY()));
        for (const std::shared_ptr<DesignMedia> &media : design.MetaMedias) {
            const kvf::MediaPtr m = media->kfwMedia();
            const auto end = [](const kvf::PortPtr &port) {
                return port->isGrey() ? QStringLiteral("grey") : port->PortNumDisplayString(3);
            };
            seen.append(QStringLiteral("%1 %2 -- %3 %4%5")
                            .arg(m->Device1()->deviceIdentifier(), end(m->Connector1()),
                                 m->Device2()->deviceIdentifier(), end(m->Connector2()),
                                 m->MediaIsRealized() ? QString() : QStringLiteral(" whiteboard")));
        }
        return seen;
    }

    // Opens path as File > Open does; the messages it showed are in shown.
    cDesignSheet *openAsTheUserDoes(const QString &path) {
        answers = kv::ScriptedAnswers();
        cDesignSheet *design = form().OpenDesignSheet(path, false);
        shown.clear();
        for (const kv::Question &q : answers.asked())
            shown.append(q.prompt);
        return design;
    }

    int runDevmerge(const QStringList &arguments) {
        const QString folder = run.path(QStringLiteral("bin"));
        QDir().mkpath(folder);
        const QString program = folder + QStringLiteral("/devmerge");
        QFile::copy(kvtest::buildDir() + QStringLiteral("/bin/devmerge"), program);
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KV_LANG"), QStringLiteral("en"));
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        const QByteArray said = process.readAllStandardOutput() + process.readAllStandardError();
        EXPECT_EQ(process.exitCode(), 0)
            << said.toStdString()
            << kvtest::readFile(run.path(QStringLiteral("bin/update.txt"))).toStdString()
            << kvtest::readFile(run.winDir() + QStringLiteral("/KVDESIGN.LOG")).right(3000).toStdString();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    DesignDocumentFiles real;
    QString devices;
    QStringList shown;
};

} // namespace

TEST_F(DeviceDatabaseUpdateTest, APortTheUpdateTookAwayLeavesAWhiteboardConnectionAndAWorkorderLine) {
    const QString path = savedDesign();

    // Before the update every connection holds: the design opens unchanged.
    cDesignSheet *design = openAsTheUserDoes(path);
    ASSERT_NE(design, nullptr);
    const QStringList asSaved = picture(*design);
    EXPECT_EQ(asSaved.filter(QStringLiteral("whiteboard")), QStringList());
    EXPECT_FALSE(design->KVDesignSheet()->DirtySinceCheckpoint());
    EXPECT_EQ(design->KVDesignSheet()->NeedsUpgrade(), 0);
    EXPECT_EQ(shown, QStringList());
    EXPECT_TRUE(design->Unload());

    ASSERT_EQ(runDevmerge({QStringLiteral("-INSTUPD:") + updateWithoutHubConsole()}), 0);
    dao::Statement merged(
        dao::openConnection(devices, true),
        QStringLiteral("SELECT EmbeddedLinks FROM chassisObjects WHERE PartNumber = 'CRV-H824'"));
    ASSERT_TRUE(merged.step());
    ASSERT_EQ(merged.text(0),
              QStringLiteral("Ports 1-24,24,10BASET,Ethernet,RJ-45;AUI,1,10BASE5,Ethernet,AUI;"))
        << "devmerge did not merge the update";
    const QByteArray file = kvtest::readFile(path);

    design = openAsTheUserDoes(path);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(shown, QStringList{kv::GetResString(4017)});
    EXPECT_TRUE(design->KVDesignSheet()->DirtySinceCheckpoint()) << "the design counts as changed";
    EXPECT_TRUE(design->KVDesignSheet()->NeedsUpgrade() & kvf::upgradedToWhiteboard);
    const QStringList now = picture(*design);
    EXPECT_EQ(now.size(), asSaved.size());
    int whiteboard = 0;
    for (int i = 0; i < now.size(); ++i) {
        if (now[i] == asSaved[i])
            continue;
        ++whiteboard;
        // The router's console to the hub's, whose end is now on a grey port of the hub.
        EXPECT_TRUE(asSaved[i].endsWith(QLatin1String(" 26"))) << asSaved[i].toStdString();
        EXPECT_TRUE(now[i].endsWith(QLatin1String(" grey whiteboard"))) << now[i].toStdString();
    }
    EXPECT_EQ(whiteboard, 1) << now.join(u'\n').toStdString();

    const QList<kvf::KFWLog::Entry> lines =
        design->KFWLog->entries(QLatin1String(kvf::KFWLog::kDatabaseCorrections));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].text2.contains(QLatin1String("no longer in the device database")))
        << lines[0].text2.toStdString();
    EXPECT_EQ(design->KFWLog->ActiveWorkorder(), QString());
    EXPECT_EQ(kvtest::readFile(path), file) << "opening wrote the design";
    design->KVDesignSheet()->Checkpoint();
    EXPECT_TRUE(design->Unload());
}
