// PdfOutputTest.cpp - the pages held, printed to PDF files and read back with pdfinfo and
// pdftotext; a printer that fails in the middle of a job.
#include "platform/print/PrintSurface.h"

#include "platform/vb/VbError.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace print {
namespace {

QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdfPages(const QString &path) {
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run("pdfinfo", {path}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfText(const QString &path) {
    return run("pdftotext", {"-layout", path, "-"});
}

class PdfOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        pdf = dir.filePath("out.pdf");
        surface.usePdfFile(pdf);
        surface.setFontName("DejaVu Sans");
        surface.setHeaderFontName("DejaVu Sans");
    }
    // Three pages, each with its number in the footer and a line of its own.
    void threePages() {
        surface.StartDoc();
        surface.setFooter("||Page %d");
        for (int p = 1; p <= 3; ++p) {
            if (p > 1)
                surface.NewPage();
            surface.setCurrentY(2000);
            surface.printText(QStringLiteral("Content of sheet %1").arg(p));
        }
        surface.EndDoc();
    }

    QTemporaryDir dir;
    QString pdf;
    PrintSurface surface;
};

TEST_F(PdfOutputTest, OutOfPreviewModeTheDocumentIsPrintedWhenItEnds) {
    surface.setPreviewMode(false);
    threePages();
    EXPECT_EQ(pdfPages(pdf), 3);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Content of sheet 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 3")) << text.toStdString();
}

// Japanese is one of the suite's two languages: its texts reach the paper, not blanks.
TEST_F(PdfOutputTest, JapaneseTextsArePrintedInAJapaneseFont) {
    surface.setPreviewMode(false);
    surface.StartDoc();
    surface.setCurrentY(2000);
    surface.printText(QStringLiteral("ルーター 東京 1"));
    surface.EndDoc();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("ルーター 東京 1"))) << pdfText(pdf).toStdString();
    const QString fonts = run("pdffonts", {pdf});
    EXPECT_TRUE(fonts.contains("IPA") || fonts.contains("CJK") || fonts.contains("Gothic"))
        << fonts.toStdString();
}

TEST_F(PdfOutputTest, InPreviewModeNothingIsPrintedUntilAsked) {
    threePages();
    EXPECT_FALSE(QFileInfo::exists(pdf));
    surface.setPreviewPage(2);
    surface.Action(ActionPrintPage);
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(pdfText(pdf).contains("Content of sheet 2"));
    EXPECT_FALSE(pdfText(pdf).contains("Content of sheet 1"));
    surface.Action(ActionPrintAll);
    EXPECT_EQ(pdfPages(pdf), 3);
}

TEST_F(PdfOutputTest, LandscapePagesComeOutLandscape) {
    surface.setOrientation(Landscape);
    surface.setPreviewMode(false);
    threePages();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                          .match(run("pdfinfo", {pdf}));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());
}

TEST_F(PdfOutputTest, ARunWritesItsDocumentsToTheFileTogether) {
    // A sheet's drawing (portrait, three pages) and its spreadsheet (landscape, one page),
    // printed one after the other as Print Selection does.
    surface.setPreviewMode(false);
    surface.beginPrintRun();
    threePages();
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "nothing is written before the run ends";
    surface.setOrientation(Landscape);
    surface.StartDoc();
    surface.setCurrentY(2000);
    surface.printText(QStringLiteral("The spreadsheet"));
    surface.EndDoc();
    surface.setOrientation(Portrait);
    surface.endPrintRun();
    ASSERT_EQ(pdfPages(pdf), 4);
    const QString text = pdfText(pdf);
    EXPECT_LT(text.indexOf("Content of sheet 1"), text.indexOf("The spreadsheet")) << text.toStdString();
    EXPECT_TRUE(text.contains("Content of sheet 3")) << text.toStdString();
    const QString sizes = run("pdfinfo", {"-f", "1", "-l", "4", pdf});
    const QRegularExpression size(QStringLiteral("Page\\s+(\\d) size:\\s+([\\d.]+) x ([\\d.]+)"));
    for (auto it = size.globalMatch(sizes); it.hasNext();) {
        const QRegularExpressionMatch page = it.next();
        SCOPED_TRACE(page.captured(1).toStdString());
        EXPECT_EQ(page.captured(2).toDouble() > page.captured(3).toDouble(), page.captured(1) == "4")
            << "the spreadsheet's page alone is landscape";
    }
    EXPECT_EQ(surface.orientation(), Portrait);

    // Out of a run each document replaces the file again.
    surface.StartDoc();
    surface.printText(QStringLiteral("alone"));
    surface.EndDoc();
    EXPECT_EQ(pdfPages(pdf), 1);
}

// The PDF file printer asks for its file each time pages go out and forgets it after; a
// question answered with nothing prints nothing and fails nothing; a run asks once.
TEST_F(PdfOutputTest, ThePdfFilePrinterAsksForItsFileAtEachPrintAndOncePerRun) {
    QStringList answers = {dir.filePath("first.pdf"), QString(), dir.filePath("run.pdf")};
    QStringList askedFor;
    PrintSurface::setPdfFileQuestion([&](const QString &documentName) {
        askedFor.append(documentName);
        return answers.takeFirst();
    });
    surface.usePdfFile({});
    EXPECT_TRUE(surface.isPdfFilePrinter());
    EXPECT_EQ(surface.deviceName(), "Print to File (PDF)");
    EXPECT_EQ(surface.port(), "PDF");
    EXPECT_GT(surface.pageHeight(), 0);
    surface.setDocumentName("Plan A");
    surface.setPreviewMode(false);
    threePages();
    EXPECT_EQ(pdfPages(dir.filePath("first.pdf")), 3);
    EXPECT_TRUE(surface.isPdfFilePrinter()) << "the file is asked for again next time";
    EXPECT_NO_THROW(threePages()); // cancelled
    EXPECT_EQ(QDir(dir.path()).entryList({"*.pdf"}), QStringList({"first.pdf"}));

    surface.beginPrintRun();
    threePages();
    threePages();
    EXPECT_EQ(askedFor.size(), 2);
    surface.endPrintRun();
    EXPECT_EQ(askedFor, QStringList({"Plan A", "Plan A", "Plan A"}));
    EXPECT_EQ(pdfPages(dir.filePath("run.pdf")), 6);

    // Without a way to ask, the print fails in words and the pages stay.
    PrintSurface::setPdfFileQuestion({});
    try {
        threePages();
        ADD_FAILURE() << "printed without a file";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::Printer);
    }
    EXPECT_EQ(surface.pageCount(), 3);
}

// A run of a sheet and its bill of materials is one file, named after its first document as
// the printer's document is.
TEST_F(PdfOutputTest, ARunAsksForItsFileByTheNameOfItsFirstDocument) {
    QStringList askedFor;
    PrintSurface::setPdfFileQuestion([&](const QString &documentName) {
        askedFor.append(documentName);
        return dir.filePath("run.pdf");
    });
    surface.usePdfFile({});
    surface.setPreviewMode(false);
    surface.beginPrintRun();
    surface.setDocumentName("Plan A");
    threePages();
    surface.setDocumentName("Bill of Materials");
    threePages();
    surface.endPrintRun();
    PrintSurface::setPdfFileQuestion({});
    EXPECT_EQ(askedFor, QStringList({"Plan A"}));
    EXPECT_EQ(pdfPages(dir.filePath("run.pdf")), 6);
}

// Where the system has no print queue, the default printer is the PDF file printer.
TEST(PdfFilePrinter, IsTheDefaultPrinterWithoutAPrintQueue) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a print queue";
    PrintSurface surface;
    EXPECT_TRUE(surface.hasPrinter());
    EXPECT_TRUE(surface.isPdfFilePrinter());
    EXPECT_GT(surface.pageHeight(), 0);
    EXPECT_FALSE(surface.usePrinter("no such printer"));
    EXPECT_TRUE(surface.isPdfFilePrinter());
    surface.adoptPrinter(nullptr);
    EXPECT_FALSE(surface.hasPrinter());
    EXPECT_TRUE(surface.usePrinter());
    EXPECT_TRUE(surface.isPdfFilePrinter());
}

TEST_F(PdfOutputTest, APrinterThatCannotStartRaisesAPrinterErrorAndKeepsThePages) {
    surface.usePdfFile(dir.filePath("no/such/folder/out.pdf"));
    threePages();
    try {
        surface.Action(ActionPrintAll);
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::Printer);
    }
    EXPECT_EQ(surface.pageCount(), 3);
}

// A device that refuses its second page, as a printer running out of paper would.
class FailingWriter : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    bool newPage() override { return false; }
};

TEST_F(PdfOutputTest, APrinterFailingInTheMiddleOfAJobRaisesAPrinterError) {
    threePages();
    FailingWriter writer(dir.filePath("failing.pdf"));
    try {
        surface.printTo(writer, 1, 3);
        FAIL() << "no error";
    } catch (const vb::VbError &e) {
        EXPECT_EQ(e.number(), vb::Err::Printer);
        EXPECT_TRUE(e.description().contains("page 2"));
    }
    surface.Action(ActionPrintAll); // the surface goes on printing afterwards
    EXPECT_EQ(pdfPages(pdf), 3);
}

TEST_F(PdfOutputTest, PicturesAndShapesReachThePdf) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    surface.setPreviewMode(false);
    surface.StartDoc();
    surface.setDrawRect(1440, 1440, 2880, 2160);
    surface.drawPicture(picture);
    surface.setPenWidth(0);
    surface.DrawCommand(DrawEllipse);
    surface.drawRoundRect(1440, 3000, 4000, 4000, 300, 300);
    surface.EndDoc();
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(run("pdfimages", {"-list", pdf}).contains("image"))
        << run("pdfimages", {"-list", pdf}).toStdString();
}

} // namespace
} // namespace print
