// MediaLengthTest.cpp - the length a logical media takes from its drawing and the
// window's scale, and its restyle from the media palette.
#include "design/sheet/tests/MediaFixture.h"

namespace kvsheettest {
namespace {

// The expected lengths in these tests rest on this setup: a 10 percent addition, and the window
// not measuring along the line segments. A test that needs other values sets them before it
// connects its items.
class MediaLengthTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        top->FudgePercentforMediaLength = 10;
        top->UseLineSegmentsforMediaLength = false;
    }
};

// The media is drawn anew for each case, because its length is taken when the segment is
// connected. The flag is therefore set first.
TEST_F(MediaLengthTest, DrawnLengthsInMetres) {
    const struct {
        bool pointToPoint;
        // The items lie 3000 twips apart across and 4000 down, at 1000 twips to the metre. Point
        // to point gives 5 m, and with 10 percent added 5.5. Otherwise the two legs add up to 3 +
        // 4 = 7 m, which becomes 7.7.
        double metres;
    } cases[] = {{true, 5.5}, {false, 7.7}};
    setScale(QStringLiteral("1 meters"), 1000);
    cScreenObject *a = device(1000, 1000), *b = device(4000, 5000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pointToPoint);
        top->UsePtToPtforMediaLength = c.pointToPoint;
        cMediaSegment *s = connect(*a, *b);
        const kvf::MediaPtr media = s->Parent->kfwMedia();
        EXPECT_NEAR(media->MediaLength(), c.metres, 1e-4);
        EXPECT_EQ(media->MediaUnits(), 1); // the framework's metres
        // The media is filed under the ID of the window it was drawn in.
        EXPECT_EQ(media->GetProperty(QStringLiteral("CollectionKey")), top->ID());
    }
}

TEST_F(MediaLengthTest, ScaleUnitsAreStoredInTheFrameworksUnits) {
    const struct {
        int scaleUnits;
        double length;
        // "2 units" over 2000 twips is 1 unit per 1000, so the distance is 5 units, or 5.5 with
        // the addition. Scale units 0 and 1 are stored as they are. Unit 2 is multiplied by 1000
        // and stored as unit 1, and unit 3 by 5280 and stored as unit 0, giving 29040.
        int units;
    } cases[] = {{0, 5.5, 1}, {1, 5.5, 0}, {2, 5500, 1}, {3, 5.5 * 5280, 0}};
    cScreenObject *a = device(1000, 1000), *b = device(4000, 5000);
    top->UsePtToPtforMediaLength = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scaleUnits);
        setScale(QStringLiteral("2 units"), 2000, c.scaleUnits);
        const kvf::MediaPtr media = connect(*a, *b)->Parent->kfwMedia();
        // The tolerance grows with the length, since 29040 and 5.5 cannot share one absolute
        // bound.
        EXPECT_NEAR(media->MediaLength(), c.length, c.length * 1e-6);
        EXPECT_EQ(media->MediaUnits(), c.units);
    }
}

TEST_F(MediaLengthTest, SegmentsAddUpWhenTheWindowMeasuresThem) {
    setScale(QStringLiteral("1 meters"), 1000);
    top->UseLineSegmentsforMediaLength = true;
    top->UsePtToPtforMediaLength = true;
    top->FudgePercentforMediaLength = 0;
    cScreenObject *a = device(1000, 1000), *b = device(5000, 1000);
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("1000,4000"));
    // The bend lies 3000 below the first item, and from there the second is 4000 across and 3000
    // up, so the pieces measure 3 and 5. Point to point would give 4, so measuring the segments
    // wins when both flags are set.
    EXPECT_NEAR(s->Parent->kfwMedia()->MediaLength(), 3 + 5, 1e-4);
}

TEST_F(MediaLengthTest, ATypedLengthStaysWhenTheMediaIsBent) {
    setScale(QStringLiteral("1 meters"), 1000);
    cMediaSegment *s = connect(*device(1000, 1000), *device(4000, 5000));
    const kvf::MediaPtr media = s->Parent->kfwMedia();
    // This must come before the typed length, and it is what makes the redraw below leave the 42
    // alone.
    media->setUseScaleForLength(false);
    media->SetMediaLength(42, 1);
    log.clear();
    s->setNodeString(QStringLiteral("3000,1000"));
    s->Redraw(false);
    EXPECT_EQ(media->MediaLength(), 42);
    EXPECT_TRUE(logged(QStringLiteral("let the media figure out its own scale...")));
}

TEST_F(MediaLengthTest, NoUsableScale) {
    cScreenObject *a = device(1000, 1000), *b = device(4000, 5000);
    // Without a scale the length is 0.
    cMediaSegment *s = connect(*a, *b);
    EXPECT_EQ(s->Parent->kfwMedia()->MediaLength(), 0);
    // A caption of 0 or less, or one beyond any number, gives no scale: the length stays.
    for (const char *caption : {"0 meters", "-5 meters", "1e999 meters"}) {
        SCOPED_TRACE(caption);
        setScale(QStringLiteral("1 meters"), 1000);
        cMediaSegment *m = connect(*a, *b);
        const double before = m->Parent->kfwMedia()->MediaLength();
        // The media is drawn under a good scale first, so there is a nonzero length that the bad
        // caption could wrongly overwrite.
        setScale(QLatin1String(caption), 1000);
        EXPECT_EQ(top->SheetScale(), 0);
        log.clear();
        kv::resetLogMemory(); // the log skips a line that repeats the one before
        m->Redraw(false);
        EXPECT_TRUE(logged(QStringLiteral("unable to set length... scale is incorrect")));
        EXPECT_EQ(m->Parent->kfwMedia()->MediaLength(), before);
    }
    // Taking the scale away clears the lengths drawn from it.
    setScale(QStringLiteral("1 meters"), 1000);
    s->Redraw(false);
    EXPECT_GT(s->Parent->kfwMedia()->MediaLength(), 0);
    // No redraw follows: dropping the scale has to reach the media already drawn.
    top->setBooScaleLoaded(false);
    EXPECT_EQ(s->Parent->kfwMedia()->MediaLength(), 0);
}

TEST_F(MediaLengthTest, RefreshTakesTheStyleOfTheMediaType) {
    cMediaSegment *s = connect(*device(1000, 1000), *device(4000, 5000));
    model.MediaPalette.setIntLineStyle(2, 7);
    model.MediaPalette.setLngLineColor(2, 128);
    EXPECT_EQ(s->LineStyle(), 16); // not registered: the drawn media keep their look
    s->Parent->Refresh();
    EXPECT_EQ(s->LineStyle(), 7);
    EXPECT_EQ(s->LineColor(), 128);
    // Style 7 is a double line, so the refresh must also rebuild the line controls and not just
    // store the number.
    EXPECT_EQ(s->LineSegs.Item(1)->Lines.Count(), 2);
    EXPECT_TRUE(labels.refreshed.contains(s->ID()));
}

TEST_F(MediaLengthTest, HighlightReachesEverySegmentAndTheImmediateDisplay) {
    setScale(QStringLiteral("1 meters"), 1000);
    cMediaSegment *s = connect(*device(1000, 1000), *device(4000, 5000));
    s->Parent->Highlight(true);
    EXPECT_TRUE(s->Highlight());
    // Cleared so that the pointer checked below can come only from CalculateLength.
    shell.immediateSegment = nullptr;
    s->Parent->CalculateLength();
    EXPECT_EQ(shell.immediateSegment, s);
    s->Parent->setColor(255);
    // The new colour must reach highlight lines that are already on show, without taking the
    // highlight off and on again.
    EXPECT_EQ(controls::toVbColor(s->highlightLines().first()->BorderColor()), 255);
    s->Parent->Highlight(false);
    EXPECT_FALSE(s->Highlight());
}

} // namespace
} // namespace kvsheettest
