// PrintChoiceTest.cpp - the Print Selection dialog driven offscreen by its controls' names
// over two open designs of several sheet windows, with recording print engines.
#include "design/output/PrintDialogs.h"
#include "design/output/SheetPrinting.h"
#include "design/output/frmPrintChoice.h"

#include "design/sheet/tests/SheetFixture.h"
#include "platform/framework/KFWLog.h"
#include "platform/print/PrintSurface.h"
#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace kvsheettest;
using kvdesign::frmPrintChoice;

// The framework's work-order printouts, recorded; one can be made to fail.
class RecordingWorkorders : public kvf::WorkorderViews {
public:
    // Keeps a reference to the fixture's list, so work orders and bills land among the sheet
    // printouts in one sequence and their order can be compared.
    explicit RecordingWorkorders(QStringList &calls) : m_calls(calls) {}
    void ViewWorkorder(kvf::KFWLog &, int, const QString &) override {}
    void ViewBillOfMaterials(kvf::KFWLog &) override {}
    // Records the call before it may throw, so a failed work order still shows in the list.
    // `failAt` counts down: with 2 the first call leaves 1 and passes, the second reaches 0 and
    // throws, and later calls pass because 0 switches the countdown off.
    void PrintWorkorder(kvf::KFWLog &, int options, const QString &workorder) override {
        m_calls << QStringLiteral("workorder %1 '%2'").arg(options).arg(workorder);
        if (failAt > 0 && --failAt == 0)
            throw vb::VbError(482, QStringLiteral("the printer went away"));
    }
    void PrintBillOfMaterials(kvf::KFWLog &) override { m_calls << QStringLiteral("bill"); }
    int failAt = 0; // the n-th work order fails

private:
    QStringList &m_calls;
};

// Fixture for the Print Selection form in which each printing service writes a line to `calls` in
// place of printing. The brackets around a print run go to `runs` with the number of calls made so
// far, so the tests can check what was printed, in what order, and that one run enclosed it. The
// later tests swap these recorders for the real SheetPrinting and PrintDialogs.
class PrintChoiceTest : public SheetTest {
protected:
    void SetUp() override {
        kvf::KFWLog::setWorkorderViews(&workorders);
        sheets.sheetNotes = &sheetNotes;
        // With the notes window not loaded, the notes box starts unchecked. A test that wants it
        // checked sets this before open().
        sheetNotes.isLoaded = false;
    }
    // The registration is static and outlasts the fixture, while the recorder is a member of it;
    // without this reset the framework would keep a dangling pointer.
    void TearDown() override { kvf::KFWLog::setWorkorderViews(nullptr); }

    // Design 1 with three windows, design 2 with one.
    void openTwoDesigns() {
        first = newDesign();
        first->NewWindow(0);
        first->NewWindow(0);
        second = newDesign();
        const QStringList titles = {"A1", "A2", "A3"};
        // Titles follow the collection's order, which is also the order in which the form lists
        // and prints the windows.
        for (int i = 0; i < 3; ++i)
            first->SheetWindows.values()[i]->setTitle(titles[i]);
        second->TopSheet()->setTitle(QStringLiteral("B1"));
        active = first->TopSheet().get();
    }

    // The services read the fixture's members when called, so a test can change the printer or the
    // setup's answer while the form is open.
    std::unique_ptr<frmPrintChoice> open() {
        kvdesign::PrintChoiceServices services;
        services.activeSheetWindow = [this] { return active; };
        // Collects plain pointers afresh on each call; the collection keeps the ownership, so they
        // are good only while the designs stay open.
        services.openDesigns = [this] {
            std::vector<cDesignSheet *> designs;
            for (const auto &design : sheets.DesignSheets)
                designs.push_back(design.get());
            return designs;
        };
        services.sheetNotesOpen = [this] { return sheetNotes.isLoaded; };
        services.currentPrinter = [this] { return printer; };
        // Counts each request, and with no `setupChooses` leaves the printer alone, which is how a
        // cancelled setup looks to the form.
        services.printerSetup = [this](QWidget *) {
            ++setups;
            if (setupChooses)
                printer = setupChooses;
        };
        services.PrintDesignSheet = [this](cSheetWindow &w) { calls << "graphics " + w.Title(); };
        services.PrintGrid = [this](cSheetWindow &w) { calls << "spreadsheet " + w.Title(); };
        services.PrintNotes = [this](cSheetWindow &w) { calls << "notes " + w.Title(); };
        // Stores a position and not just the fact of the call: "begin after 0" and "end after 5"
        // mean that five printouts lie inside the run.
        services.beginPrintRun = [this] { runs << QStringLiteral("begin after %1").arg(calls.size()); };
        services.endPrintRun = [this] { runs << QStringLiteral("end after %1").arg(calls.size()); };
        return std::make_unique<frmPrintChoice>(std::move(services));
    }

    // 0 is the current sheet, 1 the current design, 2 all open designs and 3 the sheets selected
    // in the list.
    static QRadioButton *range(frmPrintChoice &form, int i) {
        return form.findChild<QRadioButton *>(QStringLiteral("Option1(%1)").arg(i));
    }
    // 0 is the drawing, 1 the spreadsheet, 2 the notes, 3 the work order and 4 the bill of
    // materials.
    static QCheckBox *content(frmPrintChoice &form, int i) {
        return form.findChild<QCheckBox *>(QStringLiteral("Check1(%1)").arg(i));
    }
    // 0 is OK, 1 Cancel and 2 the printer setup.
    static QPushButton *button(frmPrintChoice &form, int i) {
        return form.findChild<QPushButton *>(QStringLiteral("Command1(%1)").arg(i));
    }
    static QListWidget *list(frmPrintChoice &form) { return form.findChild<QListWidget *>("lstOpenSheets"); }

    std::shared_ptr<cDesignSheet> first, second;
    cSheetWindow *active = nullptr;
    QStringList calls;
    QStringList runs; // the print run around them, by how many calls came before
    RecordingWorkorders workorders{calls};
    // Printer name and port; no value means that no printer is defined.
    std::optional<std::pair<QString, QString>> printer = std::make_pair(QString("LaserJet"), QString("LPT1"));
    std::optional<std::pair<QString, QString>> setupChooses;
    int setups = 0;
};

// A range is offered only when it differs from a smaller one: the current design needs two
// windows, all designs need a second design, and a selection needs two windows anywhere. Two
// designs of one window each therefore offer all designs and selection, but not the current
// design.
TEST_F(PrintChoiceTest, TheRangesOfferedFollowTheOpenDesigns) {
    struct Case {
        const char *name;
        int firstWindows, secondWindows; // 0: no second design
        bool currentDesign, allDesigns, selected;
    } cases[] = {
        {"one design, one window", 1, 0, false, false, false},
        {"two designs, one window each", 1, 1, false, true, true},
        {"one design, two windows", 2, 0, true, false, true},
        {"two designs, three and one windows", 3, 1, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Closes what the previous case opened. The collection counts from 1 and shrinks with each
        // unload, so taking the first item until none is left ends the loop.
        while (sheets.DesignSheets.Count() > 0)
            sheets.DesignSheets.Item(1)->Unload();
        auto a = newDesign();
        for (int i = 1; i < c.firstWindows; ++i)
            a->NewWindow(0);
        if (c.secondWindows)
            newDesign();
        // Must be set again in each case before open(), as the window it pointed to belonged to a
        // design that was just unloaded.
        active = a->TopSheet().get();
        auto form = open();
        EXPECT_TRUE(range(*form, 0)->isEnabled());
        EXPECT_TRUE(range(*form, 0)->isChecked());
        EXPECT_EQ(range(*form, 1)->isEnabled(), c.currentDesign);
        EXPECT_EQ(range(*form, 2)->isEnabled(), c.allDesigns);
        EXPECT_EQ(range(*form, 3)->isEnabled(), c.selected);
        EXPECT_FALSE(list(*form)->isEnabled());
    }
}

TEST_F(PrintChoiceTest, OpensWithCaptionsPrinterListAndTheDrawingChecked) {
    openTwoDesigns();
    // Set before the form opens, which is why the notes box is checked beside the drawing.
    sheetNotes.isLoaded = true;
    auto form = open();
    EXPECT_EQ(form->windowTitle(), "Print Selection");
    EXPECT_EQ(form->findChild<QLabel *>("lblPrinterName")->text(), "Active Printer: LaserJet on LPT1");
    ASSERT_EQ(list(*form)->count(), 4);
    EXPECT_EQ(list(*form)->item(0)->text(), "A1");
    EXPECT_EQ(list(*form)->item(3)->text(), "B1");
    EXPECT_TRUE(content(*form, 0)->isChecked());
    EXPECT_FALSE(content(*form, 1)->isChecked());
    EXPECT_TRUE(content(*form, 2)->isChecked());
    EXPECT_FALSE(content(*form, 3)->isChecked());
    EXPECT_FALSE(content(*form, 4)->isChecked());
    EXPECT_EQ(content(*form, 0)->text(), "Design Sheet (Graphics)");
    EXPECT_TRUE(button(*form, 0)->isEnabled());
}

TEST_F(PrintChoiceTest, WithoutAPrinterTheLineSaysSoAndSetupShowsTheNewOne) {
    openTwoDesigns();
    printer.reset();
    auto form = open();
    auto *line = form->findChild<QLabel *>("lblPrinterName");
    EXPECT_EQ(line->text(), "No Printer Defined");
    // `setupChooses` is still empty, so the setup runs but the printer line must stay as it was.
    button(*form, 2)->click(); // cancelled
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(line->text(), "No Printer Defined");
    setupChooses = std::make_pair(QString("Plotter"), QString("USB"));
    button(*form, 2)->click();
    EXPECT_EQ(line->text(), "Active Printer: Plotter on USB");
}

// OK needs at least one list entry while the selection range is chosen. Going to another range
// disables the list and drops its selection, and OK comes back because the drawing is still
// checked.
TEST_F(PrintChoiceTest, SelectedSheetsNeedAnEntryAndLeavingThemClearsTheList) {
    openTwoDesigns();
    auto form = open();
    range(*form, 3)->click();
    EXPECT_TRUE(list(*form)->isEnabled());
    EXPECT_FALSE(button(*form, 0)->isEnabled());
    list(*form)->item(1)->setSelected(true);
    EXPECT_TRUE(button(*form, 0)->isEnabled());
    range(*form, 1)->click();
    EXPECT_FALSE(list(*form)->isEnabled());
    EXPECT_TRUE(list(*form)->selectedItems().isEmpty());
    EXPECT_TRUE(button(*form, 0)->isEnabled());
}

TEST_F(PrintChoiceTest, NoContentDisablesOkWhateverTheRange) {
    openTwoDesigns();
    auto form = open();
    for (int range_ : {0, 1, 2}) {
        SCOPED_TRACE(range_);
        range(*form, range_)->click();
        content(*form, 0)->click(); // unchecked: nothing left
        EXPECT_FALSE(button(*form, 0)->isEnabled());
        // The bill alone is content enough to enable OK.
        content(*form, 4)->click();
        EXPECT_TRUE(button(*form, 0)->isEnabled());
        // Puts the boxes back as they were at the start, with the drawing checked and the bill
        // not, so that the next range begins from the same state.
        content(*form, 4)->click();
        content(*form, 0)->click();
    }
}

TEST_F(PrintChoiceTest, EachWindowPrintsItsContentsInOrderBeforeTheNext) {
    openTwoDesigns();
    // Two of the four windows get notes. The other two, A2 and A3, have none, and the notes step
    // must be skipped for them even though its box is checked.
    first->SheetWindows.values()[0]->setStrSheetNotes(QStringLiteral("Patch panel moved"));
    second->TopSheet()->setStrSheetNotes(QStringLiteral("Spare rack"));
    auto form = open();
    range(*form, 2)->click();
    // Starts at 1 because the drawing is already checked, and a click would clear it. The notes
    // box needs its click since the notes window is not loaded here.
    for (int i = 1; i < 5; ++i)
        content(*form, i)->click();
    button(*form, 0)->click();
    // The steps for one window in printing order. Four windows of five steps less the two missing
    // notes make 18 calls, so the run must end after 18.
    const QStringList perWindow = {"graphics %1", "spreadsheet %1", "notes %1", "workorder 0 ''", "bill"};
    QStringList expected;
    for (const char *title : {"A1", "A2", "A3", "B1"})
        for (const QString &step : perWindow)
            if (!(step.startsWith("notes") && (QLatin1String(title) == "A2" || QLatin1String(title) == "A3")))
                expected << step.arg(QLatin1String(title));
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(runs, QStringList({"begin after 0", QStringLiteral("end after %1").arg(expected.size())}))
        << "one print run holds them all";
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// The work order is printed once for each window in the range, not once for the design. The first
// click on the content boxes clears the drawing, leaving the work order alone.
TEST_F(PrintChoiceTest, WorkorderOfADesignOfThreeWindowsPrintsThreeTimes) {
    openTwoDesigns();
    auto form = open();
    range(*form, 1)->click();
    content(*form, 0)->click();
    content(*form, 3)->click();
    button(*form, 0)->click();
    EXPECT_EQ(calls, QStringList({"workorder 0 ''", "workorder 0 ''", "workorder 0 ''"}));
}

TEST_F(PrintChoiceTest, SelectedSheetsPrintInListOrder) {
    openTwoDesigns();
    auto form = open();
    range(*form, 3)->click();
    // Selected in reverse on purpose: B1 is picked before A2, yet A2 must print first.
    list(*form)->item(3)->setSelected(true);
    list(*form)->item(1)->setSelected(true);
    button(*form, 0)->click();
    EXPECT_EQ(calls, QStringList({"graphics A2", "graphics B1"}));
}

// The second work order fails, which is the one for A2. A1 has by then printed its drawing, work
// order and bill, and A2 its drawing; A2's bill and everything for A3 and B1 are dropped. The run
// is still closed and the form still ends as accepted.
TEST_F(PrintChoiceTest, AnErrorStopsTheRunAndNothingIsPrintedTwice) {
    openTwoDesigns();
    workorders.failAt = 2;
    auto form = open();
    range(*form, 2)->click();
    content(*form, 3)->click();
    content(*form, 4)->click();
    button(*form, 0)->click();
    EXPECT_EQ(calls, QStringList({"graphics A1", "workorder 0 ''", "bill", "graphics A2", "workorder 0 ''"}));
    EXPECT_EQ(runs, QStringList({"begin after 0", "end after 5"})) << "what printed before the error is kept";
    EXPECT_TRUE(logged("the printer went away") || logged("482"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

TEST_F(PrintChoiceTest, CancelPrintsNothing) {
    openTwoDesigns();
    auto form = open();
    button(*form, 1)->click();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(PrintChoiceTest, TheDrawingFormsPrintCommandOpensIt) {
    kvdesign::SheetPrinting printing(sheets, [this] { return active; });
    kvdesign::PrintDialogs dialogs(sheets, printing, [this] { return active; });
    // Called before the designs are opened, so the check below covers a drawing form made after
    // attaching.
    dialogs.attach();
    openTwoDesigns();
    EXPECT_TRUE(active->DesignForm()->hasCommand("miFilePrint_Click"));
    const kvdesign::PrintChoiceServices services = dialogs.printChoiceServices();
    EXPECT_EQ(services.openDesigns().size(), 2u);
    printing.preview.Unload();
    // No event loop runs in the test, so deletions that were posted for later are carried out
    // here, while the objects above still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PrintChoiceTest, ARunOfSeveralSheetsToAPdfFileKeepsThePagesOfEach) {
    kvdesign::SheetPrinting printing(sheets, [this] { return active; });
    kvdesign::PrintDialogs dialogs(sheets, printing, [this] { return active; });
    openTwoDesigns();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("run.pdf"));
    // Stands in for the system's printer dialog: it points the printer at the PDF file and answers
    // true, as for an accepted dialog.
    dialogs.printerSetupDialog = [&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    const kvdesign::PrintChoiceServices services = dialogs.printChoiceServices();
    services.printerSetup(nullptr);
    // A direct print unloads the preview window, whose surface holds a run's pages.
    services.beginPrintRun();
    // Calls the notes service directly, once for each of the first design's windows. Every window
    // is given its own text, so three sheets must add up to three pages.
    for (int i = 0; i < 3; ++i) {
        cSheetWindow &window = *first->SheetWindows.values()[i];
        window.setStrSheetNotes(QStringLiteral("Notes of %1").arg(window.Title()));
        services.PrintNotes(window);
    }
    // loaded() only looks at the window, whereas Load() would bring it up and spoil the check.
    EXPECT_NE(printing.preview.loaded(), nullptr) << "held through the run";
    services.endPrintRun();
    EXPECT_EQ(printing.preview.loaded(), nullptr) << "unloaded after the run, as after a direct print";
    QProcess info;
    // The pages are counted in the finished file with the external pdfinfo tool; the test fails if
    // that tool cannot be run.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_EQ(pages.captured(1).toInt(), 3) << "a page for each sheet, none replaced by the next";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(PrintChoiceTest, TheSetupsChoiceIsThePreviewsPrinterAndStaysForItsNextLoad) {
    kvdesign::SheetPrinting printing(sheets, [this] { return active; });
    kvdesign::PrintDialogs dialogs(sheets, printing, [this] { return active; });
    openTwoDesigns();
    // Takes the printer away from the preview's surface, so that currentPrinter() has nothing to
    // report until a setup is accepted.
    printing.preview.Load().surface().adoptPrinter(nullptr); // not even the PDF file printer
    const kvdesign::PrintChoiceServices services = dialogs.printChoiceServices();
    int shown = 0;
    bool accept = false;
    // Captures `accept` by reference, so the same callback first plays a cancelled dialog and,
    // once the flag is turned, an accepted one.
    dialogs.printerSetupDialog = [&](QPrinter &, QWidget *) {
        ++shown;
        return accept;
    };
    services.printerSetup(nullptr);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(services.currentPrinter(), std::nullopt) << "a cancelled setup changes nothing";
    accept = true;
    services.printerSetup(nullptr);
    ASSERT_NE(services.currentPrinter(), std::nullopt);
    // The callback never touches the printer it is given, so accepting the setup as offered yields
    // the PDF file printer.
    EXPECT_EQ(services.currentPrinter()->second, QStringLiteral("PDF"));
    const QString chosen = printing.preview.Load().surface().pdfFile();
    EXPECT_FALSE(chosen.isEmpty());
    // Unloads the preview and carries out the posted deletions before loading it again, so the
    // file name must come from a choice remembered outside the old window.
    printing.preview.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(printing.preview.Load().surface().pdfFile(), chosen);
    printing.preview.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
