// DrawModeTest.cpp - draw mode and the drawing toolbar: the tool checks, a second click
// releasing a tool, the stacking commands, leaving draw mode, and the drawing styles
// applied to the current shape.
#include "design/shell/tests/MenuFixture.h"

#include "design/dialogs/dlgDrawStyles.h"
#include "platform/controls/Colors.h"
#include "platform/controls/Shape.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace kvshelltest;

namespace {

// Sends menu commands by name to the shell and checks what they leave in the canvas's drawing
// values, in the drawing toolbar's tools and in the model's meta state. A test calls init() first
// and then enters draw mode, usually through openDrawingMode(), which also puts recording commands
// on the form. The current shape is a local of the test, reached by the shell through
// objCurrentShape. The style dialog is modal, so answerStyleDialog() has to be called before the
// command that opens it.
class DrawModeTest : public MenuTest {
protected:
    DrawingValues &drawing() { return program->canvas.drawing; }
    bars::Tool &drawTool(const char *name) { return tool("tbDrawingTools", name); }
    // The two commands put on the form only append their own name to drawingCalls, so a test can
    // read which ran and in what order. The lambda copies a pointer to a string literal, which
    // outlives the loop.
    frmChild *openDrawingMode() {
        frmChild *form = openDrawing();
        for (const char *method : {"ShapeToFront", "ShapeToBack"})
            form->addCommand(QLatin1String(method),
                             [this, method] { drawingCalls.append(QLatin1String(method)); });
        menus().DispatchCommand(QStringLiteral("miModeDraw"));
        return form;
    }
    QString status() { return control<QLabel>(QStringLiteral("Panel1"))->text(); }
    // Once the style dialog is up: presses the named controls in turn.
    void answerStyleDialog(const QStringList &presses) {
        // A zero timer fires once an event loop runs, here the modal dialog's own. That is why the
        // presses are queued before the dialog exists, and why the list is copied: the caller's
        // argument may be gone by then.
        QTimer::singleShot(0, [presses] {
            auto *dialog = qobject_cast<dlgDrawStyles *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (const QString &name : presses) {
                // A name that is not a push button's is looked up as a label. A label has no
                // click(), so it gets a mouse click instead.
                if (auto *button = dialog->findChild<QPushButton *>(name))
                    button->click();
                else
                    QTest::mouseClick(dialog->findChild<QLabel *>(name), Qt::LeftButton);
            }
        });
    }
};

TEST_F(DrawModeTest, ASecondClickOnADrawingToolReturnsToSelect) {
    init();
    openDrawingMode();
    EXPECT_TRUE(band("tbDrawingTools").visible());
    EXPECT_TRUE(menus().booDrawMode);
    const char *const tools[] = {"miDrawRectangle", "miDrawSquare", "miDrawRoundedRectangle",
                                 "miDrawEllipse",   "miDrawCircle", "miDrawLine"};
    // The place in the array gives the expected tool number: n = 3 dispatches
    // miDrawRoundedRectangle and expects intDrawTool 3. Tool 0 is select.
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(tools[n - 1]);
        menus().DispatchCommand(QLatin1String(tools[n - 1]));
        EXPECT_EQ(drawing().intDrawTool, n);
        EXPECT_TRUE(drawTool(tools[n - 1]).checked());
        EXPECT_FALSE(drawTool("miDrawSelect").checked());
        // The same command again releases the tool. The round ends on tool 0, so the next one
        // starts from select and its first dispatch is a first click.
        menus().DispatchCommand(QLatin1String(tools[n - 1]));
        EXPECT_EQ(drawing().intDrawTool, 0);
        EXPECT_TRUE(drawTool("miDrawSelect").checked());
        EXPECT_FALSE(drawTool(tools[n - 1]).checked());
    }
    // The other way back: choosing select itself while a tool is held.
    menus().DispatchCommand(QStringLiteral("miDrawLine"));
    menus().DispatchCommand(QStringLiteral("miDrawSelect"));
    EXPECT_EQ(drawing().intDrawTool, 0);
}

TEST_F(DrawModeTest, EnteringDrawModeClearsTheSelectionOfEverySheet) {
    init();
    frmChild *form = openDrawing();
    cSheetWindow &sheet = *form->SheetWindow;
    cScreenObject *device = sheet.AddNewDeviceByRowID(1, 2000, 2000);
    ASSERT_NE(device, nullptr);
    sheet.intAddToSelectedItems(device, true);
    // Without a selection to begin with, the count of 0 after the mode change would prove nothing.
    ASSERT_EQ(form->SelectionCount(), 1);
    menus().DispatchCommand(QStringLiteral("miModeDraw"));
    EXPECT_EQ(form->SelectionCount(), 0);
    EXPECT_EQ(drawing().intDrawTool, 0);
    EXPECT_TRUE(drawTool("miDrawSelect").checked());
}

TEST_F(DrawModeTest, StackingNeedsACurrentShapeAndReachesTheForm) {
    init();
    openDrawingMode();
    EXPECT_FALSE(drawTool("miDrawSendToBack").enabled());
    controls::Shape shape;
    drawing().objCurrentShape = &shape;
    // The test writes objCurrentShape directly, so it asks for the refresh of the tools itself.
    menus().RefreshDrawTools();
    EXPECT_TRUE(drawTool("miDrawSendToBack").enabled());
    EXPECT_TRUE(drawTool("miDrawBringToFront").enabled());
    // Emptied so that only the two dispatches below are compared, in their order: back first, then
    // front.
    drawingCalls.clear();
    menus().DispatchCommand(QStringLiteral("miDrawSendToBack"));
    menus().DispatchCommand(QStringLiteral("miDrawBringToFront"));
    EXPECT_EQ(drawingCalls, (QStringList{QStringLiteral("ShapeToBack"), QStringLiteral("ShapeToFront")}));
}

TEST_F(DrawModeTest, LeavingDrawModeHidesTheToolbarAndReturnsToSelect) {
    init();
    openDrawingMode();
    controls::Shape shape;
    drawing().objCurrentShape = &shape;
    // The user closes the drawing toolbar while drawing.
    band("tbDrawingTools").setVisible(false);
    // Hiding the band only changes the toolbar; the refresh of the menu state is where the test
    // expects draw mode to end.
    menus().RefreshMenuState();
    EXPECT_FALSE(menus().booDrawMode);
    // The shell lets go of the shape. The Shape object itself still lives in the test.
    EXPECT_EQ(drawing().objCurrentShape, nullptr);
    EXPECT_EQ(status(), QStringLiteral("Leaving freeform drawing mode."));
    EXPECT_EQ(program->model.states.st_meta, ST_META_SELECT);
    EXPECT_FALSE(band("tbDrawingTools").visible());
    EXPECT_FALSE(drawTool("miDrawRectangle").enabled());
}

TEST_F(DrawModeTest, LeavingWithTheSelectToolCurrentWritesNoStatus) {
    init();
    openDrawingMode();
    // Here draw mode is left by choosing another mode, with no tool picked and no shape current.
    // The toolbar goes as before, but the message must not appear.
    menus().DispatchCommand(QStringLiteral("miModeConnect"));
    EXPECT_FALSE(band("tbDrawingTools").visible());
    EXPECT_FALSE(menus().booDrawMode);
    EXPECT_EQ(program->model.states.st_meta, ST_META_CONNECT);
    EXPECT_NE(status(), QStringLiteral("Leaving freeform drawing mode."));
}

TEST_F(DrawModeTest, DrawingStylesWithoutAShapeChangeOnlyTheStyleOfNewShapes) {
    init();
    openDrawingMode();
    // Command1_0 accepts the dialog and Command1_1 cancels it. The accepted choice gives width 2,
    // and the cancelled one below must leave that 2 in place.
    answerStyleDialog({QStringLiteral("Image2_2"), QStringLiteral("Command1_0")});
    EXPECT_TRUE(menus().ChooseDrawingStyle());
    EXPECT_EQ(drawing().intDrawLineWidth, 2);
    answerStyleDialog({QStringLiteral("Image2_4"), QStringLiteral("Command1_1")});
    EXPECT_FALSE(menus().ChooseDrawingStyle());
    EXPECT_EQ(drawing().intDrawLineWidth, 2);
}

TEST_F(DrawModeTest, CancelLeavesTheCurrentShapeAsItWasAndOkRestylesIt) {
    init();
    openDrawingMode();
    controls::Shape shape;
    // Values unlike those the dialog will set, so that a change shows. The border style is not set
    // here and is expected to read 1.
    shape.setBorderWidth(4);
    shape.setBorderColor(controls::fromVbColor(0x008000));
    shape.setBackStyle(1);
    shape.setBackColor(controls::fromVbColor(0x00FFFF));
    drawing().objCurrentShape = &shape;

    answerStyleDialog({QStringLiteral("Image1_1"), QStringLiteral("Command1_1")});
    menus().DispatchCommand(QStringLiteral("miDrawDrawingStyle"));
    EXPECT_EQ(shape.BorderWidth(), 4);
    EXPECT_EQ(shape.BorderStyle(), 1);
    EXPECT_EQ(controls::toVbColor(shape.BorderColor()), 0x008000);
    EXPECT_EQ(shape.BackStyle(), 1);
    // Cancel must not touch the style kept for new shapes either.
    EXPECT_EQ(drawing().intDrawLineStyle, 0);
    EXPECT_EQ(drawing().intDrawLineWidth, 0);

    // OK: dashed, which is one pixel wide, and the shape's own colours kept.
    answerStyleDialog({QStringLiteral("Image1_1"), QStringLiteral("Command1_0")});
    menus().DispatchCommand(QStringLiteral("miDrawDrawingStyle"));
    // The two fields count differently: the choice Image1_1 is 1 in intDrawLineStyle but 2 in the
    // shape's BorderStyle. The width drops from 4 to 1 with it.
    EXPECT_EQ(shape.BorderStyle(), 2);
    EXPECT_EQ(shape.BorderWidth(), 1);
    EXPECT_EQ(controls::toVbColor(shape.BorderColor()), 0x008000);
    EXPECT_EQ(controls::toVbColor(shape.BackColor()), 0x00FFFF);
    EXPECT_EQ(shape.BackStyle(), 1);
    EXPECT_EQ(drawing().intDrawLineStyle, 1);
    // OK also carries the shape's fill over to new shapes: its back style 1 becomes booDrawFill
    // true, with the same colour.
    EXPECT_EQ(drawing().lngDrawFillColor, 0x00FFFF);
    EXPECT_TRUE(drawing().booDrawFill);
}

} // namespace
