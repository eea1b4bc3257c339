// HighlightLinesTest.cpp - a media's highlight lines are drawn from its painter's plain
// lines until something asks for them: made late, they draw as lines made early do.
#include "design/sheet/tests/MediaFixture.h"
#include "design/sheet/tests/PainterPicture.h"
#include "foundation/Settings.h"
#include "platform/controls/LineDrawing.h"

#include <functional>

namespace kvsheettest {
namespace {

// Compares highlight lines created on demand with lines created before a change. Two media are
// joined alike; highlightLines() is called on one first, the same change is made to both, and then
// their painter drawings, line properties and the Line2 count are compared. The order matters: the
// late segment's drawing has to be taken before looks(), since looks() calls highlightLines() and
// so ends the state under test. The second test follows the index count alone, from highlight on
// to Bye().
class HighlightLinesTest : public MediaTest {
protected:
    struct Look {
        QLineF line;
        QColor color;
        int style, width;
        bool visible;
        bool operator==(const Look &) const = default;
    };
    static QList<Look> looks(const cMediaSegment &segment) {
        QList<Look> result;
        for (const controls::LightLine *line : segment.highlightLines())
            result.append({line->line(), line->BorderColor(), line->BorderStyle(), line->BorderWidth(),
                           line->Visible()});
        return result;
    }
};

TEST_F(HighlightLinesTest, AHighlightMadeLateDrawsAsOneMadeEarly) {
    using Change = std::function<void(cMediaSegment &)>;
    const struct {
        const char *name;
        bool realized;
        bool selected; // else the mark of an unchecked connection
        Change change;
    } cases[] = {
        {"selected", true, true, [](cMediaSegment &) {}},
        {"marked", false, false, [](cMediaSegment &) {}},
        {"three lines", true, true,
         [](cMediaSegment &s) {
             // The loop has already switched the highlight on, so this asks for it a second time,
             // now on top of the new style.
             s.setLineStyle(12);
             s.setHighlight(true);
         }},
        {"a wide line", true, true,
         [](cMediaSegment &s) {
             s.setLineStyle(19);
             s.setHighlight(true);
         }},
        {"coloured", true, true, [](cMediaSegment &s) { s.setColor(255); }},
        {"hidden", true, true, [](cMediaSegment &s) { s.setVisible(false); }},
        {"shown again", false, false,
         [](cMediaSegment &s) {
             s.setVisible(false);
             s.setVisible(true);
         }},
        {"a bend fewer", true, true,
         [](cMediaSegment &s) {
             // The media starts with two bends, so three pieces; one bend leaves two, and a
             // highlight line has to go.
             s.setNodeString(QStringLiteral("3000,2000"));
             s.Redraw(false);
         }},
        {"a bend more", false, false,
         [](cMediaSegment &s) {
             // Three bends make four pieces, one more than the early segment had when its lines
             // were made.
             s.setNodeString(QStringLiteral("3000,2000,4000,3000,4500,1500"));
             s.Redraw(false);
         }},
        {"unselected", true, true, [](cMediaSegment &s) { s.setHighlight(false); }},
    };
    // Set before any media is joined. The cases that are neither realized nor selected still need
    // highlight lines, and the ASSERT in the loop stops the test if they have none.
    kv::settings().highlightWhiteboard = true;
    cScreenObject *a = device(1000, 1000), *b = device(5000, 1000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString bends = QStringLiteral("3000,2000,4000,3000");
        cMediaSegment *early = connect(*a, *b, c.realized, bends);
        cMediaSegment *late = connect(*a, *b, c.realized, bends);
        for (cMediaSegment *s : {early, late})
            s->setHighlight(c.selected);
        ASSERT_FALSE(early->highlightLines().isEmpty()); // made now, before the change
        for (cMediaSegment *s : {early, late})
            c.change(*s);
        const PainterDrawing before = painterDrawing(*late);
        EXPECT_EQ(before, painterDrawing(*early));
        // Read afresh in each case, because the segments of earlier cases stay on the sheet and
        // may still hold indexes.
        const int loaded = form->Line2->Count();
        EXPECT_EQ(looks(*late), looks(*early)); // made now
        EXPECT_EQ(form->Line2->Count(), loaded) << "a plain line held its index already";
        EXPECT_EQ(painterDrawing(*late), before);
        for (cMediaSegment *s : {early, late})
            s->setHighlight(false);
    }
}

// A plain line holds its index in the highlight lines' array as a light line does, and
// gives it back when the highlight goes.
TEST_F(HighlightLinesTest, PlainHighlightsHoldTheirIndexes) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 1000);
    const int none = form->Line2->Count();
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,2000"));
    s->setHighlight(true);
    // One bend gives two pieces, and each holds one index although no light line has been asked
    // for yet.
    EXPECT_EQ(form->Line2->Count(), none + 2);
    s->setHighlight(false);
    EXPECT_EQ(form->Line2->Count(), none);
    s->setHighlight(true);
    const QList<controls::LightLine *> lines = s->highlightLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_NE(lines[0]->Index(), lines[1]->Index());
    for (const controls::LightLine *line : lines)
        EXPECT_TRUE(form->Line2->isLoaded(line->Index()));
    EXPECT_EQ(form->Line2->Count(), none + 2);
    // The highlight is still on and its light lines exist, so Bye() itself has to give both
    // indexes back.
    s->Bye();
    EXPECT_EQ(form->Line2->Count(), none);
}

} // namespace
} // namespace kvsheettest
