// DXFBackgroundBusTest.cpp - the background command drives the real DXF import server,
// started by activation on a bus of this test's own; the server's test hook leaves its
// viewer at once.
#include "design/canvas/BackgroundCommands.h"
#include "design/canvas/tests/BackgroundFixture.h"
#include "platform/automation/testbus/PrivateBus.h"
#include "platform/controls/Image.h"
#include "platform/framework/SheetRecords.h"
#include "testing/RunDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

using automation::test::PrivateBus;
using namespace kvcanvastest;

namespace {

// Initialising a namespace-scope constant makes the call run while the program's static objects
// are set up, ahead of the test bodies. The comma expression drops the call's result and yields
// true, so that there is a value to store.
const bool dxfBackgroundPrivateBus = (automation::test::usePrivateBusForAllTests(), true);
const QString kDXF = QStringLiteral("KVDXFImport.DXF");

// A square of 100 units with its diagonal, on layer "0" in red.
QByteArray squareDrawing() {
    // The list alternates a group code with its value, as DXF text does with one item per line. An
    // odd number of strings would shift every later pair. Code 62 with value 1 is the layer's red.
    QStringList pairs{"0", "SECTION", "2", "TABLES", "0",  "TABLE",   "2",  "LAYER",   "70", "1",
                      "0", "LAYER",   "2", "0",      "70", "0",       "62", "1",       "6",  "CONTINUOUS",
                      "0", "ENDTAB",  "0", "ENDSEC", "0",  "SECTION", "2",  "ENTITIES"};
    // Start x, start y, end x, end y. The first four run round the square from the origin back to
    // it, and the fifth is the diagonal from (0, 0) to (100, 100).
    const double lines[][4] = {
        {0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 100}, {0, 100, 0, 0}, {0, 0, 100, 100}};
    for (const auto &l : lines)
        pairs << QStringList{"0",  "LINE",
                             "8",  "0",
                             "10", QString::number(l[0]),
                             "20", QString::number(l[1]),
                             "11", QString::number(l[2]),
                             "21", QString::number(l[3])};
    pairs << QStringList{"0", "ENDSEC", "0", "EOF"};
    // join() puts line ends between the items but not after the last, so the one after EOF is
    // added by hand.
    return (pairs.join(u'\n') + u'\n').toLatin1();
}

class DXFBackgroundBusTest : public BackgroundTest {
protected:
    void SetUp() override {
        BackgroundTest::SetUp();
        // The server is a process of its own, and temporaryBitmaps() looks in this run's folder,
        // so the server has to be told of it before the command starts it.
        PrivateBus::passEnvironmentToActivatedServers(); // this test's temporary folder
        drawing = run.path(QStringLiteral("drawings/square.DXF"));
        // The local file object closes at the end of SetUp, so the drawing is completely on disk
        // before a test hands its path to the server.
        QFile f(drawing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(squareDrawing());
    }
    void TearDown() override {
        // A viewer started by hand does not end with the test. It is killed and waited for, so
        // that the next test does not meet it on the bus.
        if (userViewer.state() != QProcess::NotRunning) {
            userViewer.kill();
            userViewer.waitForFinished();
        }
        // The bus is shared by the tests of this program, and one of them sets a platform that
        // does not exist. Without this the servers activated later would fail to start too.
        PrivateBus::setActivationEnvironment(
            {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}});
        BackgroundTest::TearDown();
    }

    QStringList temporaryBitmaps() const {
        return QDir(run.tempDir()).entryList({QStringLiteral("~KV*")}, QDir::Files);
    }

    // Runs the command with the drawing chosen, and whether every window was disabled
    // at some moment while it ran.
    bool chooseDrawing() {
        // The timer can fire only while the command runs an event loop, so a true result also
        // shows that the call waited in one. The flag is declared before the timer and therefore
        // outlives the lambda that refers to it.
        bool sawDisabled = false;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] { sawDisabled |= !form->formWindow()->isEnabled(); });
        watch.start();
        files.next = drawing;
        form->CallCommand(QStringLiteral("miScreenBackgroundChoice_Click"), 1);
        return sawDisabled;
    }

    // The viewer as the user starts it, in an installation with a device database: it
    // serves the callers that come while it is open.
    void startViewerByHand() {
        QFile config(run.winDir() + QStringLiteral("/KVCOMM.INI"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[Installation]\nDevice Database=" + kvtest::sampleDeviceDatabase().toUtf8() + '\n');
        config.close();
        // The activation environment reaches servers that the bus starts. This process is started
        // directly, so it gets the offscreen platform through its own environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        userViewer.setProcessEnvironment(env);
        userViewer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        userViewer.start(kvtest::buildDir() + QStringLiteral("/bin/KVDXF"), {});
        // start() returns before the viewer has claimed its name. Going on at once could let the
        // command activate a second server, and the process id confirms that the owner is the
        // viewer started here.
        ASSERT_TRUE(automation::test::waitUntilNameOwned(kDXF));
        EXPECT_EQ(PrivateBus::ownerPid(kDXF), userViewer.processId());
    }

    QString drawing;
    QProcess userViewer;
};

} // namespace

TEST_F(DXFBackgroundBusTest, TheServersBitmapBecomesTheBackgroundAndIsDeleted) {
    PrivateBus::setActivationEnvironment({{QStringLiteral("KVDXF_TEST_LEAVE"), QStringLiteral("return")}});
    // Taken beforehand and compared afterwards, so bitmaps that were already in the folder do not
    // matter.
    const QStringList before = temporaryBitmaps();
    EXPECT_TRUE(chooseDrawing()) << "the windows are disabled while the viewer is open";
    EXPECT_TRUE(form->formWindow()->isEnabled());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(form->booBackgroundLoaded);
    EXPECT_EQ(form->imgHidden->Picture().size(), QSize(640, 480));
    // The sheet keeps the background in two places, a property that says it is present and the
    // stored file itself, and both must be set.
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("SheetBitmapPresent")), QStringLiteral("True"));
    EXPECT_TRUE(top->KFWDevice->hasStoredFile(QStringLiteral("SheetBackBitmap")));
    EXPECT_EQ(temporaryBitmaps(), before) << "the server's bitmap is gone once stored";
}

TEST_F(DXFBackgroundBusTest, ACancelledViewerOnlySaysSo) {
    PrivateBus::setActivationEnvironment({{QStringLiteral("KVDXF_TEST_LEAVE"), QStringLiteral("cancel")}});
    chooseDrawing();
    EXPECT_FALSE(form->booBackgroundLoaded);
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: DXF import cancelled."));
}

TEST_F(DXFBackgroundBusTest, AServerThatCannotStartIsReportedAndTheWindowsStayEnabled) {
    // The server cannot open any window system, and ends before it reaches the bus.
    PrivateBus::setActivationEnvironment(
        {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplatform")}});
    // The answer is queued before the command, because the message appears while the command is
    // still running.
    answers.then(kv::UserAnswer::click(0));
    chooseDrawing();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("Unable to load specified file. Error 429")))
        << answers.last().prompt.toStdString();
    EXPECT_TRUE(form->formWindow()->isEnabled());
    EXPECT_FALSE(form->booBackgroundLoaded);
}

TEST_F(DXFBackgroundBusTest, AViewerTheUserOpenedIsReportedWithItsReasonAndTheBackgroundStays) {
    // A first background gives the failed import something to lose. Its 800 by 600 differs from
    // the 640 by 480 of the server's bitmap, so the size checked at the end tells which picture is
    // there.
    files.next = picture(QStringLiteral("before.png"), 800, 600);
    form->CallCommand(QStringLiteral("miScreenBackgroundChoice_Click"), 1);
    ASSERT_TRUE(form->booBackgroundLoaded);
    ASSERT_NO_FATAL_FAILURE(startViewerByHand());

    // Counted after the first background was loaded, so that only messages of the failed import
    // would change the number.
    const qsizetype statusMessages = shell.callsTo(QStringLiteral("ShowStatusMessage")).size();
    answers.then(kv::UserAnswer::click(0));
    chooseDrawing();
    EXPECT_EQ(answers.asked().size(), 1);
    if (!answers.asked().empty())
        EXPECT_EQ(answers.last().prompt, QStringLiteral("Unable to load specified file. Error 440: The DXF "
                                                        "viewer is already open for another caller."));
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).size(), statusMessages)
        << "nobody cancelled";
    EXPECT_TRUE(form->formWindow()->isEnabled());
    EXPECT_TRUE(form->booBackgroundLoaded);
    EXPECT_EQ(form->imgHidden->Picture().size(), QSize(800, 600));
    EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("SheetBitmapPresent")), QStringLiteral("True"));
}
