// Tests of the drawing form's zoom steps, the zoom let, the sheet sizes and the layout of
// the view port with its scroll bars.
#include "SheetFixture.h"
#include "design/sheet/SheetExtents.h"
#include "platform/controls/ViewPort.h"

#include <QMdiSubWindow>
#include <QScrollBar>

namespace kvsheettest {

using ZoomTest = OpenSheetTest;

// The steps are multiples of 0.2. A factor between two steps goes to the next one in the command's
// direction: 0.5 zooms in to 0.6, and 1.1 zooms out to 1.0. From beyond the far limit the way back
// leads to 100%, as from 0.3 in or from 2.5 out. At or past the limit in the command's direction
// the form only beeps.
TEST_F(ZoomTest, ZoomCommandsStepBetweenFortyAndTwoHundredPercent) {
    struct Case {
        const char *command;
        vb::Single from, to;
        const char *status; // nullptr: a beep and nothing else
    } cases[] = {
        {"miViewZoomIn_Click", 1.0f, 1.2f, "120%"},   {"miViewZoomIn_Click", 1.8f, 2.0f, "200%"},
        {"miViewZoomIn_Click", 1.9f, 2.0f, "200%"},   {"miViewZoomIn_Click", 0.4f, 0.6f, "60%"},
        {"miViewZoomIn_Click", 0.5f, 0.6f, "60%"},    {"miViewZoomIn_Click", 0.3f, 1.0f, "100%"},
        {"miViewZoomIn_Click", 2.0f, 2.0f, nullptr},  {"miViewZoomIn_Click", 2.5f, 2.5f, nullptr},
        {"miViewZoomOut_Click", 1.0f, 0.8f, "80%"},   {"miViewZoomOut_Click", 0.5f, 0.4f, "40%"},
        {"miViewZoomOut_Click", 0.6f, 0.4f, "40%"},   {"miViewZoomOut_Click", 2.0f, 1.8f, "180%"},
        {"miViewZoomOut_Click", 1.1f, 1.0f, "100%"},  {"miViewZoomOut_Click", 2.5f, 1.0f, "100%"},
        {"miViewZoomOut_Click", 0.4f, 0.4f, nullptr}, {"miViewZoomOut_Click", 0.3f, 0.3f, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " from " + std::to_string(c.from));
        // The let accepts factors such as 0.3 and 2.5; only the commands keep to the range.
        form->setSngZoomFactor(c.from);
        shell.calls.clear();
        const int beepsBefore = beeps;
        form->CallCommand(QLatin1String(c.command));
        EXPECT_FLOAT_EQ(form->sngZoomFactor(), c.to);
        if (c.status) {
            // Comparing the whole list also proves that the message is shown only once.
            EXPECT_EQ(shell.callsTo(QStringLiteral("ShowStatusMessage")),
                      QStringList{QStringLiteral("ShowStatusMessage: ") + QLatin1String(c.status)});
            EXPECT_EQ(beeps, beepsBefore);
        } else {
            EXPECT_EQ(beeps, beepsBefore + 1);
            EXPECT_TRUE(shell.callsTo(QStringLiteral("ShowStatusMessage")).isEmpty());
        }
    }
    EXPECT_EQ(errorOf([&] { form->CallCommand(QStringLiteral("miNoSuchThing_Click")); }),
              vb::Err::NoSuchMember);
    // Command names are found whatever their case.
    EXPECT_TRUE(form->hasCommand(QStringLiteral("MIVIEWZOOMIN_CLICK")));
}

TEST_F(ZoomTest, ZoomScalesItemsAndTheAreaButWritesNothing) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 2000, 2000);
    hub->Move({1000, 1000, 480, 480});
    top->intAddToSelectedItems(hub, true);
    cScreenObject *other = addDevice(*top, "CRV-H824", 4000, 2000);
    other->Move({3000, 1500, 600, 600});
    top->intAddToSelectedItems(other, false);
    // Starts from a clean design, so the check of DirtySinceCheckpoint below sees only what the
    // zoom does.
    design->KVDesignSheet()->Checkpoint();
    const double width = form->ViewWidth(), height = form->ViewHeight();
    calls.clear();
    form->setSngZoomFactor(2);
    EXPECT_EQ(form->ViewWidth(), width * 2);
    EXPECT_EQ(form->ViewHeight(), height * 2);
    // Positions and sizes are both multiplied: 1000 becomes 2000 and 480 becomes 960.
    EXPECT_EQ(hub->Left(), 2000);
    EXPECT_EQ(hub->Width(), 960);
    EXPECT_EQ(other->Top(), 3000);
    // The rectangle of the selection and its bounds follow the items.
    EXPECT_EQ(top->sngSelLeft, 2000);
    // The right edge of the other item: (3000 + 600) * 2.
    EXPECT_EQ(top->sngSelRight, 7200);
    // From the hub's top, 1000 * 2, to the other item's bottom, (1500 + 600) * 2: 4200 - 2000.
    EXPECT_EQ(form->shpSelected->Height(), 2200);
    EXPECT_TRUE(form->shpSelected->isVisible());
    EXPECT_EQ(top->zoomFactor(), 2);
    EXPECT_TRUE(form->IsZoomMax());
    EXPECT_FALSE(form->updatesLocked());
    EXPECT_TRUE(calls.contains(QStringLiteral("Arranger.UpdateSelect")));
    EXPECT_FALSE(design->KVDesignSheet()->DirtySinceCheckpoint());

    // The same zoom again rescales nothing but still lays out and updates the arranger.
    calls.clear();
    // Move works in zoomed twips, so 1500 must survive a let that sets the same factor.
    hub->Move({1500, 1500});
    form->setSngZoomFactor(2);
    EXPECT_EQ(hub->Left(), 1500);
    EXPECT_EQ(calls, QStringList{QStringLiteral("Arranger.UpdateSelect")});

    // Items are scaled by new over old factor: 1500 * 0.4 / 2 = 300, within the rounding of a
    // Single.
    form->setSngZoomFactor(0.4f);
    EXPECT_NEAR(hub->Left(), 300, 0.01);
    EXPECT_TRUE(form->IsZoomMin());
    // A refused factor must leave the old one in force.
    for (vb::Single bad :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorOf([&] { form->setSngZoomFactor(bad); }), vb::Err::InvalidPropertyValue);
        EXPECT_FLOAT_EQ(form->sngZoomFactor(), 0.4f);
    }
}

// Size 0 picks by the screen's width: 800 gives 2, 1152 gives 4, and 1280, which has no entry,
// falls back to 1. Numbers outside the table are kept, and an empty sheet then gets no size at
// all.
TEST_F(ZoomTest, SetSizeTable) {
    const double t = 15;
    struct Case {
        vb::Integer size;
        int screenWidth;
        vb::Integer chosen;
        double width, height; // pixels
    } cases[] = {
        {1, 1024, 1, 640, 480}, {2, 1024, 2, 800, 600}, {3, 1024, 3, 1024, 768}, {4, 1024, 4, 1152, 864},
        {5, 1024, 5, 480, 640}, {6, 1024, 6, 600, 800}, {7, 1024, 7, 768, 1024}, {8, 1024, 8, 864, 1152},
        {9, 1024, 9, 140, 140}, {0, 800, 2, 800, 600},  {0, 640, 1, 640, 480},   {0, 1152, 4, 1152, 864},
        {0, 1280, 1, 640, 480}, {10, 1024, 10, 0, 0},   {-3, 1024, -3, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        sheets.screenPixels = QSize(c.screenWidth, 768);
        // SetSize writes the chosen size back through its argument, so it needs a variable of its
        // own and not the table's constant.
        vb::Integer size = c.size;
        form->SetSize(size);
        EXPECT_EQ(size, c.chosen);
        EXPECT_EQ(top->SheetWidth(), c.width * t);
        EXPECT_EQ(top->SheetHeight(), c.height * t);
        EXPECT_EQ(form->ViewWidth(), c.width * t);
        // The unzoomed size is also kept, as text in twips, in the sheet's own device.
        EXPECT_EQ(top->KFWDevice->GetProperty(QStringLiteral("SheetWidth")), QString::number(c.width * t));
    }
}

TEST_F(ZoomTest, TheSheetIsNeverSmallerThanItsItems) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 2000, 2000);
    // The right edge is at 11480 and the bottom at 9480 twips, while 640 x 480 pixels are only
    // 9600 x 7200.
    hub->Move({11000, 9000, 480, 480}); // beyond 640 x 480 pixels
    const modPrint::SheetExtents e = modPrint::GetSheetExtents(*top, true, false);
    ASSERT_GE(e.Width, 11480);
    vb::Integer one = 1;
    form->SetSize(one);
    EXPECT_EQ(top->SheetWidth(), e.LowX + e.Width);
    EXPECT_EQ(top->SheetHeight(), e.LowY + e.Height);
    // Size 10 brings no measure of its own, so the extents alone decide.
    vb::Integer none = 10;
    form->SetSize(none);
    EXPECT_EQ(top->SheetWidth(), e.LowX + e.Width);
    // Size 9 fits the sheet to its items with 20 pixels, 300 twips, to spare.
    vb::Integer fit = 9;
    form->SetSize(fit);
    EXPECT_EQ(top->SheetWidth(), e.LowX + e.Width + 20 * 15);
    // At zoom 2 the items are twice as far out, and the unzoomed size stays the same.
    form->setSngZoomFactor(2);
    // The extents e were taken at zoom 1; the same result here means that SetSize takes the zoom
    // out of the positions first.
    form->SetSize(fit);
    EXPECT_EQ(top->SheetWidth(), e.LowX + e.Width + 20 * 15);
    EXPECT_EQ(form->ViewWidth(), 2 * top->SheetWidth());
}

TEST_F(ZoomTest, ExtentsTakeLabelsLeftOfTheOriginOnlyWithoutHighOnly) {
    cScreenObject *hub = addDevice(*top, "CRV-H812", 2000, 2000);
    hub->Control()->Move(-600, -300, 480, 480); // as a label pushed past the edge can lie
    const modPrint::SheetExtents all = modPrint::GetSheetExtents(*top, true, false);
    EXPECT_EQ(all.LowX, -600);
    EXPECT_EQ(all.LowY, -300);
    // The hub itself ends at -120, but the right edge never falls below the origin: 0 - (-600),
    // not 480.
    EXPECT_EQ(all.Width, 600); // from -600 to the origin, where the box starts
    // With the last argument true the low edges stay at 0, so an item wholly left of the origin
    // adds nothing.
    const modPrint::SheetExtents high = modPrint::GetSheetExtents(*top, true, true);
    EXPECT_EQ(high.LowX, 0);
    EXPECT_EQ(high.Width, 0);
    // With the second argument false the sheet's own size is measured, not its items.
    const modPrint::SheetExtents sheet = modPrint::GetSheetExtents(*top, false, true);
    EXPECT_EQ(sheet.Width, top->SheetWidth());
}

// --- the view port ---

TEST_F(ZoomTest, ASmallSheetIsCentredWithItsShadow) {
    vb::Integer size = 1;
    form->SetSize(size);
    form->formWindow()->showMaximized();
    form->setSngZoomFactor(0.4f);
    settle();
    // The form measures in pixels and the picture box in twips, 15 to the pixel.
    const double innerWidth = form->width() * 15.0, innerHeight = form->height() * 15.0;
    const controls::PictureBox &area = *form->picWorkarea;
    EXPECT_NEAR(area.Width(), 640 * 15 * 0.4, 0.01);
    // The free space is rounded to a whole twip before it is halved, so Left can end in .5;
    // halving first would give another value.
    EXPECT_EQ(area.Left(), vb::CLng(innerWidth - area.Width()) / 2.0);
    EXPECT_EQ(area.Top(), vb::CLng(innerHeight - area.Height()) / 2.0);
    // The shadow lies 75 twips, 5 pixels, to the right and below, and has the sheet's own size.
    EXPECT_EQ(form->shpShadow->Left(), area.Left() + 75);
    EXPECT_EQ(form->shpShadow->Top(), area.Top() + 75);
    EXPECT_EQ(form->shpShadow->Width(), area.Width());
    EXPECT_FALSE(form->vsViewPort1->findChild<QScrollBar *>()->isVisible());
    // A small step is a tenth of the sheet and a large one a quarter, both rounded up.
    EXPECT_EQ(form->vsViewPort1->SmallChangeVert(), std::ceil(area.Height() / 10));
    EXPECT_EQ(form->vsViewPort1->LargeChangeHorz(), std::ceil(area.Width() / 4));
}

TEST_F(ZoomTest, ALargeSheetScrollsAndZoomingPastTheWindowKeepsTheShadow) {
    // At 0.4 the sheet takes 256 x 192 pixels and fits this window; at 2 it takes 1280 x 960 and
    // does not.
    form->formWindow()->resize(500, 400);
    vb::Integer size = 1;
    form->SetSize(size);
    form->setSngZoomFactor(0.4f);
    settle();
    EXPECT_GT(form->picWorkarea->Top(), 0); // centred while it fits
    form->setSngZoomFactor(2);
    settle();
    const controls::PictureBox &area = *form->picWorkarea;
    // A sheet larger than the window starts at the origin; centring it would give a negative
    // position.
    EXPECT_EQ(area.Top(), 0);
    EXPECT_EQ(area.Left(), 0);
    EXPECT_EQ(form->shpShadow->Left() - area.Left(), 75);
    form->vsViewPort1->setScrollTop(1000);
    settle();
    // Scrolling moves the sheet itself, and the shadow must go with it.
    EXPECT_EQ(area.Top(), -1000);
    EXPECT_EQ(form->shpShadow->Top() - area.Top(), 75);
    // The scroll range is the sheet's height alone, without the shadow.
    EXPECT_EQ(form->vsViewPort1->VirtualHeight(), area.Height());
}

} // namespace kvsheettest
