// ImportViewerTest.cpp - opening and first drawing a file, the zoom commands and the
// zoom box, the background colour, copy, properties and help, and the refusal of
// commands while a file is read, driven without a screen.
#include "dxf/viewer/ImportViewer.h"
#include "dxf/viewer/tests/ViewerTestSupport.h"
#include "foundation/Program.h"
#include "testing/RunDir.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

namespace kvdxf::test {

// Pixels per unit of the square drawing (100 by 100) on the 640 by 480 picture.
constexpr float kScale = 4.79f;

// Drives a viewer without a screen: ui answers the dialogs and records what the window was told,
// feedback collects messages and traces, and the files go into the run folder. The viewer is built
// from ui and feedback, so it must remain declared after them.
class ImportViewerTest : public ::testing::Test {
protected:
    void SetUp() override { kv::setApplicationTitle(QStringLiteral("DXF")); }

    // Writes a drawing and returns its path. A test that needs two files at once must name one of
    // them, since the default name would overwrite the first.
    QString file(const QByteArray &content, const QString &name = "plan.dxf") {
        return writeFile(runDir.path(name), content);
    }
    // Opens a file through the open dialog, as the Open command does.
    void open(const QString &path) {
        // The path is the answer the open dialog will give, so it is set before the command runs;
        // an empty string means the dialog was cancelled.
        ui.fileToChoose = path;
        viewer.FileOpen(true);
    }
    // Compares in drawing units, where y grows upwards: Top is the larger value, as in 0, 100,
    // 133.4, 0 for the fitted square.
    void expectWindow(const WorldWindow &w, float left, float top, float right, float bottom) {
        EXPECT_NEAR(w.Left, left, 1e-3);
        EXPECT_NEAR(w.Top, top, 1e-3);
        EXPECT_NEAR(w.Right, right, 1e-3);
        EXPECT_NEAR(w.Bottom, bottom, 1e-3);
    }
    // Pixels of the picture that are not the background.
    int drawnPixels() {
        // Each pixel is compared with the current background colour, so 0 means an empty picture
        // whatever that colour is.
        const QImage &image = viewer.picture().image();
        const QRgb back = viewer.picture().backColor().rgb();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) != back;
        return count;
    }

    kvtest::RunDir runDir;
    RecordingUi ui;
    RecordingViewerFeedback feedback;
    ImportViewer viewer{ui, feedback, feedback};
};

TEST_F(ImportViewerTest, OpenedFileIsDrawnFittedToThePicture) {
    const QString path = file(squareDrawing());
    open(path);
    EXPECT_TRUE(viewer.booPictureLoaded);
    EXPECT_EQ(viewer.CurrentDXFFile, path);
    EXPECT_EQ(ui.caption, "DXF [" + path + "]");
    EXPECT_TRUE(ui.zoomButtons);
    EXPECT_TRUE(feedback.shown.isEmpty());
    EXPECT_FALSE(feedback.busyPointer);
    // The entries of the recorded dialog are indexed below, so the test stops here if none was
    // opened.
    ASSERT_EQ(ui.dialogs.size(), 1);
    EXPECT_EQ(ui.dialogs[0][1], "#1021");
    EXPECT_EQ(ui.dialogs[0][2], "#1022 (*.DXF *.dxf);;(*.*) (*)");
    // The square's 100 units take the picture's 479 rows from the first to the last.
    expectWindow(viewer.renderer().ViewWindow, 0, 100, 639 / kScale, 0);
    EXPECT_FLOAT_EQ(viewer.renderer().ViewScale, kScale);
    // Drawn in the layer's red (colour 1).
    EXPECT_EQ(viewer.picture().image().pixelColor(240, 239), QColor(255, 0, 0));
    // Pixel (240, 239) above lies at about (50.1, 50.1) in the drawing, the middle of the square;
    // this count adds that much more than a single line through that point was drawn.
    EXPECT_GT(drawnPixels(), 1000);
}

TEST_F(ImportViewerTest, CancelledDialogKeepsTheTablesAndShowsNothing) {
    open(file(squareDrawing()));
    // Cancelling clears the picture, the caption and the loaded flag but leaves the tables of the
    // previous drawing, so their entity count must not move.
    const int before = viewer.tables().NumEntities();
    open(QString());
    EXPECT_FALSE(viewer.booPictureLoaded);
    EXPECT_EQ(ui.caption, "DXF");
    EXPECT_TRUE(feedback.shown.isEmpty());
    EXPECT_EQ(viewer.tables().NumEntities(), before);
    EXPECT_FALSE(ui.zoomButtons);
    EXPECT_EQ(drawnPixels(), 0); // the picture was cleared before the dialog
}

TEST_F(ImportViewerTest, BadFilesGiveOneMessageAndNoDrawing) {
    // A folder with a drawing's name exists but cannot be read as a file, which gives error 75
    // where a missing file gives 53.
    QDir(runDir.root()).mkpath("folder.dxf");
    // All the files are written while this table is built, before the first case runs, so each
    // needs its own name. The last two hold a single line, from (0, 5) to (10, 5) and from (5, 0)
    // to (5, 10); their extents have no height or no width, and both are refused with the same
    // message.
    struct Case {
        const char *name;
        QString path;
        QString message;
    } cases[] = {
        {"not DXF", file("just some text\n", "notes.dxf"), "#1050"},
        {"folder", runDir.path("folder.dxf"),
         "#1049|75|Path/File access error: " + runDir.path("folder.dxf")},
        {"missing", runDir.path("gone.dxf"), "#1049|53|File not found: " + runDir.path("gone.dxf")},
        {"no name", QString(), "#1024"},
        {"no entities", file(Dxf().section("ENTITIES").endsec().eof().bytes(), "empty.dxf"), "#1051"},
        {"no height",
         file(Dxf().section("ENTITIES").lineEntity(0, 5, 10, 5).endsec().eof().bytes(), "flat.dxf"), "#1052"},
        {"no width",
         file(Dxf().section("ENTITIES").lineEntity(5, 0, 5, 10).endsec().eof().bytes(), "thin.dxf"), "#1052"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up in the list, so it is emptied for each case to show that exactly one
        // was given.
        feedback.shown.clear();
        viewer.CurrentDXFFile = c.path;
        // With false no dialog is opened and the file named in CurrentDXFFile is read.
        viewer.FileOpen(false);
        EXPECT_EQ(feedback.shown, QStringList{c.message});
        EXPECT_EQ(drawnPixels(), 0);
        EXPECT_FALSE(feedback.busyPointer);
    }
}

TEST_F(ImportViewerTest, FileThatIsReadButCannotBeDrawnStillCountsAsLoaded) {
    // A complete file with an empty entities section: reading succeeds and only the drawing step
    // has nothing to show, so flag and caption still change.
    viewer.CurrentDXFFile = file(Dxf().section("ENTITIES").endsec().eof().bytes());
    viewer.FileOpen(false);
    EXPECT_TRUE(viewer.booPictureLoaded); // the file was read; the render said why it drew nothing
    EXPECT_EQ(ui.caption, "DXF [" + viewer.CurrentDXFFile + "]");
}

TEST_F(ImportViewerTest, ZoomBoxDrawsTheChosenWindow) {
    open(file(squareDrawing()));
    // The command only arms the box. The press turns armed into dragging, and the release ends the
    // drag and takes back the button and the magnifier pointer.
    viewer.mnuZoomPlus_Click();
    EXPECT_TRUE(viewer.zoomBoxArmed());
    EXPECT_TRUE(ui.magPlus);
    EXPECT_TRUE(ui.magnifier);
    // The drag runs up and to the left, and starts between pixels. The expected rectangles have
    // their corners in order and 148.4, 148.2 taken as 148, 148.
    viewer.Picture1_MouseDown(148.4, 148.2);
    EXPECT_FALSE(viewer.zoomBoxArmed());
    EXPECT_TRUE(viewer.zoomBoxDragging());
    viewer.Picture1_MouseMove(100, 90);
    viewer.Picture1_MouseMove(48, 48);
    viewer.Picture1_MouseUp(48, 48);
    EXPECT_FALSE(viewer.zoomBoxDragging());
    EXPECT_FALSE(ui.magPlus);
    EXPECT_FALSE(ui.magnifier);
    ASSERT_EQ(ui.rubberBands.size(), 3);
    EXPECT_EQ(ui.rubberBands[0], QRect(QPoint(100, 90), QPoint(148, 148)));
    EXPECT_EQ(ui.rubberBands[1], QRect(QPoint(48, 48), QPoint(148, 148)));
    EXPECT_TRUE(ui.rubberBands[2].isNull()); // hidden at the release
    // Pixels become drawing units by x / 4.79 and (479 - y) / 4.79: row 48 gives 431 / 4.79 =
    // 89.98 and row 148 gives 331 / 4.79 = 69.10. The window is the 100 by 100 pixel box itself,
    // not widened to the shape of the picture.
    expectWindow(viewer.renderer().ViewWindow, 48 / kScale, 431 / kScale, 148 / kScale, 331 / kScale);
    expectWindow(viewer.renderer().NewWindow, 48 / kScale, 431 / kScale, 148 / kScale, 331 / kScale);
}

TEST_F(ImportViewerTest, SmallZoomBoxOrClickZoomsTo200PercentAboutTheRelease) {
    // The first box is 14 pixels wide and 100 high, so one short side is enough to make it count
    // as small; the second is a click without movement.
    struct Case {
        QPointF down, up;
    } cases[] = {{{186, 200}, {200, 300}}, {{200, 300}, {200, 300}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.down.x());
        // Opening the file again restores the fitted window; otherwise the second case would zoom
        // into the result of the first.
        open(file(squareDrawing()));
        viewer.mnuZoomPlus_Click();
        viewer.Picture1_MouseDown(c.down.x(), c.down.y());
        viewer.Picture1_MouseMove(c.up.x(), c.up.y());
        viewer.Picture1_MouseUp(c.up.x(), c.up.y());
        // Half the window about (200, 300), that point staying where it is.
        expectWindow(viewer.renderer().ViewWindow, 100 / kScale, 179 / kScale + 300 / 479.0f * 50,
                     419.5f / kScale, 179 / kScale + 300 / 479.0f * 50 - 50);
    }
}

TEST_F(ImportViewerTest, MouseWithoutArmedZoomBoxDoesNothing) {
    open(file(squareDrawing()));
    // Taken as a copy, so that it still holds the old window after the mouse events.
    const WorldWindow before = viewer.renderer().ViewWindow;
    viewer.Picture1_MouseDown(10, 10);
    viewer.Picture1_MouseMove(300, 300);
    viewer.Picture1_MouseUp(300, 300);
    expectWindow(viewer.renderer().ViewWindow, before.Left, before.Top, before.Right, before.Bottom);
    EXPECT_TRUE(ui.rubberBands.isEmpty());
}

TEST_F(ImportViewerTest, EscapeDisarmsTheZoomBox) {
    open(file(squareDrawing()));
    viewer.escapePressed(); // not armed: nothing changes
    EXPECT_FALSE(ui.magPlus);
    viewer.mnuZoomPlus_Click();
    viewer.escapePressed();
    EXPECT_FALSE(viewer.zoomBoxArmed());
    EXPECT_FALSE(ui.magPlus);
    EXPECT_FALSE(ui.magnifier);
    // A press after Escape must not start a drag: disarming has to reach the mouse handling as
    // well as the button and the pointer.
    viewer.Picture1_MouseDown(10, 10);
    EXPECT_FALSE(viewer.zoomBoxDragging());
}

TEST_F(ImportViewerTest, SmallerDoublesAndResetReturnsToTheExtents) {
    open(file(squareDrawing()));
    viewer.mnuZoomMinus_Click();
    // The window doubles about pixel (320, 240). That row is at 239 / 4.79 = 49.90, so the top
    // becomes 49.90 + 240 / 479 * 200 = 150.10 and the bottom -49.90; left and right become -66.81
    // and 200.
    expectWindow(viewer.renderer().ViewWindow, -320 / kScale, 239 / kScale + 240 / 479.0f * 200, 958 / kScale,
                 239 / kScale + 240 / 479.0f * 200 - 200);
    viewer.mnuZoomReset_Click();
    expectWindow(viewer.renderer().ViewWindow, 0, 100, 639 / kScale, 0);
}

TEST_F(ImportViewerTest, ZoomCommandsWithoutADrawingDoNothing) {
    // Nothing has been opened, so each command has to return quietly, and the zoom box must not be
    // armed over an empty picture.
    viewer.ZoomReset();
    viewer.mnuZoomReset_Click();
    viewer.mnuZoomMinus_Click();
    viewer.mnuZoomPlus_Click();
    EXPECT_FALSE(viewer.zoomBoxArmed());
    EXPECT_TRUE(feedback.shown.isEmpty());
    EXPECT_EQ(drawnPixels(), 0);
}

TEST_F(ImportViewerTest, RedrawKeepsTheUsersZoom) {
    open(file(squareDrawing()));
    viewer.mnuZoomMinus_Click();
    const WorldWindow zoomed = viewer.renderer().ViewWindow;
    // Despite its name, ZoomReset draws again with the window in force; going back to the full
    // extents is what mnuZoomReset_Click does.
    viewer.ZoomReset();
    expectWindow(viewer.renderer().ViewWindow, zoomed.Left, zoomed.Top, zoomed.Right, zoomed.Bottom);
}

TEST_F(ImportViewerTest, BackgroundColourRedrawsOnlyWhenItChanges) {
    open(file(squareDrawing()));
    // Opening the file has refreshed the picture already, so the counter is noted afterwards and
    // only later refreshes count.
    const int refreshes = ui.refreshes;
    ui.colorToChoose = std::nullopt; // cancelled
    viewer.mnuOptionColor_Click();
    ui.colorToChoose = QColor(Qt::white); // the same colour
    viewer.mnuOptionColor_Click();
    EXPECT_EQ(ui.refreshes, refreshes);
    ui.colorToChoose = QColor(0, 0, 128);
    viewer.mnuOptionColor_Click();
    EXPECT_GT(ui.refreshes, refreshes);
    // Pixel (5, 5) lies just inside the square's upper left corner, clear of its lines, and shows
    // the new background; the middle pixel shows that the drawing was put back on top.
    EXPECT_EQ(viewer.picture().image().pixelColor(5, 5), QColor(0, 0, 128));
    EXPECT_EQ(viewer.picture().image().pixelColor(240, 239), QColor(255, 0, 0)); // drawn again
}

TEST_F(ImportViewerTest, CopyPutsThePictureOnTheClipboard) {
    open(file(squareDrawing()));
    viewer.mnuEditCopy_Click();
    // The clipboard is shared by the whole application, so the size and the red middle pixel are
    // checked to tell this picture from other content.
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), QSize(640, 480));
    EXPECT_EQ(copied.pixelColor(240, 239), QColor(255, 0, 0));
}

TEST_F(ImportViewerTest, PropertiesShowTheStatisticsOfALoadedDrawing) {
    // Without a loaded drawing the command shows nothing at all, not even a message.
    viewer.mnuOptionProperties_Click();
    EXPECT_TRUE(feedback.shown.isEmpty());
    const QString path = file(squareDrawing());
    open(path);
    viewer.mnuOptionProperties_Click();
    ASSERT_EQ(feedback.shown.size(), 1);
    EXPECT_TRUE(feedback.shown[0].startsWith(path));
    EXPECT_TRUE(feedback.shown[0].contains("Lines: 5"));
}

TEST_F(ImportViewerTest, ToolbarButtonsRunTheirCommandsAndUnknownOnesAreLogged) {
    // The Open button goes through the open dialog, so its answer must be ready before the click.
    ui.fileToChoose = file(squareDrawing());
    viewer.Toolbar1_ButtonClick("Open");
    EXPECT_TRUE(viewer.booPictureLoaded);
    viewer.Toolbar1_ButtonClick("MagPlus");
    EXPECT_TRUE(viewer.zoomBoxArmed());
    // The zoom box is still armed from the button before; zooming out has to work all the same,
    // starting from the fitted window.
    viewer.Toolbar1_ButtonClick("MagMinus");
    expectWindow(viewer.renderer().ViewWindow, -320 / kScale, 239 / kScale + 240 / 479.0f * 200, 958 / kScale,
                 239 / kScale + 240 / 479.0f * 200 - 200);
    viewer.Toolbar1_ButtonClick("MagNormal");
    expectWindow(viewer.renderer().ViewWindow, 0, 100, 639 / kScale, 0);
    // A key the viewer does not handle ends in a logged message and must not raise an error.
    viewer.Toolbar1_ButtonClick("Print");
    EXPECT_EQ(feedback.messages.last(), "unsupported toolbar button: Print");
}

TEST_F(ImportViewerTest, HelpOpensTheViewersTopic) {
    viewer.mnuHelpHelp_Click();
    EXPECT_EQ(ui.help, QStringList{"kvdesign.hlp#11936"});
}

TEST_F(ImportViewerTest, ExitRemembersWhetherTheImportWasCancelled) {
    viewer.mnuFileExit_Click(1);
    EXPECT_TRUE(viewer.booImportCancel);
    // The second exit shows that the flag is written each time: 0 has to clear what 1 has set.
    viewer.mnuFileExit_Click(0);
    EXPECT_FALSE(viewer.booImportCancel);
}

TEST_F(ImportViewerTest, CommandsArrivingWhileAFileIsReadAreRefused) {
    const QString first = file(squareDrawing());
    open(first);
    viewer.mnuZoomMinus_Click();
    const WorldWindow zoomed = viewer.renderer().ViewWindow;
    // A big enough file lets events run while it is read.
    Dxf big;
    // 2000 upright lines, one unit apart, make the read long enough for the progress callback to
    // run.
    big.layerTable({{"0", 1}}).section("ENTITIES");
    for (int i = 0; i < 2000; ++i)
        big.lineEntity(i, 0, i, 10);
    // The name differs from the default, since writing to plan.dxf would replace the first drawing
    // that the callback tries to open.
    const QString second = file(big.endsec().eof().bytes(), "big.dxf");
    int pumps = 0;
    // Runs in the middle of the read and issues five commands, each of which would leave a trace
    // in the state if carried out: another file, another window, an armed box, a black background
    // or a cancelled import.
    ui.loadProgress.duringLoad = [&] {
        ++pumps;
        EXPECT_TRUE(viewer.busy());
        ui.fileToChoose = first;
        viewer.FileOpen(true);
        viewer.mnuZoomReset_Click();
        viewer.mnuZoomPlus_Click();
        viewer.mnuOptionColor_Click();
        viewer.mnuFileExit_Click(1);
    };
    ui.colorToChoose = QColor(Qt::black);
    // Set last before the command: the dialog takes this answer before the read starts, and the
    // callback then changes it to the first file.
    ui.fileToChoose = second;
    viewer.FileOpen(true);
    // Had the callback never run, the checks for refused commands would pass without testing
    // anything.
    EXPECT_GT(pumps, 0);
    EXPECT_FALSE(viewer.busy());
    EXPECT_EQ(viewer.CurrentDXFFile, second);
    EXPECT_EQ(viewer.tables().NumLines(), 2000);
    EXPECT_FALSE(viewer.zoomBoxArmed());
    EXPECT_FALSE(viewer.booImportCancel);
    EXPECT_EQ(viewer.picture().backColor(), QColor(Qt::white));
    // One run of the callback alone gives five refusals, one for each command in it.
    EXPECT_GE(feedback.traces.filter("refused while a drawing is read or drawn").size(), 5);
    // The zoom of the first drawing must not carry over; its left edge was -66.81.
    EXPECT_NE(viewer.renderer().ViewWindow.Left, zoomed.Left);
}

} // namespace kvdxf::test
