// SheetPicturesTest.cpp - the sheet as a picture: media handles only when asked, the notes
// mark from two characters, shapes that draw themselves, lines of text, the landscape
// vector page of a wide sheet, the copy commands on the clipboard and the bitmap file
// without a temporary folder.
#include "design/canvas/SheetPictures.h"
#include "design/canvas/SheetPainter.h"
#include "design/canvas/tests/GestureFixture.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/model/cShape.h"
#include "design/model/fakes/RecordingStates.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"
#include "testing/VbErrors.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

namespace {

using namespace kvcanvastest;

// Pixel comparisons against this colour mask the alpha byte off first, because qRgb sets it to
// 0xFF and only red, green and blue should decide a match.
const QRgb kMagenta = qRgb(0xFF, 0x00, 0xFF);

// Counts the pixels of one colour, ignoring alpha. A null area means the whole image; any other
// area is clipped to the image first, so pixel() is not asked for a point outside it. An area
// wholly outside gives an empty box and a count of 0.
int countOf(const QImage &image, QRgb colour, const QRect &area = {}) {
    const QRect box = area.isNull() ? image.rect() : area & image.rect();
    int n = 0;
    // QRect::bottom() and right() name the last row and column inside the box, hence the inclusive
    // comparisons.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

class SheetPicturesTest : public GestureTest {
protected:
    SheetPicturesTest() { catalogue.install(model); } // free texts
    // This body runs before catalogue is destroyed, while model lives on. The labels pointer goes
    // back to the fixture's own labels and the free text factory is emptied here, so that neither
    // refers to the catalogue afterwards.
    ~SheetPicturesTest() override {
        model.labels = &labels;
        model.newFreeText = nullptr;
    }
    cPropertyName catalogue;
    // Turns twips into pixels at 15 twips each and drops the fraction: 3100 twips become pixel
    // 206.
    QPoint pixelOf(double x, double y) const { return QPoint(int(x / 15), int(y / 15)); }
};

TEST_F(SheetPicturesTest, MediaHandlesAreMagentaSquaresOnlyWhenAsked) {
    cScreenObject *a = device(1500, 1500);
    cScreenObject *b = device(6000, 1500);
    cScreenObject *c = device(6000, 5000);
    const QList<cMediaSegment *> segments{connect(*a, *b), connect(*b, *c)};
    // One painter makes both pictures, so the flag passed to PaintSheet is the only difference
    // between them.
    const SheetPainter painter(*top);
    const QImage without = painter.PaintSheet(false);
    const QImage with = painter.PaintSheet(true);
    EXPECT_EQ(with.size(),
              QSize(int(form->picWorkarea->Width() / 15), int(form->picWorkarea->Height() / 15)));
    EXPECT_EQ(countOf(without, kMagenta), 0);
    // A square of 90 twips, six pixels, on each segment's handle point.
    EXPECT_EQ(countOf(with, kMagenta), 2 * 36);
    for (cMediaSegment *segment : segments) {
        const QPoint centre = pixelOf(segment->MediaHandleX(), segment->MediaHandleY());
        EXPECT_EQ(with.pixel(centre) & 0xFFFFFF, kMagenta & 0xFFFFFF);
        EXPECT_NE(without.pixel(centre) & 0xFFFFFF, kMagenta & 0xFFFFFF);
    }
    // The items and the media lines are in the picture.
    const QPoint middle = pixelOf(a->Left() + a->Width() / 2, a->Top() + a->Height() / 2);
    EXPECT_NE(without.pixel(middle), qRgb(255, 255, 255));
    EXPECT_LT(countOf(without, qRgb(255, 255, 255)), without.width() * without.height());
}

TEST_F(SheetPicturesTest, TheNotesMarkNeedsTwoCharacters) {
    // The mark is looked for in the top left corner of 256 pixels, which is wholly white on this
    // empty sheet. Fewer than 256 white pixels therefore mean that something was drawn there.
    const QRect mark(0, 0, 16, 16);
    const struct {
        const char *notes;
        bool marked;
    } cases[] = {{"", false}, {"x", false}, {"xy", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.notes);
        top->setStrSheetNotes(QLatin1String(c.notes));
        const QImage image = SheetPainter(*top).PaintSheet(false);
        EXPECT_EQ(countOf(image, qRgb(255, 255, 255), mark) < 256, c.marked);
    }
    // The vector copy never shows it.
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels of page are read. The scale fits the
        // full sheet width into the 400 pixels of the page.
        QPainter painter(&page);
        SheetPainter(*top).PrintSheetImage(painter, 400.0 / top->SheetWidth(), 0, 0);
    }
    EXPECT_EQ(countOf(page, qRgb(255, 255, 255), QRect(0, 0, 4, 4)), 16);
}

TEST_F(SheetPicturesTest, ShapesDrawThemselvesUnderTheMediaAndItems) {
    auto *box = new controls::Shape(form->picWorkarea);
    box->setGeometry(QRectF(3000, 3000, 1500, 900));
    // Back style 1 is opaque; a transparent shape would not fill its inside with the back colour
    // tested below.
    box->setBackStyle(1);
    box->setBackColor(QColor(0, 0, 255));
    box->setVisible(true);
    auto shape = std::make_shared<cShape>();
    shape->setMyShape(box, top.get());
    top->ShapesCollection.Add(shape, QStringLiteral("1"));
    // The point is the middle of the box: 3000 + 1500 / 2 and 3000 + 900 / 2.
    cScreenObject *over = device(3750, 3450);
    const QImage image = SheetPainter(*top).PaintSheet(false);
    // The box starts at pixel 200 both ways. The first point is pixel 206, far enough in to miss
    // the border, and the second is column 193, just left of the box at half its height.
    const QPoint inside = pixelOf(3100, 3100), clear = pixelOf(2900, 3450);
    EXPECT_EQ(image.pixel(inside), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(clear), qRgb(255, 255, 255));
    // The device lies over the shape.
    EXPECT_NE(image.pixel(pixelOf(over->Left() + over->Width() / 2, over->Top() + over->Height() / 2)),
              qRgb(0, 0, 255));
    // A hidden shape is not in the picture.
    box->setVisible(false);
    EXPECT_EQ(SheetPainter(*top).PaintSheet(false).pixel(inside), qRgb(255, 255, 255));
    // The entry leaves the collection before the box is deleted, so the sheet does not keep a
    // shape whose control is gone.
    top->ShapesCollection.Remove(QStringLiteral("1"));
    delete box;
}

TEST_F(SheetPicturesTest, LabelsAreDrawnLineByLineWithoutParagraphMarks) {
    std::shared_ptr<cScreenObject> item = top->NewLabel();
    auto *text = static_cast<cLabel *>(item->objActual());
    text->setCaption(QStringLiteral("First line\r\nSecond"));
    item->Move({1000.0, 1000.0, 3000.0, 700.0});
    item->setVisible(true);
    const QString svg = QString::fromUtf8(SheetPictures::SheetSvg(*top));
    // The angle brackets tie the match to the complete content of a text element, so a line
    // sharing its element with other characters would fail.
    EXPECT_TRUE(svg.contains(QLatin1String(">First line<"))) << svg.toStdString();
    EXPECT_TRUE(svg.contains(QLatin1String(">Second<")));
    EXPECT_FALSE(svg.contains(QLatin1String("~9999;")));
    // On the bitmap each line fills its own row of the label, and nothing lies below them.
    const QImage image = SheetPainter(*top).PaintSheet(false);
    const auto *label = static_cast<controls::Label *>(item->Control());
    // Only the left, top and width of this box are used; the bands below set their own heights.
    const QRect box(int(label->Left() / 15), int(label->Top() / 15), int(label->Width() / 15), 200);
    const double lineHeight = QFontMetricsF(label->Font()).height();
    // Returns the number of pixels in a text row that are not white. Rounding the start up and the
    // height down keeps neighbouring bands apart: with a line height of 16.5, row 1 covers pixels
    // 17 to 32 and row 2 starts at 33.
    const auto inked = [&](int row) {
        const QRect band(box.left(), box.top() + int(std::ceil(row * lineHeight)), box.width(),
                         int(lineHeight));
        return band.width() * band.height() - countOf(image, qRgb(255, 255, 255), band);
    };
    EXPECT_GT(inked(0), 0);
    EXPECT_GT(inked(1), 0);
    EXPECT_EQ(inked(2), 0);
}

TEST_F(SheetPicturesTest, AWideSheetGoesOnALandscapePage) {
    const struct {
        // The square case fixes the boundary: equal sides stay upright, and only a width greater
        // than the height turns the page.
        double width, height;
        bool landscape;
    } cases[] = {{24000, 12000, true}, {12000, 24000, false}, {15000, 15000, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        top->SheetSize(vb::Single(c.width), vb::Single(c.height));
        const QString svg = QString::fromUtf8(SheetPictures::SheetSvg(*top));
        const QRegularExpressionMatch viewBox =
            QRegularExpression(QStringLiteral("<svg[^>]*viewBox=\"([^\"]*)\"")).match(svg);
        ASSERT_TRUE(viewBox.hasMatch());
        const QStringList box = viewBox.captured(1).split(u' ');
        // A viewBox holds x, y, width and height. The assertion stops the test before the indexes
        // 2 and 3 are read from a shorter list.
        ASSERT_EQ(box.size(), 4);
        EXPECT_EQ(box[2].toDouble() > box[3].toDouble(), c.landscape);
    }
}

TEST_F(SheetPicturesTest, TheCopyCommandsPutThePictureOnTheClipboard) {
    device(2000, 2000);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Both logs start empty here, so the counts at the end cover just the three copy commands.
    states.calls.clear();
    shell.calls.clear();
    form->CallCommand(QStringLiteral("miEditCopyAsBitmap"));
    const QImage copied = clipboard->image();
    EXPECT_EQ(copied.size(), SheetPainter(*top).PaintSheet(false).size());
    EXPECT_EQ(countOf(copied, kMagenta), 0); // the command draws no media handles
    for (const char *command : {"miEditCopyAsVector", "miEditCopyAsVectorFile"}) {
        SCOPED_TRACE(command);
        // Clearing before each command keeps the picture of the previous one from satisfying the
        // check.
        clipboard->clear();
        form->CallCommand(QLatin1String(command));
        const QMimeData *data = clipboard->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    }
    // Each ran in the working state and left the base state with an empty status line.
    EXPECT_EQ(states.calls.count(QStringLiteral("SetState: ST_Working")), 3);
    EXPECT_EQ(states.calls.count(QStringLiteral("ResetToBaseState")), 3);
    EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")).last(),
              QStringLiteral("ShowStatusMessage: "));
}

TEST_F(SheetPicturesTest, TheBitmapFileNeedsATemporaryFolder) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // qgetenv returns an empty array both for an unset and for an empty variable, so the flag is
    // needed to restore the right one of the two.
    const bool hadTmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QString written = SheetPictures::BmpToFile(*top, true);
    EXPECT_EQ(QImage(written, "BMP").size(), SheetPainter(*top).PaintSheet(true).size());
    // The folder is named inside the fresh temporary one but never created, so it cannot exist.
    qputenv("TMPDIR", (temp.path() + QStringLiteral("/missing")).toLocal8Bit());
    states.calls.clear();
    // 75 is Visual Basic's path/file access error. The log was cleared just before, so the reset
    // checked next must come from this failing call.
    EXPECT_EQ(kvtest::errorOf([&] { SheetPictures::BmpToFile(*top); }), 75);
    EXPECT_EQ(states.calls.last(), QStringLiteral("ResetToBaseState"));
    // The checks made while TMPDIR is changed are EXPECTs, which do not leave the test when they
    // fail, so the variable is still put back for later tests in the process.
    if (hadTmpdir)
        qputenv("TMPDIR", oldTmpdir);
    else
        qunsetenv("TMPDIR");
}

} // namespace
