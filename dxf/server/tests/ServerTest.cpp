// A client process drives KVDXF, started by D-Bus activation on the test's own bus: the
// viewer is left by the server's test hook, and the client reads the bitmap back.
#include "dxf/server/tests/ServerTestSupport.h"
#include "platform/automation/Object.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <gtest/gtest.h>

using automation::CreateObject;
using automation::Object;
using automation::test::PrivateBus;
using automation::test::waitUntilNameGone;
using namespace kvdxf::test;

namespace {

// Serves both as the class name given to CreateObject and as the bus name whose disappearance
// shows that the server has ended.
const QString kDXF = QStringLiteral("KVDXFImport.DXF");

class DxfServer : public ::testing::Test {
protected:
    // How the server's test hook leaves the viewer ("return", "cancel", "close", "stay").
    // `temporaryFolder` replaces the servers' TMPDIR when given.
    void leaveViewerBy(const QString &how, const QString &temporaryFolder = {}) {
        // Only a server started afterwards sees these values; one already running keeps its own.
        // Call this before CreateObject, and only once the previous server is gone. Without a
        // folder the test's own TMPDIR is passed on, which also undoes an earlier replacement.
        PrivateBus::setActivationEnvironment(
            {{QStringLiteral("KVDXF_TEST_LEAVE"), how},
             {QStringLiteral("TMPDIR"),
              temporaryFolder.isEmpty() ? qEnvironmentVariable("TMPDIR") : temporaryFolder}});
    }
    void TearDown() override {
        // The Objects of the test body are gone by now, so nothing should keep the server alive.
        // Waiting also keeps the next test from reaching this server, which still has the old
        // environment.
        EXPECT_TRUE(waitUntilNameGone(kDXF)) << "the server ends with its last object and window";
    }
    QString drawing = writeDrawing(QDir::temp().filePath(QStringLiteral("square.dxf")));
};

// Looks in the client's temporary folder, which is the server's too unless leaveViewerBy was given
// another.
QStringList temporaryBitmaps() {
    return QDir::temp().entryList({QStringLiteral("~KV*.tmp")}, QDir::Files);
}

} // namespace

TEST_F(DxfServer, ExitAndReturnToCallerHandsOverABitmapOfTheDrawing) {
    leaveViewerBy(QStringLiteral("return"));
    Object dxf = CreateObject(kDXF);
    // Makes sure that the object lives in another process, so that the calls below really cross
    // the bus.
    EXPECT_NE(PrivateBus::ownerPid(kDXF), QCoreApplication::applicationPid());
    dxf.let(QStringLiteral("strDXFFileName"), drawing);
    dxf.let(QStringLiteral("CallerName"), QStringLiteral("Draftwell"));
    bool clientLoopRan = false;
    // The timer can fire only if callModal runs the client's event loop while it waits; a plainly
    // blocking call would leave the flag false.
    QTimer::singleShot(0, [&] { clientLoopRan = true; });
    dxf.callModal(QStringLiteral("ShowDialog"));
    EXPECT_TRUE(clientLoopRan) << "the client's own events run while the viewer is open";

    // Written in capitals on purpose: member names are matched without regard to case.
    const QString path = dxf.get(QStringLiteral("STRBMPFILENAME")).toString();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("~KV")));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage picture = reader.read();
    ASSERT_FALSE(picture.isNull()) << qPrintable(reader.errorString());
    EXPECT_EQ(picture.size(), QSize(640, 480));
    EXPECT_GT(countColor(picture, QColor(255, 0, 0)), 100) << "the red square of the drawing";
    EXPECT_EQ(dxf.get(QStringLiteral("CallerName")).toString(), QStringLiteral("Draftwell"));
    dxf.release();
    EXPECT_TRUE(QFileInfo::exists(path)) << "the bitmap stays for the caller";
}

TEST_F(DxfServer, CancelImportAndTheCloseBox) {
    struct Case {
        const char *how;
        bool bitmap;
    } cases[] = {{"cancel", false}, {"close", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        leaveViewerBy(QString::fromLatin1(c.how));
        const QStringList before = temporaryBitmaps();
        Object dxf = CreateObject(kDXF);
        dxf.let(QStringLiteral("strDXFFileName"), drawing);
        dxf.callModal(QStringLiteral("ShowDialog"));
        const QString path = dxf.get(QStringLiteral("strBmpFileName")).toString();
        EXPECT_EQ(path.isEmpty(), !c.bitmap);
        if (!c.bitmap) {
            EXPECT_EQ(temporaryBitmaps(), before) << "no file is made for a cancelled import";
        }
        dxf.release();
        // The next pass needs a new server, because the way of leaving is handed over in the
        // environment at its start.
        EXPECT_TRUE(waitUntilNameGone(kDXF));
    }
}

TEST_F(DxfServer, WithoutAFileNameShowDialogReturnsAtOnceAndNoBitmapIsMade) {
    // With this setting nobody would leave a viewer, so the mere return of the two ShowDialog
    // calls below shows that none was opened.
    leaveViewerBy(QStringLiteral("stay"));
    Object dxf = CreateObject(kDXF);
    dxf.callModal(QStringLiteral("ShowDialog"));
    dxf.let(QStringLiteral("strDXFFileName"), QString());
    dxf.callModal(QStringLiteral("ShowDialog"));
    EXPECT_EQ(dxf.get(QStringLiteral("strBmpFileName")).toString(), QString());
    // No window was opened: releasing the object ends the server (checked on tear-down).
}

TEST_F(DxfServer, ASecondCallerIsRefusedWhileTheViewerIsOpenAndALeavingCallerReleasesItsObject) {
    leaveViewerBy(QStringLiteral("stay"));
    {
        // The first caller speaks the protocol itself, so that nothing of it outlives its
        // connection: it leaves the bus without releasing its object.
        QDBusConnection first =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("first"));
        auto call = [&](const QString &bus, const QString &path, const QString &interface,
                        const QString &member, const QVariantList &arguments) {
            QDBusMessage message = QDBusMessage::createMethodCall(bus, path, interface, member);
            message.setArguments(arguments);
            return message;
        };
        const QDBusMessage created =
            first.call(call(kDXF, QStringLiteral("/"), QStringLiteral("org.kavolent.Automation.Factory"),
                            QStringLiteral("CreateObject"), {kDXF}));
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << qPrintable(created.errorMessage());
        // The reply carries the unique bus name of the process that made the object. Later calls
        // go straight to that process and cannot start another server.
        const QString server = created.service();
        const QString path = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString object = QStringLiteral("org.kavolent.Automation.Object");
        // Invoke(member, kind, av arguments): kind 1 call, 2 get, 4 let.
        auto invoke = [&](const QString &member, int kind, const QVariantList &arguments) {
            // The member's own arguments travel as one list inside the message. Setting the file
            // name, for example, sends three values: the name strDXFFileName, the kind 4 and a
            // list holding only the drawing's path.
            return call(server, path, object, QStringLiteral("Invoke"), {member, kind, QVariant(arguments)});
        };
        const QDBusMessage let = first.call(invoke(QStringLiteral("strDXFFileName"), 4, {drawing}));
        ASSERT_EQ(let.type(), QDBusMessage::ReplyMessage) << qPrintable(let.errorMessage());
        // Its answer never comes while the viewer stays open.
        first.asyncCall(invoke(QStringLiteral("ShowDialog"), 1, {}), -1);
        // The server answers one caller's calls in order: once this one is answered the
        // viewer is open.
        ASSERT_EQ(first.call(invoke(QStringLiteral("CallerName"), 2, {})).type(), QDBusMessage::ReplyMessage);

        // Served by the same process as the first object, so it meets the viewer that is already
        // open. The refusal reaches the client as an error with the number raised in the server.
        Object second = CreateObject(kDXF);
        second.let(QStringLiteral("strDXFFileName"), drawing);
        EXPECT_EQ(errorOf([&] { second.callModal(QStringLiteral("ShowDialog")); }), vb::Err::Automation);
        const qint64 pid = PrivateBus::ownerPid(kDXF);

        // The first caller leaves the bus: its object ends and unloads the viewer, and
        // the server serves the second caller on.
        first = QDBusConnection(QString());
        // A connection closes only when no QDBusConnection refers to it any more, which is why the
        // variable was pointed elsewhere first. Otherwise the first caller would stay on the bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("first"));
        EXPECT_TRUE(
            waitFor([&] { return second.get(QStringLiteral("strBmpFileName")).toString().isEmpty(); }));
        // The same process id as before shows that the server lived through the first caller's
        // departure and was not started anew.
        EXPECT_EQ(PrivateBus::ownerPid(kDXF), pid);
        // With this the last object is gone. If the first caller's viewer were still loaded, the
        // server would go on running and the wait on tear-down would fail.
        second.release();
    }
}

TEST_F(DxfServer, AMissingFileIsAnErrorOfTheShowDialogCall) {
    leaveViewerBy(QStringLiteral("return"));
    Object dxf = CreateObject(kDXF);
    const QString missing = QDir::temp().filePath(QStringLiteral("no such drawing.dxf"));
    dxf.let(QStringLiteral("strDXFFileName"), missing);
    QString description;
    EXPECT_EQ(errorOf([&] { dxf.callModal(QStringLiteral("ShowDialog")); }, &description),
              vb::Err::FileNotFound);
    EXPECT_TRUE(description.contains(missing)) << qPrintable(description);
    // The failed call leaves the object usable: it still answers, with an empty name since no
    // viewer was shown.
    EXPECT_EQ(dxf.get(QStringLiteral("strBmpFileName")).toString(), QString());
    dxf.release();
}

TEST_F(DxfServer, AnUnwritableTemporaryFolderIsAnErrorOfTheBitmapCall) {
    // A file where the temporary folder should be.
    const QString notAFolder = writeFile(QDir::temp().filePath(QStringLiteral("not-a-folder")), "x");
    // Only the server gets the unusable folder. The client keeps its own, and the drawing is given
    // by its full path, so loading it still works and the failure comes no earlier than the bitmap
    // read.
    leaveViewerBy(QStringLiteral("return"), notAFolder);
    Object dxf = CreateObject(kDXF);
    dxf.let(QStringLiteral("strDXFFileName"), drawing);
    dxf.callModal(QStringLiteral("ShowDialog"));
    EXPECT_EQ(errorOf([&] { dxf.get(QStringLiteral("strBmpFileName")); }), vb::Err::PathFileAccess);
    EXPECT_EQ(dxf.get(QStringLiteral("CallerName")).toString(), QString()) << "the server carries on";
    dxf.release();
    // The environment may be set back only after this server has ended. The call below then gives
    // the normal temporary folder to the servers started by later tests.
    EXPECT_TRUE(waitUntilNameGone(kDXF));
    leaveViewerBy(QStringLiteral("stay"));
}
