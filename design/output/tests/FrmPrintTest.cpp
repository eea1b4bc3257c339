// FrmPrintTest.cpp - the Print Preview window driven offscreen by its controls' names over
// an engine that records what it is asked and draws pages of its own: the first zoom,
// zoom keys and typed zooms, paging, Print Page, Print, Layout and the printer setup with
// its orientation question.
#include "design/output/FrmPrint.h"

#include "design/output/PreviewSteps.h"
#include "design/sheet/fakes/RecordingSpreadsheet.h"
#include "design/sheet/tests/SheetFixture.h"
#include "foundation/MessageBox.h"
#include "platform/print/PreviewView.h"
#include "platform/print/PrintSurface.h"
#include "platform/print/ReportEngine.h"
#include "platform/print/tests/ReportFixture.h"

#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace kvsheettest;

// Runs the pdfinfo tool on the file. When no page count can be read, as for a missing file or
// tool, the result is -1, which no expected count matches.
int previewPdfPages(const QString &path) {
    QProcess info;
    info.start("pdfinfo", {path});
    info.waitForFinished(30000);
    // A line such as "Pages:           3" gives 3.
    const auto match =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The "-" makes pdftotext write to its standard output. If it yields nothing the text is empty, so
// a check for some page's words fails.
QString previewPdfText(const QString &path) {
    QProcess text;
    text.start("pdftotext", {path, "-"});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Stands in for the rest of the program: the services add a line to calls and then behave as the
// flags below say. They read the flags when called, so a test can load the window first and set a
// flag afterwards.
class FrmPrintTest : public OpenSheetTest {
protected:
    void SetUp() override {
        OpenSheetTest::SetUp();
        pdf = dir.filePath("preview.pdf");
        services.activeSheetWindow = [this] { return top.get(); };
        // The entry holds now and ask as digits: "PrintSheet 1 0" is a direct print without the
        // shrink question. It is noted before the failure is raised, so a failed call is listed
        // too.
        services.PrintSheet = [this](FrmPrint &form, cSheetWindow &, bool now, bool ask) {
            calls << QStringLiteral("PrintSheet %1 %2").arg(now).arg(ask);
            if (failPrint)
                vb::raise(vb::Err::Printer, "out of paper");
            // The pages are drawn even for a declined shrink; the result alone tells the window
            // about it.
            drawPages(form, pages);
            return !declineShrink;
        };
        services.ForceOrientation = [this](FrmPrint &form, cSheetWindow &window) {
            calls << QStringLiteral("ForceOrientation");
            form.surface().setOrientation(window.shtPrtForceLandscape ? print::Landscape : print::Portrait);
        };
        services.RenderGrid = [this](FrmPrint &, cSheetWindow &) { calls << QStringLiteral("RenderGrid"); };
        services.showPageSetup = [this](FrmPrint &form) {
            calls << QStringLiteral("PageSetup");
            // Assigned on each call, so a flag left over from an earlier page setup is cleared
            // when nothing changes.
            form.changeflag = pageSetupChanges;
        };
        services.setLogo = [this](const QImage &picture) { logo = picture; };
        services.printerSetup = [this](QPrinter &printer) {
            calls << QStringLiteral("PrinterSetup");
            // The printer is turned before the result is given, as a setup dialog would change the
            // printer it was handed.
            if (setupTurnsTo)
                printer.setPageOrientation(*setupTurnsTo);
            return setupAccepted;
        };
        services.ResetToBaseState = [this] { calls << QStringLiteral("ResetToBaseState"); };
    }
    void TearDown() override {
        // The window goes first, since its services point back into this fixture.
        preview.reset();
        // A spreadsheet form made for a test records into this fixture's calls, so the
        // designs close while the list is still here.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        // No event loop runs at this point, so objects waiting for deleteLater are deleted here,
        // while the members they may refer to still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Loads the window printing to the PDF file and builds a preview of `count` pages.
    FrmPrint &load(int count = 1) {
        preview = std::make_unique<PrintPreviewWindow>(services);
        FrmPrint &form = preview->Load();
        form.surface().usePdfFile(pdf);
        // Follows usePdfFile so that the caption names the test's file.
        form.update_printername();
        drawPages(form, count);
        return form;
    }
    static void drawPages(FrmPrint &form, int count) {
        print::PrintSurface &s = form.surface();
        s.StartDoc();
        // StartDoc already opens the first page, so three pages need two NewPage calls.
        for (int p = 1; p <= count; ++p) {
            if (p > 1)
                s.NewPage();
            s.setCurrentY(2000);
            // The number in the text lets a test tell from the PDF which page was printed.
            s.printText(QStringLiteral("Sheet page %1").arg(p));
        }
        s.EndDoc();
    }
    // Shows the window as the engine does, without waiting for it to close.
    static void show(FrmPrint &form) {
        form.show();
        // Handles the events that showing has queued, so the first zoom and the caption are in
        // place when the test looks.
        QCoreApplication::processEvents();
    }
    template <class Control> static Control *named(FrmPrint &form, const char *name) {
        auto *found = form.findChild<Control *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The keys go to the zoom box, where the page keys step the zoom.
    static void key(FrmPrint &form, Qt::Key key) { QTest::keyClick(form.Combo1, key); }
    static QString status(FrmPrint &form) { return named<QLabel>(form, "SSPanel1")->text(); }

    QTemporaryDir dir;
    QString pdf;
    PrintPreviewServices services;
    std::unique_ptr<PrintPreviewWindow> preview;
    QStringList calls;
    // Declared after calls, because its initialiser takes that list and members are initialised in
    // order of declaration.
    fakes::RecordingSpreadsheetForms spreadsheetForms{calls};
    QImage logo;
    int pages = 1;
    // These defaults describe a smooth run: printing works, the shrink is accepted, the page setup
    // changes nothing and the printer setup is confirmed.
    bool failPrint = false, declineShrink = false, pageSetupChanges = false, setupAccepted = true;
    // Empty means that the printer setup leaves the orientation alone.
    std::optional<QPageLayout::Orientation> setupTurnsTo;
};

TEST_F(FrmPrintTest, LoadingNamesEveryControlAndSetsCaptionsAndTheLogo) {
    FrmPrint &form = load();
    for (const char *name :
         {"SSPanel2", "PreviousPage", "NextPage", "ZoomIn", "Combo1", "ZoomOut", "Layout", "PrinterSetup",
          "PrintSheetButton", "PrintPage", "vsPrinter1", "SSPanel1", "vsPrinter2", "imgHandCursor"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(form.findChild<QWidget *>(QLatin1String(name)), nullptr);
    }
    EXPECT_EQ(named<QPushButton>(form, "PreviousPage")->text(), "<<");
    EXPECT_EQ(named<QPushButton>(form, "Layout")->text(), "Layout...");
    EXPECT_EQ(named<QPushButton>(form, "PrintPage")->text(), "Print Page");
    EXPECT_EQ(form.windowTitle(), "Print Preview -- preview.pdf on PDF");
    EXPECT_EQ(form.surface().documentName(), "Design Sheet");
    EXPECT_FALSE(form.vsPrinter2->isVisible());
    EXPECT_EQ(form.Combo1->count(), 10);
    // The entries carry their zoom as item data; the last one is the upper limit.
    EXPECT_EQ(form.Combo1->itemData(9).toInt(), 200);
    EXPECT_FALSE(logo.isNull()) << "the main icon stands in for the logo \"none\"";
}

TEST_F(FrmPrintTest, TheLogoFileIsLoadedWhenItIsAPicture) {
    QImage picture(24, 12, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = dir.filePath("logo.png");
    picture.save(file);
    // Has to be set before load, because the logo is handed over while the window loads.
    kv::settings().PrintLayoutDefaults.LogoFilename = file;
    load();
    // The uneven size tells this picture from the icon that is used without a logo file.
    EXPECT_EQ(logo.size(), QSize(24, 12));
}

TEST_F(FrmPrintTest, WithoutAPrinterTheCaptionSaysSo) {
    preview = std::make_unique<PrintPreviewWindow>(services);
    FrmPrint &form = preview->Load();
    form.surface().adoptPrinter(nullptr); // not even the PDF file printer
    // Nothing here calls update_printername, so the caption checked next comes from loading and
    // showing the window.
    show(form);
    EXPECT_EQ(form.windowTitle(), "Print Preview -- No Printer Defined");
}

TEST_F(FrmPrintTest, TheFirstShowZoomsTo40AndPageKeysStepByTen) {
    FrmPrint &form = load();
    // The file is changed after loading to prove that showing the window brings the caption up to
    // date.
    form.surface().usePdfFile(dir.filePath("other.pdf"));
    show(form);
    EXPECT_EQ(form.windowTitle(), "Print Preview -- other.pdf on PDF");
    EXPECT_EQ(form.surface().zoom(), 40);
    EXPECT_EQ(form.Combo1->currentText(), "40%");
    EXPECT_EQ(status(form), "Display has been zoomed to 40 percent.");
    // The keys lead from 40 up to 50, then by two steps down over 40 to 30.
    key(form, Qt::Key_PageUp);
    EXPECT_EQ(form.surface().zoom(), 50);
    key(form, Qt::Key_PageDown);
    key(form, Qt::Key_PageDown);
    EXPECT_EQ(form.surface().zoom(), 30);
    EXPECT_EQ(form.Combo1->currentText(), "30%");

    // From 200 the next step would be 210, which is out of range, so the zoom and its status text
    // stay at 200. The same holds below 20.
    form.myZoom(200);
    key(form, Qt::Key_PageUp);
    EXPECT_EQ(form.surface().zoom(), 200);
    EXPECT_EQ(status(form), "Display has been zoomed to 200 percent.");
    form.myZoom(20);
    key(form, Qt::Key_PageDown);
    EXPECT_EQ(form.surface().zoom(), 20);

    // Hiding and showing activates the window again; a second first zoom would put it back to 40.
    form.hide();
    show(form); // later activations keep the zoom
    EXPECT_EQ(form.surface().zoom(), 20);
}

// The rows build on each other: "abc", "500" and "19" are refused and must leave the 45 that the
// first row set. The percent sign is accepted, and 20 itself is still in range.
TEST_F(FrmPrintTest, TypedZoomsTakeValuesFrom20To200) {
    FrmPrint &form = load();
    show(form);
    const struct {
        const char *typed;
        double zoom;
    } cases[] = {{"45", 45}, {"abc", 45}, {"500", 45}, {"19", 45}, {"120%", 120}, {"20", 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        form.Combo1->setEditText(QLatin1String(c.typed));
        EXPECT_EQ(form.surface().zoom(), c.zoom);
        EXPECT_EQ(status(form), QStringLiteral("Display has been zoomed to %1 percent.").arg(c.zoom));
    }
    // A typed zoom between the steps goes to a round ten: up from 45 gives 50, down from 45 gives
    // 30, not 40.
    form.Combo1->setEditText("45");
    form.ZoomIn->click();
    EXPECT_EQ(form.surface().zoom(), 50);
    form.Combo1->setEditText("45");
    form.ZoomOut->click();
    EXPECT_EQ(form.surface().zoom(), 30);
    form.Combo1->setCurrentIndex(4);
    // Qt sends activated for a choice by the user but not for setCurrentIndex, so the test sends
    // it itself.
    form.Combo1->activated(4);
    EXPECT_EQ(form.surface().zoom(), 100);
}

TEST_F(FrmPrintTest, PagingStopsAtTheFirstAndLastPage) {
    FrmPrint &form = load(3);
    show(form);
    // Already on page 1, the click changes no page but still writes the status text.
    form.PreviousPage->click();
    EXPECT_EQ(form.surface().previewPage(), 1);
    EXPECT_EQ(status(form), "Page 1 of 3.");
    // From page 1 the three clicks lead to 2, 3 and again 3.
    for (int i = 0; i < 3; ++i)
        form.NextPage->click();
    EXPECT_EQ(form.surface().previewPage(), 3);
    EXPECT_EQ(status(form), "Page 3 of 3.");
    form.PreviousPage->click();
    EXPECT_EQ(status(form), "Page 2 of 3.");
}

TEST_F(FrmPrintTest, PrintPageShowsForSeveralPagesAndPrintsThePageShown) {
    FrmPrint &one = load(1);
    show(one);
    EXPECT_FALSE(one.PrintPage->isVisible());
    // Closes off the one-page window before the second is loaded; the reference to it must not be
    // used from here on.
    preview.reset();

    FrmPrint &form = load(3);
    show(form);
    EXPECT_TRUE(form.PrintPage->isVisible());
    // Moving to page 2 first shows that the page in view is printed, and not simply the first one.
    form.NextPage->click();
    form.PrintPage->click();
    EXPECT_EQ(previewPdfPages(pdf), 1);
    EXPECT_TRUE(previewPdfText(pdf).contains("Sheet page 2"));
}

TEST_F(FrmPrintTest, APrinterFailingWhilePagesGoOutShowsUserError151) {
    FrmPrint &form = load(3);
    show(form);
    // The folder does not exist, so the file cannot be written. The pages were drawn before this,
    // which makes the printing itself the step that fails.
    form.surface().usePdfFile(dir.filePath("no/such/folder/out.pdf"));
    // The answer is queued ahead of the click, because the message is asked for within it.
    answers.then(kv::UserAnswer::click(0));
    form.PrintPage->click();
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.last().prompt.startsWith("KV151: Unexpected error during print processing."));
    EXPECT_TRUE(form.isVisible());
    // The failure costs the preview nothing: its three pages are still there.
    EXPECT_EQ(form.surface().pageCount(), 3);
}

TEST_F(FrmPrintTest, PrintBuildsADesignSheetAgainForThePrinterWithoutAsking) {
    FrmPrint &form = load();
    show(form);
    form.PrintSheetButton->click();
    // The digits mean print now and do not ask: the shrink was a matter for the preview.
    EXPECT_EQ(calls, QStringList{"PrintSheet 1 0"});
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FrmPrintTest, PrintSendsEveryPageOfASpreadsheetPreview) {
    // Must be in place before SwitchState, which needs a spreadsheet form for the new view.
    sheets.spreadsheetForms = &spreadsheetForms;
    top->SwitchState();
    ASSERT_EQ(top->ActiveState(), asSpreadSheet);
    // The spreadsheet forms write to the same list, so what the switch recorded is dropped before
    // the window is tested.
    calls.clear();
    FrmPrint &form = load(3);
    show(form);
    EXPECT_TRUE(form.PrintPage->isVisible());
    form.PrintSheetButton->click();
    // The three pages come from the preview as it stands; the next check shows that no sheet was
    // built again.
    EXPECT_EQ(previewPdfPages(pdf), 3);
    EXPECT_TRUE(calls.filter("PrintSheet").isEmpty());

    form.Layout->click(); // nothing changed: nothing built
    pageSetupChanges = true;
    form.Layout->click();
    // The first click gives just the page setup, the second the page setup and a new grid. A
    // spreadsheet is rebuilt by RenderGrid, without ForceOrientation or PrintSheet.
    EXPECT_EQ(calls, QStringList({"PageSetup", "PageSetup", "RenderGrid"}));
}

TEST_F(FrmPrintTest, PrintSendsEveryPageOfAReportPreview) {
    // The Reports window's preview has no sheet window behind it.
    preview = std::make_unique<PrintPreviewWindow>(PrintPreviewServices{});
    FrmPrint &form = preview->Load();
    form.surface().usePdfFile(pdf);
    const QString data = dir.filePath("export.mdb"), report = dir.filePath("ports.rpt");
    kvtest::writeReportFixture(data, 60, 4);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A minimal report definition: one query and one column, whose heading is looked for in the
    // printed text later.
    file.write(
        "[Report]\nTitle=Ports\nQuery=SELECT IP FROM portTable\n[Column1]\nHeading=Address\nField=IP\n");
    file.close();
    print::ReportEngine engine;
    engine.dataFile = data;
    engine.reportFile = report;
    // The engine draws into the window's own surface and shows it without waiting, so run returns
    // and the buttons can be clicked.
    engine.previewSurface = [&form]() -> print::PrintSurface & { return form.surface(); };
    engine.showPreview = [&form] { show(form); };
    engine.run();
    const int pages = form.surface().pageCount();
    // The comparison below means little for a single page, so the data must fill more than two.
    ASSERT_GT(pages, 2);
    ASSERT_TRUE(form.isVisible());

    form.PrintSheetButton->click();
    EXPECT_EQ(previewPdfPages(pdf), pages);
    EXPECT_TRUE(previewPdfText(pdf).contains("Address"));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FrmPrintTest, AReportPreviewOnThePdfFilePrinterAsksForItsFileAtEachPrint) {
    // The Reports window's preview on a machine without a print queue: the PDF file printer.
    PrintPreviewServices reportServices;
    int setups = 0;
    // Counts its calls and refuses; the test expects that it is not called at all.
    reportServices.printerSetup = [&](QPrinter &) {
        ++setups;
        return false;
    };
    // An empty answer stands for a cancelled question. It is captured by reference, so the
    // assignment further down changes what the next question returns.
    QString answer;
    int asked = 0;
    print::PrintSurface::setPdfFileQuestion([&](const QString &) {
        ++asked;
        return answer;
    });
    // The question belongs to the class, not to one surface, and it refers to locals of this test.
    // It must be taken back however the test ends, or later tests would call into a dead frame.
    const auto noQuestion = qScopeGuard([] { print::PrintSurface::setPdfFileQuestion({}); });
    preview = std::make_unique<PrintPreviewWindow>(reportServices);
    FrmPrint &form = preview->Load();
    // An empty path selects the PDF file printer without a file, which is what makes it ask at
    // print time.
    form.surface().usePdfFile({});
    drawPages(form, 2);
    form.update_printername();
    EXPECT_EQ(form.windowTitle(), "Print Preview -- Print to File (PDF) on PDF");

    // Cancelled: nothing is printed and nothing fails.
    for (QPushButton *print : {form.PrintSheetButton, form.PrintPage}) {
        print->click();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(answers.asked().empty()) << "no printer error";

    answer = pdf;
    // All pages go out first, giving 2; the single page then replaces the same file, giving 1.
    form.PrintSheetButton->click();
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(previewPdfPages(pdf), 2);
    form.PrintPage->click();
    EXPECT_EQ(asked, 4) << "asked at each print";
    EXPECT_EQ(previewPdfPages(pdf), 1);
    EXPECT_EQ(setups, 0) << "the printer is there: no setup first";
}

// On a machine where not even the PDF file printer can be had, printing asks where to print
// first, as the printer setup does.
TEST_F(FrmPrintTest, AReportPreviewWithoutAnyPrinterAsksWhereToPrintFirst) {
    PrintPreviewServices reportServices;
    int setups = 0;
    bool accept = false;
    // The file is set on the printer even when the setup is then refused, so the test can see that
    // a cancelled choice is not taken over.
    reportServices.printerSetup = [&](QPrinter &printer) {
        ++setups;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return accept;
    };
    preview = std::make_unique<PrintPreviewWindow>(reportServices);
    FrmPrint &form = preview->Load();
    form.surface().usePdfFile({});
    drawPages(form, 2);
    // Taken away after the pages are drawn, which leaves a preview with pages and no printer.
    form.surface().adoptPrinter(nullptr);
    form.update_printername();
    EXPECT_TRUE(form.windowTitle().endsWith(kv::LoadResText(3243))) << form.windowTitle().toStdString();

    // Cancelled: nothing is printed and nothing fails.
    for (QPushButton *print : {form.PrintSheetButton, form.PrintPage}) {
        print->click();
        EXPECT_FALSE(QFileInfo::exists(pdf));
        EXPECT_TRUE(form.surface().pdfFile().isEmpty());
    }
    // One setup for each of the two buttons.
    EXPECT_EQ(setups, 2);
    EXPECT_TRUE(answers.asked().empty()) << "no printer error";

    accept = true;
    form.PrintSheetButton->click();
    EXPECT_EQ(setups, 3);
    EXPECT_EQ(previewPdfPages(pdf), 2);
    EXPECT_TRUE(form.windowTitle().contains(QFileInfo(pdf).fileName())) << form.windowTitle().toStdString();
    // The printer chosen a moment ago is still there, so this print goes ahead without another
    // setup.
    form.PrintPage->click();
    EXPECT_EQ(setups, 3) << "the place chosen stays";
}

TEST_F(FrmPrintTest, LayoutBuildsANewPreviewOnlyWhenAPageSettingChanged) {
    FrmPrint &form = load();
    show(form);
    form.Layout->click();
    EXPECT_EQ(calls, QStringList{"PageSetup"});
    calls.clear();
    pageSetupChanges = true;
    form.Layout->click();
    // The orientation is forced before the sheet is built, as its page is measured then. The
    // digits mean a preview without the shrink question.
    EXPECT_EQ(calls, QStringList({"PageSetup", "ForceOrientation", "PrintSheet 0 0"}));
}

TEST_F(FrmPrintTest, ACancelledPrinterSetupChangesNothing) {
    FrmPrint &form = load();
    show(form);
    setupAccepted = false;
    form.PrinterSetup->click();
    // The setup is the sole entry: no orientation is forced and no sheet is built.
    EXPECT_EQ(calls, QStringList{"PrinterSetup"});
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(FrmPrintTest, TurningThePrinterToLandscapeAsksWhetherTheSheetFollows) {
    const struct {
        const char *name;
        int button; // 0 Yes, 1 No
        bool sheetLandscape;
        int builtIn;
    } cases[] = {{"yes", 0, true, print::Landscape}, {"no", 1, false, print::Portrait}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The sheet window outlives the preview, so the "yes" case would otherwise leave its
        // landscape setting to the "no" case.
        top->shtPrtForceLandscape = false;
        calls.clear();
        FrmPrint &form = load();
        show(form);
        // The setup turns the printer to landscape in both cases. After "no" the sheet keeps
        // portrait, and ForceOrientation turns the printer back to it before the sheet is built.
        setupTurnsTo = QPageLayout::Landscape;
        answers.then(kv::UserAnswer::click(c.button));
        form.PrinterSetup->click();
        ASSERT_FALSE(answers.asked().isEmpty());
        EXPECT_EQ(answers.last().prompt,
                  "You changed printer preview.pdf to landscape mode. Do you want to change "
                  "the Design Sheet to match?");
        EXPECT_EQ(answers.last().style, kv::vbYesNo | kv::vbQuestion);
        EXPECT_EQ(top->shtPrtForceLandscape, c.sheetLandscape);
        EXPECT_EQ(form.surface().orientation(), c.builtIn);
        // Unlike after Layout, the second digit is 1: a new printer can bring a new page size, so
        // the shrink is asked about.
        EXPECT_EQ(calls, QStringList({"PrinterSetup", "ForceOrientation", "PrintSheet 0 1"}));
        EXPECT_TRUE(log.join('\n').contains(c.button == 0 ? "resetting sheet's preferred orientation"
                                                          : "A foolish consistency"));
        preview.reset();
    }
}

TEST_F(FrmPrintTest, ADeclinedShrinkAfterThePrinterSetupUnloadsTheWindow) {
    FrmPrint &form = load();
    show(form);
    // Set after loading, so it affects the rebuild that follows the printer setup. The window then
    // unloads itself, and form must not be used after the click.
    declineShrink = true;
    form.PrinterSetup->click();
    EXPECT_EQ(preview->loaded(), nullptr);
    EXPECT_TRUE(calls.contains("ResetToBaseState"));
}

TEST_F(FrmPrintTest, AFailingRebuildAfterThePrinterSetupShowsUserError151) {
    FrmPrint &form = load();
    show(form);
    failPrint = true;
    answers.then(kv::UserAnswer::click(0));
    form.PrinterSetup->click();
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_TRUE(answers.last().prompt.startsWith("KV151: Unexpected error during print processing."))
        << answers.last().prompt.toStdString();
    // 482 is Visual Basic's number for a printer error, raised here through vb::Err::Printer.
    EXPECT_TRUE(answers.last().prompt.contains("482"));
    // A failed rebuild keeps the window loaded, whereas a declined shrink unloads it.
    EXPECT_NE(preview->loaded(), nullptr);
}

TEST_F(FrmPrintTest, ThePrinterSetupWithoutAPrinterChoosesAPdfFile) {
    preview = std::make_unique<PrintPreviewWindow>(services);
    FrmPrint &form = preview->Load();
    form.surface().adoptPrinter(nullptr); // not even the PDF file printer
    EXPECT_EQ(form.surface().pageHeight(), 0);
    // The cancelled setup comes first: it must leave the surface without a printer, so that the
    // accepted one is seen to bring it.
    setupAccepted = false;
    form.PrinterSetup->click();
    EXPECT_FALSE(form.surface().hasPrinter());
    setupAccepted = true;
    form.PrinterSetup->click();
    EXPECT_TRUE(form.surface().hasPrinter());
    EXPECT_GT(form.surface().pageHeight(), 0);
    EXPECT_TRUE(form.windowTitle().endsWith(" on PDF"));
    const QString chosen = form.surface().pdfFile();
    form.close();
    // Lets the closed form be deleted before the next load makes a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The form is new but the PrintPreviewWindow is the same, so the chosen file has to outlive
    // the form.
    EXPECT_EQ(preview->Load().surface().pdfFile(), chosen) << "the choice stays for the next load";
}

TEST_F(FrmPrintTest, TheHandShowsWhileAButtonIsHeldOnThePage) {
    FrmPrint &form = load();
    show(form);
    // Puts a page text in the status line, so that the empty status after the press proves it was
    // cleared.
    form.NextPage->click();
    // The mouse event is sent to the viewport, which is where a Qt scroll area receives it.
    QTest::mousePress(form.vsPrinter1->viewport(), Qt::LeftButton);
    EXPECT_EQ(form.vsPrinter1->viewport()->cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(status(form), "");
    QTest::mouseRelease(form.vsPrinter1->viewport(), Qt::LeftButton);
    EXPECT_EQ(form.vsPrinter1->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FrmPrintTest, ClosingUnloadsTheWindowAndTheNextLoadStartsAfresh) {
    FrmPrint &form = load();
    show(form);
    // A zoom other than 40, so that the last check can tell a fresh start from a kept value.
    form.myZoom(120);
    form.close();
    EXPECT_TRUE(calls.contains("ResetToBaseState"));
    EXPECT_EQ(preview->loaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrmPrint &again = preview->Load();
    again.surface().usePdfFile(pdf);
    show(again);
    EXPECT_EQ(again.surface().zoom(), 40);
}

// Checks the arithmetic on its own, without a window or printer.
TEST(PreviewStepsTest, ZoomAndPagingSteps) {
    using namespace kvdesign::PreviewSteps;
    EXPECT_EQ(ZoomInStep(40), 50);
    EXPECT_EQ(ZoomInStep(45), 50);
    EXPECT_EQ(ZoomOutStep(45), 30);
    EXPECT_EQ(ZoomOutStep(40), 30);
    // The step itself knows no limit and gives 210; it is ZoomTaken that refuses it. That is how
    // the window stays at 200.
    EXPECT_EQ(ZoomInStep(200), 210);
    EXPECT_FALSE(ZoomTaken(210));
    EXPECT_FALSE(ZoomTaken(19.9));
    EXPECT_TRUE(ZoomTaken(20));
    // Text without a number gives 0, which lies below 20 and is therefore refused like any other
    // value out of range.
    EXPECT_EQ(TypedZoom("abc"), 0);
    EXPECT_EQ(TypedZoom("45%"), 45);
    EXPECT_EQ(PreviousPageOf(1), 1);
    EXPECT_EQ(NextPageOf(3, 3), 3);
}

} // namespace
