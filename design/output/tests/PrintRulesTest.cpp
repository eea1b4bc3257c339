// PrintRulesTest.cpp - a sheet on paper: pen widths in printer pixels, five strokes for each
// media line, item pictures in whole twips and no finer than the page records them, read
// again only when their window keeps fewer pixels, held within the printout's bound and kept
// aside within the temporary folder's share past it, wiring domains, progress, and labels
// with their boxes, scaled fonts and wrapped lines placed by their alignment.
#include "design/output/PrintRules.h"
#include "design/model/PicturePixels.h"
#include "design/model/cItemPicture.h"
#include "design/model/cShape.h"
#include "design/output/tests/PrintedPage.h"
#include "design/sheet/tests/MediaFixture.h"
#include "platform/controls/Image.h"
#include "platform/controls/Line.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/Shape.h"
#include "platform/print/RecordedDocument.h"
#include "platform/print/TextInTwips.h"

#include "testing/Faults.h"
#include "testing/ProcessMemory.h"
#include "testing/TestPictures.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>

namespace {

using namespace kvdesign;
using namespace kvdesign::modPrint;
using kvoutputtest::Drawn;
using kvoutputtest::PrintedPage;
using print::DrawKind;

QFont labelFont(double points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return font;
}

std::vector<Drawn> printLabel(controls::Label &label, const PageMapping &mapping) {
    PrintedPage page;
    page.surface.StartDoc();
    PrintLabel(page.surface, label, mapping);
    page.surface.EndDoc();
    return page.ops();
}

TEST(PrintLabelTest, BoxesFollowBackAndBorderStyle) {
    const struct {
        const char *name;
        int back, border;
        bool box, outline, filled;
    } cases[] = {
        {"opaque", 1, 0, true, false, true},
        {"bordered", 0, 1, true, true, false},
        {"both", 1, 1, true, true, true},
        {"neither", 0, 0, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        controls::Label label;
        label.setFont(labelFont(10));
        label.setGeometry(QRectF(1000, 1000, 3000, 600));
        label.setCaption(QStringLiteral("Router"));
        label.setBackStyle(c.back);
        label.setBackColor(QColor(255, 255, 0));
        label.setBorderStyle(c.border);
        const std::vector<Drawn> ops = printLabel(label, {100, 100, 500, 400});
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front().kind == DrawKind::Rectangle, c.box);
        if (c.box) {
            const Drawn &box = ops.front();
            EXPECT_EQ(box.rect, QRectF(1500, 1400, 3000, 600));
            EXPECT_EQ(box.style.pen.style() != Qt::NoPen, c.outline);
            EXPECT_EQ(box.style.brush.style() != Qt::NoBrush, c.filled);
            if (c.outline) {
                EXPECT_EQ(box.style.pen.color(), QColor(Qt::black));
            }
            if (c.filled) {
                EXPECT_EQ(box.style.brush.color(), QColor(255, 255, 0));
            }
        }
        EXPECT_EQ(ops.back().kind, DrawKind::Text); // the text lies on the box
    }
}

TEST(PrintLabelTest, ABlankCaptionDrawsNothing) {
    controls::Label label;
    label.setGeometry(QRectF(0, 0, 2000, 400));
    label.setBackStyle(1);
    label.setBorderStyle(1);
    label.setCaption(QStringLiteral("   "));
    EXPECT_TRUE(printLabel(label, {100, 100, 0, 0}).empty());
}

TEST(PrintLabelTest, LinesArePlacedByAlignmentOneUnderTheOther) {
    const PageMapping mapping{50, 50, 720, 1440};
    for (int alignment : {0, 1, 2}) {
        SCOPED_TRACE(alignment);
        controls::Label label;
        label.setFont(labelFont(10));
        label.setBackStyle(0);
        label.setGeometry(QRectF(2000, 3000, 4000, 900));
        label.setAlignment(alignment);
        label.setCaption(QStringLiteral("First line\r\nSecond"));
        const std::vector<Drawn> ops = printLabel(label, mapping);
        ASSERT_EQ(ops.size(), 2u);
        // The font is the label's at half the size.
        EXPECT_DOUBLE_EQ(ops[0].style.font.pointSizeF(), 5);
        const QFontMetricsF metrics = print::metricsInTwips(ops[0].style.font);
        for (std::size_t k = 0; k < ops.size(); ++k) {
            const double width = metrics.horizontalAdvance(ops[k].text);
            const double left = ops[k].rect.left();
            switch (alignment) {
            case 0:
                EXPECT_NEAR(left, 720 + 1000, 0.01);
                break;
            case 1:
                EXPECT_NEAR(left + width, 720 + 3000, 0.01);
                break;
            default:
                EXPECT_NEAR(left + width / 2, 720 + 2000, 0.01);
                break;
            }
            EXPECT_NEAR(ops[k].rect.top(), 1440 + 1500 + double(k) * metrics.lineSpacing(), 0.01);
        }
        EXPECT_EQ(ops[0].text, QStringLiteral("First line"));
        EXPECT_EQ(ops[1].text, QStringLiteral("Second"));
    }
}

class PrintRulesTest : public kvsheettest::MediaTest {
protected:
    // The sheet printed on a fresh page; page keeps it.
    std::vector<Drawn> print(const PageMapping &mapping, const std::function<void(int)> &progress = {}) {
        page = std::make_unique<PrintedPage>();
        page->surface.StartDoc();
        PaintSheetOnPage(page->surface, *top, mapping, progress);
        page->surface.EndDoc();
        return page->ops();
    }
    static std::vector<Drawn> only(const std::vector<Drawn> &ops, DrawKind kind) {
        std::vector<Drawn> found;
        for (const Drawn &op : ops)
            if (op.kind == kind)
                found.push_back(op);
        return found;
    }
    double printerPixel() const { return page->surface.twipsPerPixelX(); }
    // Photographs of 1200 x 900 pixels stored in the design, each shown reduced on an item of
    // 1440 x 1080 twips, four to a row, and read from a store that counts its reads.
    struct CountedPhotographs;
    CountedPhotographs photographsShownReduced(int count);

    cShape *addShape(controls::Control *control) {
        control->setVisible(true);
        auto shape = std::make_shared<cShape>();
        shape->setMyShape(control, top.get());
        const QString key = QString::number(top->ShapesCollection.Count() + 1);
        top->ShapesCollection.Add(shape, key);
        return shape.get();
    }
    controls::Shape *box(int kind, int borderWidth, QRectF at) {
        auto *control = new controls::Shape(form->picWorkarea);
        control->setShape(kind);
        control->setGeometry(at);
        control->setBorderStyle(1);
        control->setBorderWidth(borderWidth);
        addShape(control);
        return control;
    }

    std::unique_ptr<PrintedPage> page;
};

TEST_F(PrintRulesTest, ShapePensAreThreePrinterPixelsPerBorderPixelAfterTheFirst) {
    const struct {
        int kind, width;
        DrawKind drawn;
        double pixels;
    } cases[] = {
        {0, 1, DrawKind::Rectangle, 0},        {1, 2, DrawKind::Rectangle, 3},
        {2, 3, DrawKind::Ellipse, 6},          {3, 1, DrawKind::Ellipse, 0},
        {4, 2, DrawKind::RoundedRectangle, 3}, {5, 1, DrawKind::RoundedRectangle, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        while (top->ShapesCollection.Count() > 0)
            top->ShapesCollection.Remove(1);
        box(c.kind, c.width, QRectF(1000, 2000, 3000, 1200));
        const std::vector<Drawn> drawn = only(print({50, 50, 720, 720}), c.drawn);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_DOUBLE_EQ(drawn[0].style.pen.widthF(), c.pixels * printerPixel());
        EXPECT_EQ(drawn[0].rect, QRectF(1220, 1720, 1500, 600));
        if (c.drawn == DrawKind::RoundedRectangle) {
            EXPECT_EQ(drawn[0].corner, QSizeF(100, 100)); // a sixth of the smaller side
        }
    }
}

TEST_F(PrintRulesTest, AStraightLineIsOneStrokeWithItsStyle) {
    auto *line = new controls::Line(form->picWorkarea);
    line->setLine(QLineF(100, 200, 4100, 200));
    line->setBorderStyle(2);
    line->setBorderWidth(1);
    addShape(line);
    const std::vector<Drawn> lines = only(print({100, 100, 720, 720}), DrawKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rect, QRectF(QPointF(820, 920), QPointF(4820, 920)));
    EXPECT_EQ(lines[0].style.pen.style(), Qt::DashLine);
}

TEST_F(PrintRulesTest, EachMediaLineIsFiveStrokesAcrossItsWidth) {
    cScreenObject *a = device(1500, 1500);
    cScreenObject *b = device(6000, 1500);
    cMediaSegment *segment = connect(*a, *b);
    ASSERT_NE(segment, nullptr);
    std::vector<const controls::LightLine *> strokes;
    for (const auto &lineSegment : segment->LineSegs)
        for (const auto &line : lineSegment->Lines)
            if (line->Line && line->Line->Visible())
                strokes.push_back(line->Line.get());
    ASSERT_FALSE(strokes.empty());
    const std::vector<Drawn> lines = only(print({100, 100, 0, 0}), DrawKind::Line);
    ASSERT_EQ(lines.size(), 5 * strokes.size());
    for (std::size_t s = 0; s < strokes.size(); ++s) {
        const controls::LightLine &line = *strokes[s];
        const int w = line.BorderWidth();
        for (int i = 0; i < 5; ++i) {
            const Drawn &op = lines[5 * s + std::size_t(i)];
            EXPECT_DOUBLE_EQ(op.style.pen.widthF(), w * printerPixel());
            const kv::SinglePoint d = kv::PerpendicularOffset(
                {float(line.X1()), float(line.Y1()), float(line.X2()), float(line.Y2())},
                double(w) * (i - 2));
            EXPECT_NEAR(op.rect.left(), line.X1() + d.X, 0.01);
            EXPECT_NEAR(op.rect.top(), line.Y1() + d.Y, 0.01);
            EXPECT_NEAR(op.rect.right(), line.X2() + d.X, 0.01);
        }
    }
}

TEST_F(PrintRulesTest, MediaOfEachWidthPrintFiveStrokesThatWide) {
    cScreenObject *a = device(1500, 1500);
    cScreenObject *b = device(1500, 6000);
    cMediaSegment *segment = connect(*a, *b);
    ASSERT_NE(segment, nullptr);
    for (int width : {1, 2, 3, 4}) {
        SCOPED_TRACE(width);
        for (const auto &lineSegment : segment->LineSegs)
            for (const auto &line : lineSegment->Lines)
                line->Line->setBorderWidth(width);
        const std::vector<Drawn> lines = only(print({100, 100, 0, 0}), DrawKind::Line);
        ASSERT_EQ(lines.size() % 5, 0u);
        ASSERT_FALSE(lines.empty());
        for (const Drawn &line : lines)
            EXPECT_DOUBLE_EQ(line.style.pen.widthF(), width * printerPixel());
        // The outer strokes of a vertical line lie 4w twips apart.
        EXPECT_NEAR(std::abs(lines[4].rect.left() - lines[0].rect.left()), 4.0 * width, 0.01);
    }
}

TEST_F(PrintRulesTest, ItemPicturesLandInWholeTwips) {
    cScreenObject *item = device(3000, 3000);
    const PageMapping mapping{33.3f, 33.3f, 721.5f, 700};
    const std::vector<Drawn> pictures = only(print(mapping), DrawKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    const QRectF box = pictures[0].rect;
    EXPECT_DOUBLE_EQ(box.left(), std::round(box.left()));
    EXPECT_DOUBLE_EQ(box.bottom(), std::round(box.bottom()));
    EXPECT_NEAR(box.left(), 721.5 + 33.3 * item->Left() / 100, 0.5);
    EXPECT_NEAR(box.width(), 33.3 * item->Width() / 100, 1);
}

// A picture's bytes in a store that counts its reads.
class CountedBytes : public pictures::StoredBytes {
public:
    explicit CountedBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    QByteArray read() const override {
        ++reads;
        return m_bytes;
    }
    mutable int reads = 0;

private:
    QByteArray m_bytes;
};

struct PrintRulesTest::CountedPhotographs {
    QList<std::shared_ptr<CountedBytes>> stores;
    int reads() const {
        int all = 0;
        for (const auto &store : stores)
            all += store->reads;
        return all;
    }
};

PrintRulesTest::CountedPhotographs PrintRulesTest::photographsShownReduced(int count) {
    CountedPhotographs photographs;
    for (int i = 0; i < count; ++i) {
        QImage photograph(1200, 900, QImage::Format_RGB32);
        photograph.fill(QColor::fromHsv(i * 30, 255, 200));
        cScreenObject *item = device(1500 + i % 4 * 2000, 1500 + i / 4 * 1800);
        photographs.stores.append(std::make_shared<CountedBytes>(kvtest::pngOf(photograph)));
        // Stored in the design, then read from a store that counts.
        item->setItemPicture(design->TakePicture(photograph));
        const std::shared_ptr<cItemPicture> shown = item->ItemPicture();
        shown->setPicture(
            shown->Picture().withSource(pictures::PictureSource::stored(photographs.stores.last())));
        item->Move({item->Left(), item->Top(), 1440, 1080});
        EXPECT_TRUE(item->ItemPicture()->Picture().isReduced());
        photographs.stores.last()->reads = 0;
    }
    return photographs;
}

// A printout of many large pictures, each shown reduced on its sheet: each is read again
// once, at no more than the page records of it, in the same sizes as when it was read at 600
// dots an inch and then recorded; the pictures the printout holds in memory stay within its
// bound, the rest kept aside and put into the PDF file and the preview as they were read.
// Printed small, the pixels its window keeps are enough: nothing is read again.
TEST_F(PrintRulesTest, LargePicturesPrintAtTheirRecordedSizeWithinTheDocumentsBound) {
    constexpr int kPictures = 12;
    const CountedPhotographs photographs = photographsShownReduced(kPictures);
    const auto reads = [&] { return photographs.reads(); };
    const qint64 one = 600 * 450 * 4; // an inch and three quarters of a picture at 300 dots an inch
    const qint64 bound = 4 * one;
    const qint64 before = qint64(kvtest::heapMegabytesInUse() * (1 << 20));
    print::setHeldPictureBytes(bound);
    const std::vector<Drawn> pictures = only(print({100, 100, 0, 0}), DrawKind::Picture);
    page->surface.Action(print::ActionPrintAll); // the PDF file
    print::setHeldPictureBytes(print::kHeldPictureBytes);
    const qint64 grown = qint64(kvtest::heapMegabytesInUse() * (1 << 20)) - before;
    ASSERT_EQ(pictures.size(), size_t(kPictures));
    EXPECT_EQ(reads(), kPictures) << "each read once, also for the file";

    const print::RecordedDocument &document = page->surface.document();
    ASSERT_EQ(document.pictureCount(), kPictures);
    EXPECT_LE(document.heldPictureBytes(), bound);
    int held = 0;
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        held += document.holdsPicture(i);
        // As read at 600 dots an inch of 1440 x 1080 twips, then recorded.
        EXPECT_EQ(document.picture(i).size(), QSize(600, 450));
    }
    EXPECT_EQ(held, 4);
    EXPECT_LT(grown, kPictures * one) << "not every picture held";

    // The PDF file holds every picture, those kept aside too; so does a preview of the page.
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), page->pdfPath()});
    ASSERT_TRUE(list.waitForFinished(30000));
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_EQ(listed.count(QRegularExpression(QStringLiteral("\\bimage\\s+600\\s+450\\b"))), kPictures)
        << listed.toStdString();
    QImage preview(400, 400, QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter painter(&preview);
        document.replay(0, painter, 0.05);
    }
    EXPECT_EQ(reads(), kPictures) << "the preview draws what was recorded";
    const QRectF last = pictures.back().rect;
    EXPECT_NE(preview.pixelColor(int(last.center().x() * 0.05), int(last.center().y() * 0.05)),
              QColor(Qt::white))
        << "a picture kept aside is drawn";

    const int readBefore = reads();
    ASSERT_EQ(only(print({5, 5, 0, 0}), DrawKind::Picture).size(), size_t(kPictures));
    EXPECT_EQ(reads(), readBefore) << "printed small, what the window keeps is enough";
}

// A printout whose temporary folder has little room keeps aside no more than its share of
// it, leaving the rest to the working copies there: the pictures past the document's bound
// are read again as a page that shows them is painted, at the size recorded.
TEST_F(PrintRulesTest, PicturesPastTheTemporaryFoldersShareAreReadAgainWhenPainted) {
    constexpr int kPictures = 4;
    constexpr qint64 kOne = 600 * 450 * 4; // a picture as the page records it
    const CountedPhotographs photographs = photographsShownReduced(kPictures);
    const auto reads = [&] { return photographs.reads(); };
    // Room for one picture: a quarter of it takes none.
    const kvtest::FaultScope room([](win::faults::Point point, const QString &, qint64) {
        return point == win::faults::Point::FolderFreeRoom ? int(kOne >> 10) : 0;
    });
    print::setHeldPictureBytes(kOne);
    const auto bound = qScopeGuard([] { print::setHeldPictureBytes(print::kHeldPictureBytes); });
    ASSERT_EQ(only(print({100, 100, 0, 0}), DrawKind::Picture).size(), size_t(kPictures));
    EXPECT_EQ(reads(), kPictures) << "each read once as it is recorded";

    const print::RecordedDocument &document = page->surface.document();
    ASSERT_EQ(document.pictureCount(), kPictures);
    EXPECT_EQ(document.heldPictureBytes(), kOne);
    EXPECT_EQ(document.keptAsideBytes(), 0);
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(document.picture(i).size(), QSize(600, 450));
    }
    EXPECT_EQ(reads(), 2 * kPictures - 1) << "those not held read again as they are painted";
}

class OneMark : public WiringRoutes {
public:
    explicit OneMark(controls::Image *mark) : m_mark(mark) {}
    int domainCount() const override { return 2; }
    vb::Integer ReportWireDomainNumber(vb::Single, vb::Single) const override { return 0; }
    int locationCount() const override { return 0; }
    vb::Integer ReportLocationNumber(vb::Single, vb::Single) const override { return 0; }
    QString TiePath(vb::Integer, vb::Integer) const override { return {}; }
    vb::Integer OffpagePartner(vb::Integer) override { return 0; }
    controls::Control *WireImage(vb::Integer domain) const override { return domain == 2 ? m_mark : nullptr; }

private:
    controls::Image *m_mark;
};

TEST_F(PrintRulesTest, WiringDomainsComeLastAndEveryElementAdvancesTheProgress) {
    device(3000, 3000);
    box(0, 1, QRectF(500, 500, 900, 900));
    auto *mark = new controls::Image(form->picWorkarea);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    mark->setStretch(true);
    mark->setPicture(picture);
    mark->setGeometry(QRectF(1001, 2003, 305, 199));
    mark->setVisible(true);
    OneMark routes(mark);
    form->wiringRoutes = &routes;
    QList<int> steps;
    const std::vector<Drawn> ops = print({50, 50, 100, 200}, [&](int percent) { steps.append(percent); });
    form->wiringRoutes = nullptr;
    const std::vector<Drawn> pictures = only(ops, DrawKind::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures.back().rect, QRectF(100 + 500, 200 + 1001, 152, 99));
    // A shape, an item and two domains.
    EXPECT_EQ(steps, QList<int>({25, 50, 75, 100}));
}

TEST_F(PrintRulesTest, AnEmptySheetDrawsOnlyItsBackground) {
    EXPECT_TRUE(print({100, 100, 720, 720}).empty());
    QImage ground(40, 30, QImage::Format_RGB32);
    ground.fill(Qt::green);
    form->imgHidden->setPicture(ground);
    form->booBackgroundLoaded = true;
    const std::vector<Drawn> ops = print({50, 50, 720, 360});
    form->booBackgroundLoaded = false;
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, DrawKind::Picture);
    EXPECT_EQ(ops[0].rect.topLeft(), QPointF(720, 360));
    EXPECT_NEAR(ops[0].rect.width(), form->ViewWidth() / 2, 0.01);
}

} // namespace
