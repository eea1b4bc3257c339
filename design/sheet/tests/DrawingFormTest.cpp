// Tests of the drawing form in its MDI host: its controls by name, the factories, the
// lifecycle events (activation, the notes window, closing a collection window and the
// top sheet), and the right button on the grey ground.
#include "SheetFixture.h"
#include "design/model/cSurrogateDevice.h"
#include "platform/controls/LineDrawing.h"
#include "platform/controls/TwipsView.h"
#include "platform/controls/ViewPort.h"

#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

namespace kvsheettest {

using DrawingFormTest = OpenSheetTest;

TEST_F(DrawingFormTest, ControlsAreFoundByTheirNames) {
    EXPECT_EQ(area.findChild<frmChild *>(QStringLiteral("frmChild")), form);
    EXPECT_EQ(form->findChild<controls::ViewPort *>(QStringLiteral("vsViewPort1")), form->vsViewPort1);
    for (const char *name :
         {"imgDevice", "lblLocked", "Line1", "Line2", "imgHandle", "imgJunction", "picHandle", "shpItem",
          "arrangeHandle", "ShapeHandle", "shpShape", "WirePoint", "shpScaleMarker"}) {
        SCOPED_TRACE(name);
        // The control arrays are found as children of the form by name, just like single controls.
        // Element 0 of an array is the template from which further elements are loaded.
        auto *array = form->findChild<controls::ControlArrayBase *>(QLatin1String(name));
        ASSERT_NE(array, nullptr);
        // shpScaleMarker is the exception: its element 0 need not be loaded, so the visibility
        // check below leaves it out as well.
        EXPECT_TRUE(array->isLoaded(0) || QLatin1String(name) == QLatin1String("shpScaleMarker"));
        if (QLatin1String(name) != QLatin1String("shpScaleMarker")) {
            EXPECT_FALSE(array->element(0)->isVisible()); // the hidden template
        }
    }
    EXPECT_EQ(form->picWorkarea->objectName(), QStringLiteral("picWorkarea"));
    EXPECT_EQ(form->shpSelected->objectName(), QStringLiteral("shpSelected"));
    EXPECT_EQ(form->lblScale->Caption(), QStringLiteral("No Scale Defined."));
    EXPECT_FALSE(form->imgNotes->isVisible());
    EXPECT_FALSE(form->imgNotes->Picture().isNull());
    EXPECT_EQ(form->NextTimer->interval(), 100);
    EXPECT_EQ(form->sngZoomFactor(), 1);
}

TEST_F(DrawingFormTest, FactoriesLoadTheNextElement) {
    // The zoom is set before anything is created, because new elements take their size from the
    // template times the current factor.
    form->setSngZoomFactor(2);
    controls::Image *image = form->NewImage();
    EXPECT_EQ(image->Width(), 960); // the template's 480 twips at zoom 2
    EXPECT_EQ(form->NewImage()->Index(), image->Index() + 1);
    controls::Label *label = form->NewLabel(false);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->Font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(label->Font().pointSizeF(), 8);
    controls::LinePainter *painter = form->NewLinePainter();
    controls::LightLine *highlight = form->NewHighlight(painter);
    EXPECT_EQ(highlight->Index(), 1);
    EXPECT_TRUE(form->Line2->isLoaded(1));
    EXPECT_EQ(highlight->BorderColor(), QColor(0, 255, 255)); // &HFFFF00: red in the low byte
    EXPECT_EQ(highlight->BorderWidth(), 3);                   // the template's
    // Releasing the highlight unloads its element from Line2, which frees index 1 again.
    form->releaseHighlight(highlight);
    EXPECT_FALSE(form->Line2->isLoaded(1));
    // The caller owns the line that NewMediaLine() returns. It is kept alive here on purpose:
    // while it holds index 1 of Line1, the next NewLine() has to take 2.
    const std::unique_ptr<controls::LightLine> mediaLine(form->NewMediaLine(painter));
    EXPECT_EQ(mediaLine->Index(), 1);
    EXPECT_EQ(form->NewLine()->Index(), 2); // the lines of media and freeform lines share Line1
    EXPECT_EQ(form->NewMediaHandle().Index(), 1);
    EXPECT_EQ(form->NewJunction().Index(), 1);
    image->Move(1000, 2000, 300, 400);
    // With true, the marker reaches 30 twips beyond the image on each side: 1000 - 30 = 970, 2000
    // - 30 = 1970 and 300 + 2 * 30 = 360. With false it keeps the image's own height of 400.
    controls::Shape *marker = form->NewMarker(*image, true);
    EXPECT_EQ(marker->Left(), 970);
    EXPECT_EQ(marker->Top(), 1970);
    EXPECT_EQ(marker->Width(), 360);
    EXPECT_EQ(form->NewMarker(*image, false)->Height(), 400);
}

TEST_F(DrawingFormTest, FactoriesUseUnloadedElementsAgainPastTheHighestIndex) {
    form->Line1->Load(2); // loaded by someone else: passed over
    EXPECT_EQ(form->NewLine()->Index(), 1);
    EXPECT_EQ(form->NewLine()->Index(), 3);
    // Indexes 1 to 3 are taken by now, so this loop fills the array up to 32767, the highest value
    // of a 16-bit index.
    for (int i = 4; i <= 32767; ++i)
        form->NewLine();
    controls::UnloadControl(form->Line1->Item(7));
    // Past the highest index the search starts again from below and finds the one gap, 7. With
    // that filled too, the next call has no index left and raises the error instead of reusing a
    // control.
    EXPECT_EQ(form->NewLine()->Index(), 7);
    EXPECT_EQ(errorOf([&] { form->NewLine(); }), vb::Err::ControlArrayElementMissing);
}

TEST_F(DrawingFormTest, ActivationSetsTheMenusTheStateAndTheCurrentForm) {
    // The quick look window is attached before the form is activated, so that activation has
    // something to point at the top sheet.
    sheets.quickLook = &quickLook;
    auto closet = design->NewWindow(0);
    settle();
    // Opening the second window caused calls of its own. They are cleared after settling, so that
    // what is recorded next comes from activating the top sheet's form.
    shell.calls.clear();
    states.calls.clear();
    area.setActiveSubWindow(form->subWindow());
    settle();
    EXPECT_EQ(sheets.currentDrawingForm, form);
    EXPECT_FALSE(shell.callsTo(QStringLiteral("SetMenusForForm")).isEmpty());
    EXPECT_FALSE(shell.callsTo(QStringLiteral("UnloadSplash")).isEmpty());
    EXPECT_FALSE(shell.callsTo(QStringLiteral("RefreshMenuState")).isEmpty());
    EXPECT_TRUE(states.calls.contains(QStringLiteral("ResetToBaseState")));
    EXPECT_EQ(quickLook.window, top.get());

    // During an offpage connection the state is kept.
    states.st_state = ST_ConnectOffpage;
    states.calls.clear();
    shell.calls.clear();
    area.setActiveSubWindow(closet->DesignForm()->subWindow());
    settle();
    EXPECT_EQ(sheets.currentDrawingForm, closet->DesignForm());
    EXPECT_FALSE(states.calls.contains(QStringLiteral("ResetToBaseState")));
    EXPECT_TRUE(logged(QStringLiteral("not resetting state...")));
    EXPECT_FALSE(
        shell.callsTo(QStringLiteral("SetMenusForNoSheet")).isEmpty()); // the top sheet's deactivation
}

TEST_F(DrawingFormTest, TheNotesWindowFollowsTheActiveForm) {
    fakes::RecordingSheetNotes &notes = sheetNotes;
    sheets.sheetNotes = &notes;
    top->KFWDevice->SetProperty(QStringLiteral("SheetNotes"), QStringLiteral("Check the riser."));
    form->Able_NotesWindow(true);
    // The caption is set before the text. The last value of the text entry is the flag passed to
    // Able_NotesWindow(), and switching off also empties the text, so no notes of an inactive
    // sheet stay on show.
    EXPECT_EQ(toolCalls, (QStringList{QStringLiteral("Notes.Caption: Sheet Notes -- Untitled: 1"),
                                      QStringLiteral("Notes.Text: Check the riser., True")}));
    toolCalls.clear();
    form->Able_NotesWindow(false);
    EXPECT_EQ(toolCalls, (QStringList{QStringLiteral("Notes.Caption: Sheet Notes"),
                                      QStringLiteral("Notes.Text: , False")}));
    toolCalls.clear();
    emit form->imgNotes->Click();
    EXPECT_EQ(toolCalls, QStringList{QStringLiteral("Notes.Show")});
    // When the notes window is not loaded, the form must not call it at all, although it is still
    // attached.
    notes.isLoaded = false;
    toolCalls.clear();
    form->Able_NotesWindow(true);
    EXPECT_TRUE(toolCalls.isEmpty());
}

TEST_F(DrawingFormTest, ClosingACollectionWindowOnlyHidesIt) {
    auto closet = design->NewWindow(0);
    settle();
    QPointer<frmChild> closetForm = closet->DesignForm();
    // close() returns false because the form refuses the event and hides its window instead. The
    // form and its sheet window live on, and as nothing is lost the user is not asked about
    // saving.
    EXPECT_TRUE(closetForm->subWindow()->close() == false);
    settle();
    ASSERT_FALSE(closetForm.isNull());
    EXPECT_FALSE(closetForm->subWindow()->isVisible());
    EXPECT_EQ(design->SheetWindows.Count(), 2);
    EXPECT_EQ(saveQuestion.asked, 0);
    EXPECT_TRUE(states.calls.contains(QStringLiteral("ResetToBaseState")));
}

TEST_F(DrawingFormTest, ClosingTheTopSheetClosesTheDesignUnlessCancelled) {
    // Something is selected beforehand, to show that the selection is dropped even when the user
    // then cancels the close.
    top->intAddToSelectedItems(addDevice(*top, "CRV-H812", 1000, 1000), true);
    saveQuestion.answers = {true}; // the user cancels
    EXPECT_FALSE(form->subWindow()->close());
    settle();
    EXPECT_EQ(sheets.DesignSheets.Count(), 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(top->SelectedItems.Count(), 0); // closing let go of the selection
    EXPECT_EQ(saveQuestion.asked, 1);

    // The second close has no queued answer and goes through. The QPointer and the live count,
    // both taken beforehand, show that the form is really destroyed and not merely hidden.
    QPointer<frmChild> closing = form;
    const int forms = frmChild::liveCount();
    EXPECT_TRUE(form->subWindow()->close());
    settle();
    EXPECT_EQ(sheets.DesignSheets.Count(), 0);
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(frmChild::liveCount(), forms - 1);
    EXPECT_GE(undo.purges, 1);
    // The current form must be reset, or the sheets would keep a pointer to a destroyed form.
    EXPECT_EQ(sheets.currentDrawingForm, nullptr);
}

TEST_F(DrawingFormTest, QueryUnloadDropsMarkersThePendingPortAndTheDrawState) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 1000, 1000);
    // Giving the item a colour enters it in the marked objects, which the close has to empty.
    hub->setColor(0xFF);
    ASSERT_EQ(model.colMarkedObjects.Count(), 1);
    const kvf::DevicePtr device = static_cast<cSurrogateDevice *>(hub->objActual())->KFWDevice();
    const int ports = device->GetCountOfEveryPort();
    // Asking for the next grey port adds one to the device, as the count below confirms. It
    // belongs to an unfinished connection, so closing has to take it off again and return the
    // device to its former count.
    states.objPendingPort = static_cast<cSurrogateDevice *>(hub->objActual())->NextGreyPort();
    ASSERT_EQ(device->GetCountOfEveryPort(), ports + 1);
    dialogs.validationLoaded = true;
    states.SetState(ST_META_DRAW);
    bool cancel = false;
    form->Form_QueryUnload(cancel, 1); // from code: nothing is refused
    EXPECT_FALSE(cancel);
    EXPECT_EQ(model.colMarkedObjects.Count(), 0);
    EXPECT_EQ(device->GetCountOfEveryPort(), ports);
    EXPECT_EQ(states.objPendingPort, nullptr);
    EXPECT_FALSE(dialogs.validationLoaded);
    EXPECT_EQ(states.st_state, ST_Select);
    EXPECT_FALSE(shell.callsTo(QStringLiteral("ShowRecentFiles")).isEmpty());
}

TEST_F(DrawingFormTest, TheRightButtonOnTheGreyGroundOffersTheSheetSize) {
    // At a zoom of 0.4 the sheet is smaller than the enlarged window, so the point (3, 3) lies on
    // the grey ground beside it.
    form->formWindow()->resize(900, 700);
    vb::Integer size = 1;
    form->SetSize(size);
    form->setSngZoomFactor(0.4f);
    settle();
    // Mouse events of a scrolling view arrive at its viewport, so the click is sent there and not
    // to the view itself.
    QWidget *view = form->vsViewPort1->view()->viewport();
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(dialogs.calls, QStringList{QStringLiteral("ChooseSize")});
    states.SetState(ST_META_DRAW);
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(3, 3));
    // The count is still the 1 from the first click: while drawing, the right button must not open
    // the size dialog.
    EXPECT_EQ(dialogs.calls.size(), 1);
    states.SetState(ST_META_SELECT);
    // With a background loaded, the same click brings up a popup menu instead.
    form->booBackgroundLoaded = true;
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(shell.callsTo(QStringLiteral("Popup")).size(), 1);
}

} // namespace kvsheettest
