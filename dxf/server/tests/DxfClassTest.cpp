// The class DXF in the server's own process: the protocol a caller follows, the ways
// out of the viewer, the bitmaps handed over, and the calls the class refuses.
#include "dxf/server/DXF.h"
#include "dxf/server/modKVDXFImport.h"
#include "dxf/server/tests/ServerTestSupport.h"
#include "dxf/viewer/ColorDepth.h"
#include "dxf/viewer/frmImport.h"
#include "platform/common/Log.h"
#include "testing/RunDir.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kvdxf;
using namespace kvdxf::test;

namespace {

// An answer of ShowDialog as the automation layer hands it over.
struct Answer {
    // Stays false as long as the viewer is open, so a test can tell a pending call from a finished
    // one.
    bool answered = false;
    int error = 0;
    // Both functions write through this pointer, so the Answer must stay in place until the call
    // is answered. A test that shows the viewer therefore leaves it, or ends the object that
    // showed it, before its Answer goes out of scope; TearDown would be too late.
    automation::DeferredReply reply() {
        return automation::DeferredReply([this](const QVariant &) { answered = true; },
                                         [this](const vb::VbError &e) { error = e.number(); });
    }
};

// Searches the whole child tree by object name. A name that is not found gives nullptr, and the
// callers use the result without checking, so renaming an action in the viewer means renaming it
// here too.
QAction *item(frmImport *viewer, const char *name) {
    return viewer->findChild<QAction *>(QString::fromLatin1(name));
}

// A snapshot to compare before and after a read. QDir sorts by name by default, so two lists of
// the same files compare equal. The folder is the one shared by the whole machine user, so another
// process making such files in between would upset the comparison.
QStringList temporaryFiles() {
    return QDir::temp().entryList({QStringLiteral("~KV*.tmp")}, QDir::Files);
}

// Reads the whole log, so a check that no box was logged covers everything the file holds at that
// moment. A log that cannot be opened counts as empty text.
QString logText() {
    QFile log(kvcomm::KVLogFilePath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll());
}

// QImage compares the pixel format as well as the pixels. A bitmap read from disk may come back in
// another format than the viewer's image, so both sides are brought to RGB32 before they are
// compared.
QImage shown(const QString &path) {
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The order of the members matters: drawing is written into dir, and dxf works on server. Members
// are destroyed in reverse, so dxf goes first, while the server it reports its end to still
// exists.
class DxfClass : public ::testing::Test {
protected:
    void SetUp() override {
        // Message boxes go to the log; the viewer is left by the test itself.
        qputenv(modKVDXFImport::kTestLeaveVariable, "stay");
    }
    void TearDown() override {
        // Leaving the viewer under automation only hides it, so it has to be unloaded here. No
        // event loop runs between tests, hence deferred deletions are delivered by hand before the
        // check that the window is gone.
        server.unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(server.anyWindowLoaded());
        qunsetenv(modKVDXFImport::kTestLeaveVariable);
    }

    // ShowDialog for `file`; the viewer it shows.
    frmImport *show(DXF &dxf, const QString &file, Answer &answer) {
        // The name goes in first because ShowDialog takes the file from it. The call comes back
        // while the viewer is still open, which lets the test act on the window; the answer
        // follows when the viewer is left.
        dxf.strDXFFileName(file);
        dxf.ShowDialog(answer.reply());
        return server.viewerWindow();
    }

    kvtest::RunDir dir;
    QString drawing = writeDrawing(dir.path(QStringLiteral("square.dxf")));
    ImportServer server{true}; // started by automation
    std::shared_ptr<DXF> dxf = std::make_shared<DXF>(server);
};

} // namespace

TEST_F(DxfClass, ExitAndReturnToCallerHandsOverThePictureAsANewBitmapOnEveryRead) {
    Answer answer;
    frmImport *viewer = show(*dxf, drawing, answer);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(viewer->booPictureLoaded());
    EXPECT_TRUE(item(viewer, "mnuFileExit0")->isVisible());
    EXPECT_TRUE(item(viewer, "mnuFileExit1")->isVisible());
    EXPECT_FALSE(item(viewer, "mnuFileExit2")->isVisible());
    EXPECT_FALSE(answer.answered) << "the call returns when the viewer is left";

    item(viewer, "mnuFileExit0")->trigger();
    EXPECT_TRUE(answer.answered);
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(server.viewerWindow(), viewer) << "hidden, not unloaded";

    // Each read writes a file of its own, so a caller may change or delete one without touching
    // the next.
    const QString first = dxf->strBmpFileName();
    const QString second = dxf->strBmpFileName();
    EXPECT_NE(first, second);
    for (const QString &path : {first, second}) {
        SCOPED_TRACE(qPrintable(path));
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("~KV")));
        EXPECT_TRUE(path.endsWith(QStringLiteral(".tmp")));
        // The .tmp ending says nothing about the format, so the reader has to recognise the bitmap
        // by its content.
        EXPECT_EQ(QImageReader(path).format(), "bmp");
        EXPECT_EQ(shown(path), viewer->viewer().picture().image().convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(DxfClass, TheColourDepthShownIsTheDepthHandedOver) {
    Answer answer;
    frmImport *viewer = show(*dxf, drawing, answer);
    viewer->viewer().mnuOptionReduceChoice_Click(reduceMono);
    item(viewer, "mnuFileExit0")->trigger();
    const QImage mono = shown(dxf->strBmpFileName());
    EXPECT_LE(distinctColors(mono), 2);
    // The expected picture is reduced from the viewer's own image, which keeps its full colours:
    // the chosen depth is applied to what is handed over, not to the drawing held by the viewer.
    EXPECT_EQ(
        mono,
        ReduceColors(viewer->viewer().picture().image(), reduceMono).convertToFormat(QImage::Format_RGB32));

    // The viewer is already hidden here, yet the new choice counts: the bitmap is made at the time
    // of the read, not when the viewer was left.
    viewer->viewer().mnuOptionReduceChoice_Click(reduceDefault);
    EXPECT_EQ(shown(dxf->strBmpFileName()),
              viewer->viewer().picture().image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(DxfClass, TheWaysOutOfTheViewer) {
    struct Case {
        // The order of the rows matters: close comes after cancel, so the last pass also proves
        // that showing the viewer again clears the cancel mark of the pass before.
        const char *way;
        bool bitmap;
    } cases[] = {{"return", true}, {"cancel", false}, {"close", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.way);
        Answer answer;
        frmImport *viewer = show(*dxf, drawing, answer);
        const QString way = QString::fromLatin1(c.way);
        if (way == QLatin1String("return"))
            item(viewer, "mnuFileExit0")->trigger();
        else if (way == QLatin1String("cancel"))
            item(viewer, "mnuFileExit1")->trigger();
        else
            viewer->close();
        EXPECT_TRUE(answer.answered);
        EXPECT_EQ(server.viewerWindow(), viewer) << "under automation every way out only hides";
        EXPECT_EQ(viewer->booImportCancel(), !c.bitmap);
        const QStringList before = temporaryFiles();
        EXPECT_EQ(dxf->strBmpFileName().isEmpty(), !c.bitmap);
        if (!c.bitmap) {
            EXPECT_EQ(temporaryFiles(), before) << "no file for a cancelled import";
        }
    }
}

TEST_F(DxfClass, WithoutAFileNameNothingIsShownAndNoWindowIsLoadedByTheBitmapRead) {
    Answer answer;
    dxf->ShowDialog(answer.reply());
    EXPECT_TRUE(answer.answered);
    // A name set to nothing has to behave like a name never set, which the first call covered.
    // Both calls are answered at once, since there is no viewer to wait for.
    dxf->strDXFFileName(QString());
    Answer again;
    dxf->ShowDialog(again.reply());
    EXPECT_TRUE(again.answered);
    EXPECT_FALSE(server.anyWindowLoaded());
    EXPECT_EQ(dxf->strBmpFileName(), QString());
    EXPECT_FALSE(server.anyWindowLoaded()) << "a property read opens no window";
    EXPECT_FALSE(logText().contains(QStringLiteral("message box"))) << "and shows no message";
}

TEST_F(DxfClass, ASecondShowDialogWhileTheViewerIsOpenIsRefused) {
    Answer answer;
    frmImport *viewer = show(*dxf, drawing, answer);
    auto other = std::make_shared<DXF>(server);
    other->strDXFFileName(drawing);
    Answer refused;
    EXPECT_EQ(errorOf([&] { other->ShowDialog(refused.reply()); }), vb::Err::Automation);
    // The object that opened the viewer is refused as well; the rule is one open dialog per
    // server, not one per caller.
    EXPECT_EQ(errorOf([&] { dxf->ShowDialog(refused.reply()); }), vb::Err::Automation);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(answer.answered);
    // Releasing the other caller's object leaves the open viewer alone.
    other->Class_Terminate();
    EXPECT_EQ(server.viewerWindow(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    // Releasing the object whose dialog is open unloads the viewer and answers the call.
    dxf->Class_Terminate();
    EXPECT_TRUE(answer.answered);
    EXPECT_FALSE(server.anyWindowLoaded());
}

TEST_F(DxfClass, AShowDialogThatArrivesWhileTheViewerReadsItsFileIsRefused) {
    // The reader lets events in while it reads: another caller's call can arrive then.
    auto other = std::make_shared<DXF>(server);
    other->strDXFFileName(drawing);
    Answer refused;
    int error = -1;
    // Queued before the viewer is shown, so it runs inside show, as soon as the reader processes
    // events. If the reader let no events in, error would still be -1 and the assertion below
    // would stop the test.
    QTimer::singleShot(0, [&] { error = errorOf([&] { other->ShowDialog(refused.reply()); }); });
    Answer answer;
    frmImport *viewer = show(*dxf, drawing, answer);
    ASSERT_EQ(error, vb::Err::Automation) << "the call arrived while the file was read, and was refused";
    int viewers = 0;
    // A refused call must not have loaded a second window on its way, which viewerWindow alone
    // would not reveal.
    for (QWidget *window : QApplication::topLevelWidgets())
        viewers += dynamic_cast<frmImport *>(window) != nullptr;
    EXPECT_EQ(viewers, 1);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(answer.answered);
    item(viewer, "mnuFileExit0")->trigger();
    EXPECT_TRUE(answer.answered) << "the first caller keeps its answer";
    EXPECT_FALSE(dxf->strBmpFileName().isEmpty());
}

TEST_F(DxfClass, ASecondShowDialogAfterLeavingShowsTheDrawingAlreadyLoaded) {
    Answer answer;
    frmImport *viewer = show(*dxf, drawing, answer);
    item(viewer, "mnuFileExit0")->trigger();
    const QString other = writeDrawing(dir.path(QStringLiteral("other.dxf")));
    Answer again;
    // The hidden viewer is reused without loading again, so the new name other.dxf has no effect
    // and square.dxf stays on show.
    EXPECT_EQ(show(*dxf, other, again), viewer);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->viewer().CurrentDXFFile, drawing) << "the name is read when the viewer loads";
    item(viewer, "mnuFileExit0")->trigger();
    EXPECT_TRUE(again.answered);
}

TEST_F(DxfClass, AFileThatCannotBeReadIsTheCallersErrorNamingTheFile) {
    const QString folder = dir.path(QStringLiteral("folder.dxf"));
    // A folder with a drawing's name exists but cannot be read as a file. That separates the two
    // errors: nothing at the path gives FileNotFound, something unreadable gives PathFileAccess.
    QDir().mkpath(folder);
    struct Case {
        QString path;
        int error;
    } cases[] = {{dir.path(QStringLiteral("missing.dxf")), vb::Err::FileNotFound},
                 {folder, vb::Err::PathFileAccess}};
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        Answer answer;
        dxf->strDXFFileName(c.path);
        QString description;
        // The error leaves ShowDialog itself rather than going through the Answer, and no window
        // stays loaded, so the second case again starts with a fresh load.
        EXPECT_EQ(errorOf([&] { dxf->ShowDialog(answer.reply()); }, &description), c.error);
        EXPECT_TRUE(description.contains(c.path)) << qPrintable(description);
        EXPECT_FALSE(server.anyWindowLoaded()) << "nothing is shown";
        EXPECT_EQ(dxf->strBmpFileName(), QString());
    }
    EXPECT_FALSE(logText().contains(QStringLiteral("message box"))) << "no box waits for a person";
}

TEST_F(DxfClass, AFileThatIsNoDrawingIsReportedInTheViewerAndGivesNoBitmap) {
    const QString letter =
        writeFile(dir.path(QStringLiteral("letter.dxf")), "Dear planner,\nthis is no drawing.\n");
    Answer answer;
    frmImport *viewer = show(*dxf, letter, answer);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible()) << "the viewer is shown, empty";
    EXPECT_FALSE(viewer->booPictureLoaded());
    // Even the way out that normally hands over a picture gives an empty name when none was
    // loaded. Unlike a missing file, unreadable content is no error for the caller.
    item(viewer, "mnuFileExit0")->trigger();
    EXPECT_EQ(dxf->strBmpFileName(), QString());
    EXPECT_TRUE(logText().contains(QStringLiteral("message box: ")));
}

TEST_F(DxfClass, TheUsersOwnViewerIsNeitherClosedNorHandedToACaller) {
    // The user started the program and opened a drawing by hand.
    ImportServer byUser{false};
    auto caller = std::make_shared<DXF>(byUser);
    frmImport *viewer = byUser.loadViewer();
    viewer->show();
    viewer->viewer().CurrentDXFFile = drawing;
    viewer->FileOpen(false);
    ASSERT_TRUE(viewer->booPictureLoaded());
    const QStringList before = temporaryFiles();
    // A caller that never called ShowDialog gets no picture of it, and releasing its
    // object leaves the window alone.
    EXPECT_EQ(caller->strBmpFileName(), QString());
    EXPECT_EQ(temporaryFiles(), before);
    caller->Class_Terminate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(byUser.viewerWindow(), viewer);
    EXPECT_TRUE(viewer->isVisible());
    // The fixture's TearDown knows only its own server, so this second one has to be emptied here.
    byUser.unloadAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(DxfClass, OnlyTheCallerThatShowedTheViewerGetsItsPictureOrUnloadsIt) {
    Answer answer;
    frmImport *viewer = show(*dxf, drawing, answer);
    item(viewer, "mnuFileExit0")->trigger();
    auto other = std::make_shared<DXF>(server);
    EXPECT_EQ(other->strBmpFileName(), QString());
    other->Class_Terminate();
    // A deletion that had merely been scheduled would go unnoticed, so it is carried out before
    // the window is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(server.viewerWindow(), viewer) << "another caller's release leaves it loaded";
    EXPECT_FALSE(dxf->strBmpFileName().isEmpty());
    dxf->Class_Terminate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(server.anyWindowLoaded());
}

TEST_F(DxfClass, AnObjectThatEndsWithoutClassTerminateLeavesTheViewerToNobody) {
    Answer answer;
    frmImport *viewer = show(*dxf, drawing, answer);
    item(viewer, "mnuFileExit0")->trigger();
    // Drops the last reference without Class_Terminate. The server keeps its caller as a plain
    // pointer, so it must be cleared now; otherwise a later object created at the same address
    // would pass for the caller and get the picture.
    dxf.reset();
    EXPECT_EQ(server.viewerCaller(), nullptr);
    auto later = std::make_shared<DXF>(server);
    EXPECT_EQ(later->strBmpFileName(), QString()) << "the drawing was another caller's";
}

TEST_F(DxfClass, AnUnwritableTemporaryFolderIsAnErrorOfTheBitmapRead) {
    Answer answer;
    frmImport *viewer = show(*dxf, drawing, answer);
    item(viewer, "mnuFileExit0")->trigger();
    const QString notAFolder = writeFile(dir.path(QStringLiteral("not-a-folder")), "x");
    const QByteArray temporaryFolder = qgetenv("TMPDIR");
    // No file can be created below a path that is itself a file, so making the bitmap fails. The
    // next check is an EXPECT, which carries on after a failure, so TMPDIR is put back either way.
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    EXPECT_EQ(errorOf([&] { dxf->strBmpFileName(); }), vb::Err::PathFileAccess);
    qputenv("TMPDIR", temporaryFolder);
    EXPECT_FALSE(dxf->strBmpFileName().isEmpty()) << "the next read works again";
}
