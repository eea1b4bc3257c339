// ViewerBitmapTest.cpp - Save As Bitmap, the colour depth, the picture size and the
// Edit Layers and About commands of the viewer, driven without a screen.
#include "dxf/viewer/ColorDepth.h"
#include "dxf/viewer/ImportViewer.h"
#include "dxf/viewer/tests/ViewerTestSupport.h"
#include "foundation/Program.h"
#include "testing/RunDir.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

namespace kvdxf::test {

namespace {

QImage rgb(const QImage &image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

class ViewerBitmap : public ::testing::Test {
protected:
    void SetUp() override {
        kv::setApplicationTitle(QStringLiteral("DXF"));
        // The path has to be in ui before FileOpen, which gets its file from ui.chooseDxfFile.
        ui.fileToChoose = writeFile(runDir.path(QStringLiteral("plan.dxf")), squareDrawing());
        viewer.FileOpen(true);
        // A fatal failure in SetUp keeps the test body from running, so no test works on an empty
        // picture.
        ASSERT_TRUE(viewer.booPictureLoaded);
    }
    // A picture with a colour gradient, so that each reduction is seen.
    void paintGradient() {
        QImage gradient(viewer.picture().size(), QImage::Format_RGB32);
        // The remainders keep each channel within 0 to 255: the pixel at (300, 10) gets red 44,
        // green 10 and blue 310 - 256 = 54.
        for (int y = 0; y < gradient.height(); ++y)
            for (int x = 0; x < gradient.width(); ++x)
                gradient.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        // Stands in for a drawing of many colours: the picture's image is the viewer's own.
        const_cast<QImage &>(viewer.picture().image()) = gradient;
    }

    kvtest::RunDir runDir;
    RecordingUi ui;
    RecordingViewerFeedback feedback;
    // Built from ui and feedback, so it is declared after them and destroyed before them. The
    // feedback is passed twice because it is both the message feedback and the mouse pointer.
    ImportViewer viewer{ui, feedback, feedback};
};

TEST_F(ViewerBitmap, SaveAsBitmapWritesWhatIsShownAndNothingWhenCancelled) {
    const QString path = runDir.path(QStringLiteral("view.bmp"));
    // An empty name from the dialog means that the user cancelled.
    ui.bitmapToChoose.clear();
    viewer.mnuFileSaveAsBitmap_Click();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(feedback.busyPointer);
    ASSERT_FALSE(ui.dialogs.isEmpty());
    // chooseBitmapFile records an empty folder, the title and the filter in that order, so [1] is
    // the title.
    EXPECT_EQ(ui.dialogs.last()[1], QStringLiteral("#1053"));

    ui.bitmapToChoose = path;
    viewer.mnuFileSaveAsBitmap_Click();
    EXPECT_EQ(rgb(QImage(path)), rgb(viewer.picture().image()));

    paintGradient();
    viewer.mnuOptionReduceChoice_Click(reduce16);
    viewer.mnuFileSaveAsBitmap_Click();
    const QImage sixteen = QImage(path);
    EXPECT_LE(distinctColors(sixteen), 16);
    EXPECT_EQ(rgb(sixteen), rgb(ReduceColors(viewer.picture().image(), reduce16)));
    // The third save goes to the same path, so the comparison also shows that the 16-colour file
    // was replaced by the full picture.
    viewer.mnuOptionReduceChoice_Click(reduceDefault);
    viewer.mnuFileSaveAsBitmap_Click();
    EXPECT_EQ(rgb(QImage(path)), rgb(viewer.picture().image()));
}

TEST_F(ViewerBitmap, SaveAsToAnUnwritablePathIsAnErrorAndThePointerComesBack) {
    // A plain file stands where the path needs a folder, so view.bmp can't be created below it.
    writeFile(runDir.path(QStringLiteral("blocker")), "x");
    ui.bitmapToChoose = runDir.path(QStringLiteral("blocker")) + QStringLiteral("/view.bmp");
    EXPECT_EQ(errorOf([&] { viewer.mnuFileSaveAsBitmap_Click(); }), vb::Err::PathFileAccess);
    // The command ends by an error here, so the pointer has to be put back on that way out too.
    EXPECT_FALSE(feedback.busyPointer);
    EXPECT_FALSE(QFile::exists(ui.bitmapToChoose));
}

TEST_F(ViewerBitmap, EachColourDepthStartsFromTheRenderedPicture) {
    paintGradient();
    viewer.mnuOptionReduceChoice_Click(reduce256);
    EXPECT_TRUE(viewer.booGear1Visible());
    EXPECT_EQ(ui.reduceChecked, reduce256);
    // Chosen while the 256-colour copy is shown. The expected image is reduced from the rendered
    // picture, because colours lost in the first reduction must not be missing from the second.
    viewer.mnuOptionReduceChoice_Click(reduce16);
    EXPECT_EQ(ui.reduceChecked, reduce16);
    EXPECT_EQ(rgb(viewer.shownImage()), rgb(ReduceColors(viewer.picture().image(), reduce16)));
    EXPECT_EQ(rgb(ui.reducedShown), rgb(viewer.shownImage())) << "Gear1 shows the reduced copy";
    viewer.mnuOptionReduceChoice_Click(reduceMono);
    EXPECT_LE(distinctColors(viewer.shownImage()), 2);
    viewer.mnuOptionReduceChoice_Click(reduceDefault);
    EXPECT_FALSE(viewer.booGear1Visible());
    EXPECT_TRUE(ui.reducedShown.isNull()) << "Gear1 hidden";
    // Compares addresses, not pixels: at the default depth shownImage hands out the picture's own
    // image rather than an equal copy.
    EXPECT_EQ(&viewer.shownImage(), &viewer.picture().image());
}

TEST_F(ViewerBitmap, AnyCommandThatChangesThePictureLeavesTheReducedCopy) {
    // ui holds no colour to choose, so the colour dialog counts as cancelled here, and the reduced
    // copy has to go all the same.
    const std::function<void()> commands[] = {
        [&] { viewer.mnuZoomReset_Click(); },   [&] { viewer.mnuZoomMinus_Click(); },
        [&] { viewer.mnuZoomPlus_Click(); },    [&] { viewer.mnuOptionSize_Click(); },
        [&] { viewer.mnuOptionColor_Click(); }, [&] { viewer.mnuOptionForecolor_Click(); },
        [&] { viewer.FileOpen(false); },
    };
    int i = 0;
    for (const auto &command : commands) {
        // The trace number is the command's place in the array, from 0 for the zoom reset to 6 for
        // FileOpen.
        SCOPED_TRACE(i++);
        viewer.mnuOptionReduceChoice_Click(reduce256);
        ASSERT_TRUE(viewer.booGear1Visible());
        command();
        EXPECT_FALSE(viewer.booGear1Visible());
        // Zoom plus arms the zoom box; Escape releases it so that the next command starts without
        // it.
        viewer.escapePressed();
    }
}

TEST_F(ViewerBitmap, CopyTakesTheReducedCopyWhileItIsShown) {
    paintGradient();
    viewer.mnuOptionReduceChoice_Click(reduceMono);
    viewer.mnuEditCopy_Click();
    EXPECT_EQ(rgb(QGuiApplication::clipboard()->image()), rgb(viewer.shownImage()));
}

TEST_F(ViewerBitmap, ANewPictureSizeDrawsTheDrawingAgainAtIt) {
    // Taken beforehand, since only the growth caused by resizePicture matters.
    const int resizes = ui.resizes;
    viewer.resizePicture(QSize(864, 1152));
    EXPECT_EQ(viewer.picture().size(), QSize(864, 1152));
    EXPECT_GT(ui.resizes, resizes);
    EXPECT_EQ(viewer.renderer().ViewWidth, 864);
    // The red square fills the picture's width, fitted anew.
    int red = 0;
    const QImage &image = viewer.picture().image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(255, 0, 0);
    // The width limits the fit, so the two level sides alone give about 2 * 864 = 1728 red pixels,
    // above the 1600 asked for.
    EXPECT_GT(red, 2 * 800);

    viewer.Toolbar1_ButtonClick(QStringLiteral("Resize"));
    EXPECT_EQ(ui.shownDialogs.last(), QStringLiteral("size"));
}

TEST_F(ViewerBitmap, EditLayersRefusesDrawingsWithoutLayersOrWithTooMany) {
    // 1 layer, then exactly 2000, then 2001.
    viewer.mnuOptionForecolor_Click();
    EXPECT_EQ(ui.shownDialogs, QStringList{QStringLiteral("layers")});
    // Starts after the layers already there: with one from the drawing it adds L2 to L2000, which
    // makes exactly 2000.
    for (int i = viewer.tables().NumLayers() + 1; i <= 2000; ++i)
        viewer.tables().addLayer({QStringLiteral("L%1").arg(i), 7, -1});
    viewer.mnuOptionForecolor_Click();
    EXPECT_EQ(ui.shownDialogs.size(), 2);
    EXPECT_TRUE(feedback.shown.isEmpty());
    viewer.tables().addLayer({QStringLiteral("L2001"), 7, -1});
    viewer.mnuOptionForecolor_Click();
    EXPECT_EQ(ui.shownDialogs.size(), 2);
    EXPECT_EQ(feedback.shown, QStringList{QStringLiteral("#1047")});
    EXPECT_TRUE(feedback.messages.contains(QStringLiteral("Cannot edit layers: layer count > 2000")));

    // Leaves the table without layers, which brings the other refusal. The dialog count stays at 2
    // through both refusals.
    viewer.tables().InitDB(true);
    viewer.mnuOptionForecolor_Click();
    EXPECT_EQ(feedback.shown.last(), QStringLiteral("#1046"));
    EXPECT_EQ(ui.shownDialogs.size(), 2);
}

TEST_F(ViewerBitmap, AboutShowsTheBox) {
    viewer.mnuHelpAbout_Click();
    EXPECT_EQ(ui.shownDialogs, QStringList{QStringLiteral("about")});
}

} // namespace kvdxf::test
