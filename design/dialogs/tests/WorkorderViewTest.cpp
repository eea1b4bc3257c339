// Tests of the work-order and bill-of-materials windows and prints: the windows driven
// by their controls' names, the prints painted on a recording device (their pages' texts)
// and once through the print dialog into a PDF file.
#include "DialogsFixture.h"
#include "RecordingPaintDevice.h"

#include "design/dialogs/ReportPainter.h"
#include "design/dialogs/WorkorderReports.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetRecords.h"
#include "platform/print/PrintSurface.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>

namespace kvdialogstest {
namespace {

// Works on the log of the base fixture's sheet. Tests that open a window hand their steps to drive
// first and then call the log, because that call returns only after the window has closed.
class WorkorderViewTest : public DialogsTest {
protected:
    // The base class is built before this member is bound, so the sheet already exists. The member
    // is a reference, so whatever a test logs is what the windows read.
    WorkorderViewTest() : log(sheet->WorkorderLog()) {}

    // WO-1 with a connection and a deletion, then WO-2 without entries, active.
    void twoWorkorders() {
        kvf::DevicePtr hub = device(), pc = device("KST", "KST-PW166");
        hub->SetMember("deviceIdentifier", "Hub A");
        pc->SetMember("deviceIdentifier", "PC 7");
        // Entries go to the workorder started last, so both must be logged before WO-2 is started.
        // Afterwards WO-2 is the active one, and empty.
        log.StartWorkorder("WO-1", "Kim", "first floor");
        log.Connect(hub.get(), pc.get(), nullptr, "patch 3");
        log.DeleteDevice(pc.get(), QString());
        log.StartWorkorder("WO-2", "Lee", QString());
    }
    // Reads the column from top to bottom; every row must have an item in it.
    static QStringList column(QTableWidget &grid, int c) {
        QStringList texts;
        for (int r = 0; r < grid.rowCount(); ++r)
            texts.append(grid.item(r, c)->text());
        return texts;
    }
    // True when the part occurs inside any one text. A part split over two texts is not found.
    static bool holds(const QStringList &texts, const QString &part) {
        for (const QString &t : texts)
            if (t.contains(part))
                return true;
        return false;
    }
    // Paints the report as a print would, but on a device that keeps the texts of each page. The
    // callback starts a new page on that device when the painter asks for one.
    static QList<QStringList> printed(const kvdesign::Report &report) {
        RecordingPaintDevice paper;
        kvdesign::paintReport(report, paper, [&paper] { return paper.newPage(); });
        return paper.pages;
    }

    kvf::KFWLog &log;
};

TEST_F(WorkorderViewTest, TheViewOpensOnTheActiveWorkorderAndShowsTheOneChosen) {
    twoWorkorders();
    drive([](QDialog &form) {
        auto *chooser = control<QComboBox>(form, "cboWorkorder");
        EXPECT_EQ(chooser->count(), 2);
        EXPECT_EQ(chooser->currentText(), "WO-2");
        EXPECT_EQ(control<QLabel>(form, "lblEmpty")->text(), "This workorder has no entries.");
        EXPECT_FALSE(control<QTableWidget>(form, "grdEntries")->isVisible());

        // Switching to WO-1 must replace the empty text by the grid, so its entries are read only
        // after the change.
        chooser->setCurrentIndex(0);
        auto *grid = control<QTableWidget>(form, "grdEntries");
        EXPECT_TRUE(grid->isVisible());
        EXPECT_EQ(column(*grid, 1), (QStringList{"Connected", "Device deleted"}));
        EXPECT_TRUE(grid->item(0, 2)->text().contains("Hub A"));
        EXPECT_TRUE(grid->item(0, 2)->text().contains("patch 3"));
        EXPECT_TRUE(control<QLabel>(form, "lblNotes")->text().contains("Engineer: Kim"));
        click(form, "cmdClose");
    });
    log.ViewWorkorder(0, QString());
    // Shows that the click on cmdClose really ended the window.
    EXPECT_FALSE(stillOpen);
}

TEST_F(WorkorderViewTest, ADesignWithoutWorkordersSaysSo) {
    drive([](QDialog &form) {
        EXPECT_EQ(control<QLabel>(form, "lblEmpty")->text(), "This design has no workorders.");
        EXPECT_FALSE(control<QPushButton>(form, "cmdPrint")->isEnabled());
        click(form, "cmdClose");
    });
    log.ViewWorkorder(0, QString());
    // A report without workorders still makes one page, which carries the same text as the window.
    const QList<QStringList> pages = printed(kvdesign::workorderReport(log, QString(), "empty.kds"));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(holds(pages[0], "This design has no workorders."));
}

// The program keeps its own design manager, not the shared one: the windows find the
// log's design among the sheets of the manager they were registered with.
TEST_F(WorkorderViewTest, TheWindowsFindTheDesignInTheProgramsOwnDesignManager) {
    kvf::KVFramework programFramework;
    // Registers the windows again, this time with the program's manager, and keeps the new object
    // in the fixture's member.
    windows = &kvdesign::registerFrameworkWindows(nullptr, &programFramework);
    const kvf::SheetPtr own = programFramework.NewSheet();
    kvf::KFWLog &ownLog = own->WorkorderLog();
    ownLog.StartWorkorder("WO-9", "Ada", QString());
    QString shown;
    int windowsShown = 0;
    drive([&](QDialog &form) {
        ++windowsShown;
        // The handler serves both windows, and only the workorder view has this box. A plain
        // findChild allows for its absence, so the second window leaves the noted text as it was.
        if (auto *chooser = form.findChild<QComboBox *>("cboWorkorder"))
            shown = chooser->currentText();
        click(form, "cmdClose");
    });
    ownLog.ViewWorkorder(0, QString());
    ownLog.ViewBillOfMaterials();
    EXPECT_EQ(windowsShown, 2);
    EXPECT_EQ(shown, "WO-9");
    EXPECT_FALSE(stillOpen);
    // The sheet is closed while the manager that made it still exists; that manager is local to
    // this test.
    own->CloseSheet(false);
}

TEST_F(WorkorderViewTest, TheBillOfMaterialsListsDevicesCardsAndPrices) {
    kvf::DevicePtr chassis = device("CRV", "CRV-C5000");
    chassis->SetMember("deviceIdentifier", "Core");
    chassis->AssetDynamic().setValue("Price", 2500.0);
    kvf::DevicePtr bare = sheet->DeviceSet().Create(); // no price, no ports, no cards
    bare->SetMember("deviceIdentifier", "Spare");
    QStringList items, prices;
    drive([&](QDialog &form) {
        auto *grid = control<QTableWidget>(form, "grdItems");
        // The texts are copied out because the grid is gone once the window has closed; the checks
        // run after that.
        items = column(*grid, 0);
        prices = column(*grid, 4);
        click(form, "cmdClose");
    });
    log.ViewBillOfMaterials();
    ASSERT_EQ(items.size(), 5); // the chassis, its two cards, the bare device, the total
    EXPECT_EQ(items[0], "Core");
    // Trimmed so that blanks around a card's name do not matter.
    EXPECT_EQ(items[1].trimmed(), "Slot 1");
    EXPECT_EQ(items[2].trimmed(), "Slot 2");
    EXPECT_EQ(items[3], "Spare");
    EXPECT_EQ(items[4], "Total");
    // Formatted with the current locale, so that the test holds whatever the decimal sign and
    // grouping are.
    EXPECT_EQ(prices[0], QLocale().toString(2500.0, 'f', 2));
    EXPECT_EQ(prices[3], "no price");
}

// Figures wider than their column, the total above all, print whole on paper.
TEST_F(WorkorderViewTest, PrintedPricesAndTheTotalAreNeverCut) {
    const double prices[] = {2367668.34, 98765432100.0};
    for (double price : prices)
        sheet->DeviceSet().Create()->AssetDynamic().setValue("Price", price);
    const kvdesign::Report bom = kvdesign::billOfMaterials(*sheet);
    // The sum is 98767799768.34, the widest figure in the column.
    const QString total = QLocale().toString(prices[0] + prices[1], 'f', 2);
    // The report itself must be right before its print is looked at, so a later failure points to
    // the painting.
    ASSERT_EQ(bom.sections[0].total.value(4), total);
    const QList<QStringList> pages = printed(bom);
    ASSERT_EQ(pages.size(), 1);
    for (const QString &figure :
         {QLocale().toString(prices[0], 'f', 2), QLocale().toString(prices[1], 'f', 2), total}) {
        SCOPED_TRACE(figure.toStdString());
        // The list's contains compares whole texts, so a figure that was cut or split fails, where
        // the holds helper would accept a longer text around it.
        EXPECT_TRUE(pages[0].contains(figure)) << pages[0].join(u'|').toStdString();
    }
}

// In a print run the bill of materials joins the run's pages, with no print dialog of its
// own: to the PDF file printer the whole run is one file, asked for once.
TEST_F(WorkorderViewTest, InAPrintRunTheBillOfMaterialsJoinsTheRunsOneFile) {
    device("CRV", "CRV-C5000")->AssetDynamic().setValue("Price", 2500.0);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("run.pdf");
    int asked = 0;
    // Counts how often the file name is asked for, and answers with a path in the temporary
    // directory.
    print::PrintSurface::setPdfFileQuestion([&](const QString &) {
        ++asked;
        return pdf;
    });
    // The question is a static setting that refers to locals of this test. The guard clears it
    // even when an ASSERT leaves the test early.
    const auto noQuestion = qScopeGuard([] { print::PrintSurface::setPdfFileQuestion({}); });
    print::PrintSurface surface;
    surface.usePdfFile({}); // the PDF file printer
    // The windows get a pointer to a local surface, so prints must stay within this test.
    windows->setPrintRunSurface([&] { return &surface; });
    int dialogs = 0;
    // Any dialog that does appear is counted and rejected, so a mistake shows up as a failed count
    // instead of a test that hangs.
    drive([&](QDialog &dialog) {
        ++dialogs;
        dialog.reject();
    });
    surface.beginPrintRun();
    log.PrintBillOfMaterials();
    log.PrintBillOfMaterials();
    EXPECT_EQ(asked, 0) << "asked when the run ends";
    // The file name is asked for only now, once for both prints.
    surface.endPrintRun();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(asked, 1);
    QProcess info;
    // Needs the pdfinfo tool on the machine; without it the wait below fails. Two one-page prints
    // in one file must be reported as two pages.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(
        QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2\\n")));
}

TEST_F(WorkorderViewTest, CardsWithoutAPriceAddNothingToTheTotal) {
    kvf::DevicePtr chassis = device("CRV", "CRV-C5000");
    chassis->AssetDynamic().setValue("Price", 100.0);
    const kvdesign::Report bom = kvdesign::billOfMaterials(*sheet);
    double cards = 0;
    int unpriced = 0;
    // Works out the expected sum from the slots themselves, so the test does not depend on the
    // sample cards' prices. Empty slots are skipped.
    for (int s = 0; s < chassis->GetAllSlotCount(); ++s)
        if (chassis->Slots(s)->hasCard()) {
            cards += chassis->Slots(s)->Price();
            // The comparison adds 1 for a card without a price and 0 otherwise.
            unpriced += chassis->Slots(s)->Price() <= 0;
        }
    const QStringList &total = bom.sections[0].total;
    EXPECT_EQ(total.value(4), QLocale().toString(100.0 + cards, 'f', 2));
    int shownUnpriced = 0;
    for (const QStringList &row : bom.sections[0].rows)
        shownUnpriced += row.value(4) == "no price";
    // The chassis has a price of 100, so each "no price" row must belong to a card.
    EXPECT_EQ(shownUnpriced, unpriced);
}

TEST_F(WorkorderViewTest, PrintedPagesHoldTheRowsAndTheirNumbers) {
    twoWorkorders();
    // An empty workorder name prints all of them, so WO-1 and WO-2 are both expected on the one
    // page.
    QList<QStringList> pages = printed(kvdesign::workorderReport(log, QString(), "plan.kds"));
    ASSERT_EQ(pages.size(), 1);
    for (const char *text : {"Workorder", "plan.kds", "WO-1", "Engineer: Kim", "Connected", "Device deleted",
                             "WO-2", "This workorder has no entries.", "Page 1 of 1."})
        EXPECT_TRUE(holds(pages[0], QLatin1String(text))) << text;

    kvf::DevicePtr chassis = device("CRV", "CRV-C5000");
    pages = printed(kvdesign::billOfMaterials(*sheet));
    ASSERT_EQ(pages.size(), 1);
    for (const char *text : {"Bill of Materials", "CRV-C5000", "CRV-M12T", "Slot 1", "Total", "Price"})
        EXPECT_TRUE(holds(pages[0], QLatin1String(text))) << text;
}

TEST_F(WorkorderViewTest, ALongLogRunsOverPagesWithTheColumnHeadsRepeated) {
    kvf::DevicePtr hub = device();
    log.StartWorkorder("Long", QString(), QString());
    // 120 entries are enough to fill at least three pages.
    for (int i = 0; i < 120; ++i)
        log.LocationChanged(hub.get(), QStringLiteral("move %1").arg(i));
    // Asked for as "long" although it was started as "Long"; its entries must be printed all the
    // same.
    const QList<QStringList> pages = printed(kvdesign::workorderReport(log, "long", QString()));
    ASSERT_GE(pages.size(), 3);
    const int count = int(pages.size());
    for (int p = 0; p < count; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(pages[p].contains("Details"));
        // Pages are counted from 1, and even the first one must already carry the final page
        // count.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Page %1 of %2.").arg(p + 1).arg(count)));
    }
    EXPECT_TRUE(holds(pages.last(), "move 119"));
    // Guards against pages that each repeat the whole log.
    EXPECT_FALSE(holds(pages.first(), "move 119"));
}

TEST_F(WorkorderViewTest, PrintsGoThroughThePrintDialogToThePrinterChosen) {
    twoWorkorders();
    const QString pdf = run.path("workorder.pdf");
    int dialogs = 0;
    // Takes the place of showing the dialog: it sets up the dialog's printer as a user would, to
    // write a PDF file, and returns the answer.
    windows->setModalRunner([&](QDialog &dialog) {
        ++dialogs;
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        EXPECT_TRUE(print);
        // EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so a wrong dialog is turned away by hand.
        if (!print)
            return int(QDialog::Rejected);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    log.PrintWorkorder(0, QString());
    EXPECT_EQ(dialogs, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five characters.
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_GT(file.size(), 500);

    // A cancelled print dialog prints nothing.
    const QString none = run.path("none.pdf");
    // The file name is set before the dialog is rejected, so a print that went ahead anyway would
    // leave the file behind.
    windows->setModalRunner([&](QDialog &dialog) {
        qobject_cast<QPrintDialog *>(&dialog)->printer()->setOutputFileName(none);
        return int(QDialog::Rejected);
    });
    log.PrintBillOfMaterials();
    EXPECT_FALSE(QFile::exists(none));
}

} // namespace
} // namespace kvdialogstest
