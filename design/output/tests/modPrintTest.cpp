// modPrintTest.cpp - a design sheet window printed as one page: the fit at 100 per cent,
// Expand to Fill up and down, centring, the shrink question, the frame before and after the
// image in the preview, headers with their codes, the logo and the margin it raises, the
// orientation, no printer, a failing printer, and the page read back from the PDF file.
#include "design/output/modPrint.h"
#include "design/model/cLabel.h"
#include "design/model/cPropertyName.h"
#include "design/output/LogoPicture.h"
#include "design/output/PrintContext.h"
#include "design/output/tests/PrintedPage.h"
#include "design/sheet/tests/MediaFixture.h"
#include "foundation/Fonts.h"
#include "foundation/Settings.h"
#include "platform/print/RecordedDocument.h"
#include "platform/vb/VbError.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace {

using namespace kvdesign;
using kvoutputtest::Drawn;
using kvoutputtest::PrintedPage;
using print::DrawKind;

// Waits at most 30 seconds and returns standard output alone. A program that cannot start gives an
// empty text, so the contains checks of the callers fail instead of hanging.
QString runTool(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs the printing code against a recorded page. The PrintContext hands out the page's surface,
// and the preview window is replaced by a list of the calls made to it.
class ModPrintTest : public kvsheettest::MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        context.vsPrinter1 = [this]() -> print::PrintSurface & { return page.surface; };
        context.showPreview = [this] { windowCalls.append(QStringLiteral("showPreview")); };
        context.unloadPreview = [this] { windowCalls.append(QStringLiteral("unloadPreview")); };
        context.letEventsRun = [] {};
        page.surface.setFontName(QStringLiteral("DejaVu Sans"));
        page.surface.setOrientation(print::Portrait);
        top->setTitle(QStringLiteral("Lab"));
        // A plain page setup, whatever the program's defaults.
        top->shtPrtPageBorder = 0;
        top->shtPrtCenterOutput = top->shtPrtExpandToFill = top->shtPrtBorderAround = false;
        top->shtPrtForceLandscape = false;
        // A test sets just the parts it checks, so a part left over from the defaults would show
        // up in the header or footer it compares.
        for (QString *part : {&top->shtPrtHeaderLeft, &top->shtPrtHeaderCenter, &top->shtPrtHeaderRight,
                              &top->shtPrtFooterLeft, &top->shtPrtFooterCenter, &top->shtPrtFooterRight})
            part->clear();
        // Last in the set-up, so that the first entry a test finds comes from its own print.
        states.calls.clear();
    }

    // The room between the page's inch margins.
    double roomWidth() const { return page.surface.pageWidth() - 2880; }
    // 2880 is two margins of 1440 twips. The figure is fixed and does not follow a margin that a
    // test or a logo has changed.
    double roomHeight() const { return page.surface.pageHeight() - 2880; }
    void sheetSize(double width, double height) {
        top->setSheetWidth(vb::Single(width));
        top->setSheetHeight(vb::Single(height));
    }

    // The frames around the sheet image: rectangles of the 2-twip black pen.
    std::vector<QRectF> frames() const {
        // Both conditions count: a filled rectangle, or one drawn with another pen width, belongs
        // to the sheet and is not a frame.
        std::vector<QRectF> found;
        for (const Drawn &op : page.only(DrawKind::Rectangle))
            if (op.style.pen.widthF() == 2 && op.style.brush.style() == Qt::NoBrush)
                found.push_back(op.rect);
        return found;
    }

    PrintedPage page;
    PrintContext context;
    // The names of the window calls in the order they came. A test that prints twice clears the
    // list in between.
    QStringList windowCalls;
};

// The widths are fractions of the room so that the scales come out round: half the room expands to
// 200 per cent, twice the room shrinks to 50. In the centred case the height already fills the
// room, so the scale stays at 100 although the width alone would allow 200, and the spare width
// makes the centring visible.
TEST_F(ModPrintTest, TheSheetImageIsScaledAndPlacedByThePageSettings) {
    const double room = roomWidth();
    const struct {
        const char *name;
        double width, height;
        bool expand, centre;
        double scale;
    } cases[] = {
        {"fits at 100", room - 1000, 8000, false, false, 100},
        {"expand up", room / 2, 4000, true, false, 200},
        {"expand down", room * 2, 6000, true, false, 50},
        {"centred across", room / 2, roomHeight(), true, true, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sheetSize(c.width, c.height);
        top->shtPrtExpandToFill = c.expand;
        top->shtPrtCenterOutput = c.centre;
        top->shtPrtBorderAround = true;
        ASSERT_TRUE(modPrint::PrintSheet(context, *top, false, false));
        const std::vector<QRectF> drawn = frames();
        ASSERT_EQ(drawn.size(), 2u); // before and after the image in the preview
        // The expected size comes from the form's view, scaled, with half a twip allowed for
        // rounding.
        EXPECT_NEAR(drawn[0].width(), form->ViewWidth() * c.scale / 100, 0.5);
        EXPECT_NEAR(drawn[0].height(), form->ViewHeight() * c.scale / 100, 0.5);
        // Centring is across the whole page width and not between the margins; without it the
        // frame starts at the left margin of 1440.
        const double left = c.centre ? (page.surface.pageWidth() - drawn[0].width()) / 2 : 1440;
        EXPECT_NEAR(drawn[0].left(), left, 0.5);
        EXPECT_NEAR(drawn[0].top(), 1440, 0.5);
        // Both frames must match exactly, or the preview would show a doubled line.
        EXPECT_EQ(drawn[0], drawn[1]);
    }
}

TEST_F(ModPrintTest, ADirectPrintDrawsTheFrameOnlyBeforeTheImage) {
    sheetSize(6000, 8000);
    top->shtPrtBorderAround = true;
    // Without a device there would be no picture after the frame, and the order could not be
    // checked.
    device(3000, 3000);
    // The third argument chooses the direct print, the fourth whether a strong shrink is asked
    // about.
    ASSERT_TRUE(modPrint::PrintSheet(context, *top, true, false));
    EXPECT_EQ(frames().size(), 1u);
    const std::vector<Drawn> ops = page.ops();
    ASSERT_GT(ops.size(), 1u);
    EXPECT_EQ(ops.front().kind, DrawKind::Rectangle); // the frame comes first
    EXPECT_EQ(ops[1].kind, DrawKind::Picture);        // then the device
    // The word boundary keeps a count such as 12 from passing as 1. The check needs pdfinfo on the
    // machine.
    EXPECT_EQ(runTool("pdfinfo", {page.pdfPath()}).contains(QRegularExpression("Pages:\\s+1\\b")), true);
}

TEST_F(ModPrintTest, AShrinkBelow95PerCentIsAskedFirst) {
    // A sheet 10,000 twips wide: 9,500 of room print it at 95 per cent, 9,490 at 94.9.
    const struct {
        double room;
        bool ask;
        int answer; // 0 OK, 1 Cancel
        bool printed;
    } cases[] = {
        {9500, true, 0, true}, {9490, true, 0, true}, {9490, true, 1, false}, {9490, false, 1, true}};
    sheetSize(10000, 6000);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << " ask " << c.ask << " answer " << c.answer);
        page.surface.setMarginLeft(1440);
        // The right margin takes what is left over, so the room is exactly the case's figure on
        // paper of any width.
        page.surface.setMarginRight(page.surface.pageWidth() - 1440 - c.room);
        // Queued before the call, because the question comes up while PrintSheet is running.
        answers.then(kv::UserAnswer::click(c.answer));
        // Questions add up over the cases, so the count before the call tells whether this one
        // asked.
        const int askedBefore = int(answers.asked().size());
        EXPECT_EQ(modPrint::PrintSheet(context, *top, false, c.ask), c.printed);
        const bool asked = int(answers.asked().size()) > askedBefore;
        EXPECT_EQ(asked, c.ask && c.room < 9500);
        if (asked) {
            EXPECT_TRUE(answers.last().prompt.contains(QStringLiteral("shrink the printed image to 94.9%")))
                << answers.last().prompt.toStdString();
        }
        // A declined shrink drops the document.
        EXPECT_EQ(page.surface.pageCount(), c.printed ? 1 : 0);
        EXPECT_FALSE(page.surface.isDocumentOpen());
        if (!asked)
            answers.then(kv::UserAnswer::escape()); // keep the queue in step
    }
}

TEST_F(ModPrintTest, HeaderPartsGetTheirCodesAndTheLogoRaisesItsMargin) {
    // Only the first &S of a part is replaced by the title, so this gives "Lab&S".
    top->shtPrtHeaderLeft = QStringLiteral("&S&S");
    // A part with &L becomes the logo as a whole: its other words are dropped and the centre of
    // the header text stays empty.
    top->shtPrtHeaderCenter = QStringLiteral("&L and words");
    top->shtPrtHeaderRight = QStringLiteral("Page %d");
    // The lower-case code works as well.
    top->shtPrtFooterLeft = QStringLiteral("&s");
    top->shtPrtFooterCenter = QStringLiteral("&F");
    QImage logo(32, 40, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    context.imgLogo = logo;
    kv::settings().PrintLayoutDefaults.LogoSize = QStringLiteral("100%");
    sheetSize(6000, 8000);
    top->shtPrtBorderAround = true;
    ASSERT_TRUE(modPrint::PrintSheet(context, *top, false, false));
    EXPECT_EQ(page.surface.header(), QStringLiteral("Lab&S||Page %d"));
    EXPECT_EQ(page.surface.footer(), QStringLiteral("Lab|") + design->strFileName() + QStringLiteral("|"));
    const std::vector<Drawn> pictures = page.only(DrawKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // At 100 per cent a pixel is 20 twips: 32 x 40 pixels become 640 x 800, centred at the top
    // edge of the page.
    EXPECT_EQ(pictures[0].rect, QRectF((page.surface.pageWidth() - 640) / 2, 0, 640, 800));
    // The logo's 800 twips and 144 more, a tenth of an inch.
    EXPECT_DOUBLE_EQ(page.surface.marginTop(), 944);
    EXPECT_DOUBLE_EQ(frames().front().top(), 944); // the image starts below the logo

    // A size without a number: no logo, and half an inch of margin.
    kv::settings().PrintLayoutDefaults.LogoSize = QStringLiteral("abc");
    // The logo moves from the header to the footer, so now the bottom margin is the one to change.
    top->shtPrtHeaderCenter.clear();
    top->shtPrtFooterRight = QStringLiteral("&L");
    ASSERT_TRUE(modPrint::PrintSheet(context, *top, false, false));
    EXPECT_TRUE(page.only(DrawKind::Picture).empty());
    EXPECT_DOUBLE_EQ(page.surface.marginBottom(), 720);
}

// The first bytes of a PNG file that says it is width x height pixels, and no more.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
    // The checksum PNG asks for: the register starts as all ones, takes the bits lowest first and
    // is inverted at the end.
    const auto crc32 = [](const QByteArray &bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (char byte : bytes) {
            // The cast matters where char is signed: a byte from 0x80 up would otherwise spread
            // its sign over the whole register.
            crc ^= quint8(byte);
            // Subtracting the low bit from 0 gives a mask of all ones or of zeros, so the
            // polynomial is applied only when that bit was set.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG stores numbers with the highest byte first. The length is given because 20000 starts
    // with two zero bytes, which would end a C string.
    const auto bigEndian = [](quint32 value) {
        const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        return QByteArray(bytes, 4);
    };
    // Four bytes of type, then 13 of data: width, height and five bytes for 8-bit RGB without
    // interlacing. The explicit 5 keeps the trailing zeros.
    const QByteArray ihdr =
        QByteArray("IHDR") + bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\0\0\0", 5);
    // The length counts the 13 data bytes alone, while the checksum covers the type as well.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + ihdr + bigEndian(crc32(ihdr));
}

TEST_F(ModPrintTest, PicturesOfNoSizeOrOfAHugeSizeGiveTheIconOrNothing) {
    // A logo file of 20,000 x 20,000 pixels is refused before it is decoded: the icon prints.
    const QString huge = page.dir.filePath(QStringLiteral("huge.png"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngHeaderOnly(20000, 20000));
    // Closed before loading, since the bytes may still be in the file's buffer until then.
    file.close();
    EXPECT_EQ(LoadLogoPicture(huge), MainIconPicture());
    // A logo of no size draws nothing and leaves half an inch of margin.
    page.surface.StartDoc();
    // Called directly, so the test itself opens and ends the document, which PrintSheet otherwise
    // does.
    modPrint::DrawLogo(1, 100, QImage(), page.surface);
    page.surface.EndDoc();
    EXPECT_TRUE(page.only(DrawKind::Picture).empty());
    EXPECT_DOUBLE_EQ(page.surface.marginTop(), 720);
}

TEST_F(ModPrintTest, TheHeaderFontIsTheSheetsOrTheLabelFontAt20Points) {
    top->shtPrtHeaderFontname = QStringLiteral("DejaVu Serif");
    top->shtPrtHeaderFontsize = QStringLiteral("9.5");
    top->shtPrtHeaderFontItalic = true;
    modPrint::SetHeaderFont(context, *top);
    EXPECT_EQ(page.surface.headerFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(page.surface.headerFont().pointSizeF(), 9.5);
    EXPECT_TRUE(page.surface.headerFont().italic());
    // Only the name is cleared. The size of 9.5 is still set, yet it is ignored without a name and
    // 20 points are used.
    top->shtPrtHeaderFontname.clear();
    modPrint::SetHeaderFont(context, *top);
    EXPECT_EQ(page.surface.headerFont().family(), kv::LabelFontName());
    EXPECT_DOUBLE_EQ(page.surface.headerFont().pointSizeF(), 20);
    EXPECT_TRUE(page.surface.headerFont().italic()); // kept as it was
}

TEST_F(ModPrintTest, PreviewAndPrintShowOrUnloadTheWindowInThePrintingState) {
    sheetSize(6000, 8000);
    EXPECT_TRUE(modPrint::PrintDesignSheet(context, *top, false));
    EXPECT_EQ(windowCalls, QStringList({"showPreview"}));
    EXPECT_EQ(states.calls.first(), QStringLiteral("SetState: ST_Printing"));
    // The printing state must be left again at the end, whatever the outcome; the tests for no
    // printer and a failing one check the same.
    EXPECT_EQ(states.calls.last(), QStringLiteral("ResetToBaseState"));
    windowCalls.clear();
    EXPECT_TRUE(modPrint::PrintDesignSheet(context, *top, true));
    EXPECT_EQ(windowCalls, QStringList({"unloadPreview"}));
    // Declined: unloaded, no page.
    windowCalls.clear();
    // 30000 twips are more than 20 inches, so the sheet needs a shrink far below 95 per cent and
    // the question comes up.
    sheetSize(30000, 8000);
    answers.then(kv::UserAnswer::click(1));
    EXPECT_FALSE(modPrint::PrintDesignSheet(context, *top, false));
    EXPECT_EQ(windowCalls, QStringList({"unloadPreview"}));
}

TEST_F(ModPrintTest, WithoutAPrinterThePlannerIsToldAndNothingIsDrawn) {
    print::PrintSurface none;
    none.adoptPrinter(nullptr); // not even the PDF file printer
    // The context outlives this local surface, so nothing may print through it after the test
    // body.
    context.vsPrinter1 = [&none]() -> print::PrintSurface & { return none; };
    for (const bool now : {false, true}) {
        SCOPED_TRACE(now ? "print" : "preview");
        const int askedBefore = int(answers.asked().size());
        answers.then(kv::UserAnswer::click(0));
        EXPECT_FALSE(modPrint::PrintDesignSheet(context, *top, now));
        // Exactly one message, for the preview as for the print.
        ASSERT_EQ(int(answers.asked().size()), askedBefore + 1);
        EXPECT_EQ(answers.last().prompt, QStringLiteral("No Printer Defined"));
        EXPECT_TRUE(windowCalls.isEmpty());
        EXPECT_EQ(none.pageCount(), 0);
        EXPECT_EQ(states.calls.last(), QStringLiteral("ResetToBaseState"));
    }
}

TEST_F(ModPrintTest, AFailingPrinterEndsTheJobWithUserError151) {
    // A sheet that fits, so that no shrink question comes before the error.
    sheetSize(6000, 8000);
    // The PDF file cannot be written: its folder is a file.
    const QString blocker = page.dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    page.surface.usePdfFile(blocker + QStringLiteral("/page.pdf"));
    EXPECT_FALSE(modPrint::PrintDesignSheet(context, *top, true));
    // 482 is Visual Basic's number for a printer error.
    EXPECT_TRUE(logged(QStringLiteral("Error printing design sheet. Error was 482 -- ")));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("ShowStatusMessage: Error printing design sheet.")));
    // Stops here if nothing was asked, because last() needs an entry.
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_TRUE(answers.last().prompt.startsWith(QStringLiteral("KV151: ")));
    EXPECT_TRUE(windowCalls.isEmpty()); // neither shown nor unloaded
    EXPECT_EQ(states.calls.last(), QStringLiteral("ResetToBaseState"));
}

TEST_F(ModPrintTest, TheOrientationFollowsTheViewAndForceLandscape) {
    top->shtPrtForceLandscape = true;
    modPrint::ForceOrientation(context, *top);
    EXPECT_EQ(page.surface.orientation(), print::Landscape);
    top->shtPrtForceLandscape = false;
    // The page is still Landscape from the first call, so this shows that the orientation is set
    // back and not just left alone.
    modPrint::ForceOrientation(context, *top);
    EXPECT_EQ(page.surface.orientation(), print::Portrait);
}

TEST_F(ModPrintTest, AScaleNotAbove0DrawsNothing) {
    // Something to draw, so that an empty page proves the refusal.
    device(3000, 3000);
    page.surface.StartDoc();
    // One factor is bad in each call and the other is good: either is enough to refuse, whether 0
    // or negative.
    modPrint::getSheetImage(context, *top, 0, 100, 720, 720);
    modPrint::getSheetImage(context, *top, 100, -5, 720, 720);
    page.surface.EndDoc();
    EXPECT_TRUE(page.ops().empty());
    EXPECT_TRUE(logged(QStringLiteral("Routine getSheetImage has been called with invalid scale factors.")));
}

TEST_F(ModPrintTest, ThePrintedPdfHoldsTheLabelsAndTheHeader) {
    cPropertyName catalogue; // free texts
    catalogue.install(model);
    cScreenObject *a = device(2000, 2000);
    cScreenObject *b = device(5000, 2000);
    connect(*a, *b);
    std::shared_ptr<cScreenObject> note = top->NewLabel();
    static_cast<cLabel *>(note->objActual())->setCaption(QStringLiteral("Wiring closet"));
    note->Move({1000.0, 5000.0, 3000.0, 400.0});
    note->setVisible(true);
    sheetSize(8000, 8000);
    top->shtPrtHeaderLeft = QStringLiteral("Plan &S");
    ASSERT_TRUE(modPrint::PrintSheet(context, *top, true, false));
    // The final "-" sends the text to standard output, where runTool picks it up.
    const QString text = runTool("pdftotext", {"-layout", page.pdfPath(), "-"});
    EXPECT_TRUE(text.contains(QStringLiteral("Plan Lab"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Wiring closet"))) << text.toStdString();
    // The model outlives the local catalogue, so it gets the fixture's labels back and lets go of
    // the free text maker before the catalogue goes.
    model.labels = &labels;
    model.newFreeText = nullptr;
}

} // namespace
