// SheetPrintingTest.cpp - the drawing form's File > Print Preview command through the print
// engine into the preview window's surface.
#include "design/output/SheetPrinting.h"

#include "design/output/modPrint.h"
#include "design/sheet/tests/SheetFixture.h"
#include "platform/print/PrintSurface.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

using namespace kvsheettest;

class SheetPrintingTest : public SheetTest {
protected:
    SheetPrintingTest() : printing(sheets, [this] { return window; }) {
        printing.attach();
        printing.context.showPreview = [this] { ++shown; };
    }
    void TearDown() override {
        printing.preview.Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    SheetPrinting printing;
    cSheetWindow *window = nullptr;
    int shown = 0;
};

TEST_F(SheetPrintingTest, PrintPreviewBuildsThePageAndShowsTheWindow) {
    QTemporaryDir dir;
    printing.preview.Load().surface().usePdfFile(dir.filePath("sheet.pdf"));
    auto design = newDesign();
    window = design->TopSheet().get();
    frmChild *form = window->DesignForm();
    ASSERT_TRUE(form->hasCommand("miFilePrintPreview_Click"));
    states.calls.clear();
    answers.then(kv::UserAnswer::click(0)); // the sheet shrinks to fit a page: OK
    form->CallCommand("miFilePrintPreview_Click");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(printing.preview.Load().surface().pageCount(), 1);
    EXPECT_TRUE(states.calls.contains("ResetToBaseState"));
}

// Most machines have no print queue: there the PDF file printer is the default printer, so
// Print Preview shows the sheet, and printing it asks for the file.
TEST_F(SheetPrintingTest, WithoutAPrintQueueTheSheetIsPreviewedAndPrintedToAPdfFile) {
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a print queue";
    QTemporaryDir dir;
    int asked = 0;
    print::PrintSurface::setPdfFileQuestion([&](const QString &) {
        ++asked;
        return dir.filePath("sheet.pdf");
    });
    const auto noQuestion = qScopeGuard([] { print::PrintSurface::setPdfFileQuestion({}); });
    auto design = newDesign();
    window = design->TopSheet().get();
    answers.then(kv::UserAnswer::click(0)).then(kv::UserAnswer::click(0)); // shrinks to fit: OK
    window->DesignForm()->CallCommand("miFilePrintPreview_Click");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(printing.preview.Load().surface().pageCount(), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(modPrint::PrintDesignSheet(printing.context, *window, true));
    EXPECT_EQ(asked, 1);
    EXPECT_GT(QFileInfo(dir.filePath("sheet.pdf")).size(), 0);
}

TEST_F(SheetPrintingTest, WithoutAPrinterNothingIsShown) {
    printing.preview.Load().surface().adoptPrinter(nullptr); // not even the PDF file printer
    auto design = newDesign();
    design->TopSheet()->DesignForm()->CallCommand("miFilePrintPreview_Click");
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(printing.preview.Load().surface().pageCount(), 0);
}

} // namespace
