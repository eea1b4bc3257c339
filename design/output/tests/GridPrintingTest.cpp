// GridPrintingTest.cpp - a sheet window's spreadsheet and notes printed on the surface:
// what the recorded pages hold and what reaches the PDF file.
#include "design/output/GridPrinting.h"
#include "design/output/frmPrintChoice.h"

#include "design/output/PrintContext.h"
#include "design/output/tests/PrintedPage.h"
#include "design/sheet/fakes/RecordingSpreadsheet.h"
#include "design/sheet/tests/SheetFixture.h"
#include "foundation/Fonts.h"
#include "platform/controls/Grid.h"
#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QProcess>
#include <QRegularExpression>

namespace {

using namespace kvsheettest;
using kvoutputtest::PrintedPage;
namespace modPrint = kvdesign::modPrint;

// Prints a sheet window's grids and notes through modPrint and checks the outcome in two places:
// the drawing operations recorded by the page's surface, and the finished PDF as read by the
// pdftotext and pdfinfo programs. The fixture hands the window a spreadsheet form with real grids
// and gives the print context callbacks that count previews and unloads. A spreadsheet form is
// made only when a window first needs one, so a test may still replace onNew after SetUp. Several
// tests also compare view, grid look and state before and after printing, because PrintGrid
// changes them while it works.
QString readPdfWith(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also ends here, since waitForFinished then returns false.
    // The marker text comes back in place of the output, so a check for expected words fails and
    // can show which program was at fault.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A spreadsheet form with the three grids (devices, media, ports), each with a heading
// row and as many data rows as the test gives.
class PrintableSpreadsheet : public kvdesign::fakes::RecordingSpreadsheet {
public:
    explicit PrintableSpreadsheet(QStringList &log) : RecordingSpreadsheet(log) {
        const char *headings[] = {"Device heading", "Media heading", "Port heading"};
        for (int g = 0; g < 3; ++g) {
            auto *grid = new controls::Grid(this);
            grid->gridModel().setColumns(2);
            grid->gridModel().setRows(1);
            // The one row is a fixed heading row, so a new grid has a heading and no data until
            // addRows is called.
            grid->gridModel().setFixedRows(1);
            grid->setText(0, 0, QLatin1String(headings[g]));
            grids[std::size_t(g)] = grid;
        }
    }
    // The index is 0 for devices, 1 for media and 2 for ports, and it is not range checked.
    controls::Grid *printGrid(int index) const override { return grids[std::size_t(index)]; }
    // Appends rows below those already there and numbers them from 1 on each call. On a new grid,
    // "Router-" with a count of 2 gives first = 1, grows the grid to 3 rows and writes Router-1
    // and Router-2 into rows 1 and 2.
    void addRows(int g, const QString &prefix, int count) {
        controls::Grid &grid = *grids[std::size_t(g)];
        // Read before setRows, which changes the row count that marks where the new rows begin.
        const int first = grid.rows();
        grid.gridModel().setRows(first + count);
        for (int i = 0; i < count; ++i)
            grid.setText(first + i, 0, prefix + QString::number(i + 1));
    }
    std::array<controls::Grid *, 3> grids{};
};

class PrintableGridForms : public kvdesign::SpreadsheetForms {
public:
    explicit PrintableGridForms(QStringList &log) : m_log(log) {}
    // Fills the form through onNew before the window receives it, so the rows are in place by the
    // time anything is printed.
    kvdesign::SpreadsheetView *NewSpreadsheetForm(cSheetWindow &) override {
        form = new PrintableSpreadsheet(m_log);
        form->hide();
        // Calling an empty std::function throws, and a test may clear onNew to get grids without
        // data.
        if (onNew)
            onNew(*form);
        return form;
    }
    // The form made last, or null before the first one. It is a plain pointer that this class
    // never deletes.
    PrintableSpreadsheet *form = nullptr;
    std::function<void(PrintableSpreadsheet &)> onNew;

private:
    QStringList &m_log;
};

class GridPrintingTest : public SheetTest {
protected:
    void SetUp() override {
        // Set before newDesign so that the window finds this factory when it asks for its
        // spreadsheet.
        sheets.spreadsheetForms = &forms;
        forms.onNew = [](PrintableSpreadsheet &form) {
            form.addRows(0, "Router-", 2);
            form.addRows(2, "Port-", 3); // the media grid stays empty
        };
        context.vsPrinter1 = [this]() -> print::PrintSurface & { return page.surface; };
        // Records the view at the moment of the preview, the one time a test can see the temporary
        // switch to the spreadsheet. It reads window, so it must not run before window is set
        // below.
        context.showPreview = [this] {
            ++previews;
            viewWhilePreviewing = window->ActiveState();
        };
        context.unloadPreview = [this] { ++unloads; };
        page.surface.setHeaderFontName("DejaVu Sans");
        design = newDesign();
        window = design->TopSheet().get();
        window->setTitle(QStringLiteral("Closet"));
        // "&L" is the logo code and "&S" the title code, so the printed header shows Closet in the
        // centre.
        window->shtPrtHeaderLeft = QStringLiteral("&L");
        window->shtPrtHeaderCenter = QStringLiteral("&S");
        window->shtPrtHeaderFontname = QStringLiteral("DejaVu Sans");
        window->shtPrtHeaderFontsize = QStringLiteral("10");
        context.imgLogo = QImage(32, 32, QImage::Format_RGB32);
        context.imgLogo.fill(Qt::red);
    }

    // The designs close while the forms' log still exists.
    void TearDown() override {
        // The sheet list is not a member of this fixture, so a sheet left in it would outlive
        // gridCalls, to which the forms hold a reference.
        design.reset();
        // The list counts from 1, and the loop ends because unloading a sheet takes it out of the
        // list.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        settle();
    }

    // Returns each drawn text as its own entry. contains() on this list therefore matches a whole
    // text, while a search for part of one needs the list joined first.
    QStringList texts(int pageNumber = 1) const {
        QStringList found;
        for (const auto &op : page.ops(pageNumber))
            if (op.kind == print::DrawKind::Text || op.kind == print::DrawKind::BaselineText)
                found << op.text;
        return found;
    }
    // The final "-" sends the text to standard output, where readPdfWith picks it up.
    QString pdfText() const { return readPdfWith("pdftotext", {"-layout", page.pdfPath(), "-"}); }
    // A page size such as "792 x 612" counts as landscape because the first number is larger. If
    // pdfinfo fails, its marker text does not match and the answer is false.
    bool pdfIsLandscape() const {
        const auto match = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                               .match(readPdfWith("pdfinfo", {page.pdfPath()}));
        return match.hasMatch() && match.captured(1).toDouble() > match.captured(2).toDouble();
    }

    // Must stand before forms, which binds a reference to it while the members are built in this
    // order.
    QStringList gridCalls;
    PrintableGridForms forms{gridCalls};
    PrintedPage page;
    kvdesign::PrintContext context;
    std::shared_ptr<cDesignSheet> design;
    cSheetWindow *window = nullptr;
    int previews = 0, unloads = 0;
    // Stays at -1 until a preview is shown.
    int viewWhilePreviewing = -1;
};

TEST_F(GridPrintingTest, FromTheDrawingTheSheetsOrientationAndTheViewComesBack) {
    window->shtPrtForceLandscape = false;
    // With false as the last argument the pages go to the preview; with true they go to paper, and
    // unloadPreview is called instead of showPreview.
    modPrint::PrintGrid(context, *window, false);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(viewWhilePreviewing, kvdesign::asSpreadSheet);
    EXPECT_EQ(window->ActiveState(), kvdesign::asDesignSheet);
    EXPECT_EQ(page.surface.orientation(), print::Portrait);
    EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: ST_Printing")));
    EXPECT_TRUE(states.calls.contains(QStringLiteral("ResetToBaseState")));
    const QStringList shown = texts();
    EXPECT_TRUE(shown.contains("Router-1"));
    EXPECT_TRUE(shown.contains("Port-3"));
    EXPECT_TRUE(shown.contains("Device heading"));
    EXPECT_FALSE(shown.contains("Media heading"));            // a grid of its heading alone is left out
    EXPECT_TRUE(page.only(print::DrawKind::Picture).empty()); // "&L" prints nothing
}

TEST_F(GridPrintingTest, FromTheSpreadsheetAlwaysLandscapeOnPaper) {
    window->shtPrtForceLandscape = false;
    window->SwitchState();
    ASSERT_EQ(window->ActiveState(), kvdesign::asSpreadSheet);
    modPrint::PrintGrid(context, *window, true);
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(window->ActiveState(), kvdesign::asSpreadSheet);
    EXPECT_EQ(page.surface.orientation(), print::Landscape);
    EXPECT_TRUE(pdfIsLandscape());
    const QString text = pdfText();
    EXPECT_TRUE(text.contains("Router-2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Closet"));
    EXPECT_FALSE(text.contains("&L"));
    EXPECT_FALSE(text.contains("Media heading"));
}

TEST_F(GridPrintingTest, TheGridsLookComesBack) {
    // Makes the window create its spreadsheet form; forms.form is null until then.
    window->SwitchState();
    controls::Grid &devices = *forms.form->grids[0];
    controls::GridColors own = devices.colors();
    own.background = QColor(Qt::yellow);
    own.foreground = QColor(Qt::blue);
    own.fixedBackground = QColor(Qt::darkGray);
    devices.setColors(own);
    // Differs from the flat lines a grid has when nobody sets them, so the check below needs the
    // saved value back and not just the default.
    devices.setGridLines(controls::GridLinesNone);
    modPrint::PrintGrid(context, *window, false);
    EXPECT_EQ(devices.colors().background, QColor(Qt::yellow));
    EXPECT_EQ(devices.colors().foreground, QColor(Qt::blue));
    EXPECT_EQ(devices.colors().fixedBackground, QColor(Qt::darkGray));
    EXPECT_EQ(devices.gridLines(), controls::GridLinesNone);
    for (const auto &op : page.only(print::DrawKind::Rectangle))
        EXPECT_NE(op.style.brush.color(), QColor(Qt::yellow)); // printed on white
}

TEST_F(GridPrintingTest, AFailedPrintPutsViewLookAndStateBack) {
    // The folder does not exist, so the PDF cannot be written and printing throws.
    page.surface.usePdfFile(page.dir.filePath("no/such/folder/out.pdf"));
    controls::Grid *devices = nullptr;
    // The form is first made inside PrintGrid, so its grid can only be prepared and remembered
    // from here.
    forms.onNew = [&devices](PrintableSpreadsheet &form) {
        form.addRows(0, "Router-", 2);
        devices = form.grids[0];
        controls::GridColors own = devices->colors();
        own.background = QColor(Qt::green);
        devices->setColors(own);
    };
    EXPECT_THROW(modPrint::PrintGrid(context, *window, true), vb::VbError);
    EXPECT_EQ(window->ActiveState(), kvdesign::asDesignSheet);
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(devices->colors().background, QColor(Qt::green));
    EXPECT_EQ(devices->gridLines(), controls::GridLinesFlat);
    EXPECT_TRUE(states.calls.contains(QStringLiteral("ResetToBaseState")));
    EXPECT_FALSE(page.surface.isDocumentOpen());
}

TEST_F(GridPrintingTest, ThreeEmptyGridsGiveHeaderAndFooterOnly) {
    // Without onNew the three grids keep only their headings.
    forms.onNew = {};
    window->shtPrtFooterRight = QStringLiteral("Page %d");
    modPrint::PrintGrid(context, *window, false);
    EXPECT_EQ(page.surface.pageCount(), 1);
    const QStringList shown = texts();
    EXPECT_FALSE(shown.contains("Device heading"));
    EXPECT_TRUE(shown.join(' ').contains("Closet"));
    EXPECT_TRUE(shown.join(' ').contains("Page 1"));
}

TEST_F(GridPrintingTest, NotesPrintBelowABlankParagraphInTheLabelFontWithTheLogo) {
    window->setStrSheetNotes(QStringLiteral("Patch panel moved to rack 4"));
    window->shtPrtPageBorder = 4;
    modPrint::PrintNotes(context, *window);
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(previews, 0);
    const auto found = page.ops();
    const auto notes = std::find_if(found.begin(), found.end(),
                                    [](const auto &op) { return op.text.contains("Patch panel"); });
    ASSERT_NE(notes, found.end());
    EXPECT_EQ(notes->style.font.family(), kv::LabelFontName());
    EXPECT_DOUBLE_EQ(notes->style.font.pointSizeF(), 12);
    // Twelve points are 240 twips, so a single blank line clears the 100, while notes starting
    // right at the margin would not.
    EXPECT_GT(notes->rect.top(), page.surface.marginTop() + 100); // the blank paragraph above
    EXPECT_FALSE(page.only(print::DrawKind::Picture).empty());    // "&L" draws the logo here
    EXPECT_TRUE(pdfText().contains("Patch panel moved to rack 4"));
}

TEST_F(GridPrintingTest, PrintSelectionFromTheSpreadsheetStartsWithTheSpreadsheetChecked) {
    window->SwitchState();
    kvdesign::PrintChoiceServices services;
    services.activeSheetWindow = [this] { return window; };
    kvdesign::frmPrintChoice form(std::move(services));
    // Check1(0) and Check1(1) are plain object names, brackets included; the second is the
    // spreadsheet's box.
    EXPECT_FALSE(form.findChild<QCheckBox *>("Check1(0)")->isChecked());
    EXPECT_TRUE(form.findChild<QCheckBox *>("Check1(1)")->isChecked());
}

} // namespace
