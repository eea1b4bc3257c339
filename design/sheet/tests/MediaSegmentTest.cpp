// MediaSegmentTest.cpp - media segments between real items on a drawing form: line
// styles, bends and node strings, zoom, fan-out, hit test, highlight and the wired view.
#include "design/model/ItemActual.h"
#include "design/model/LineStyle.h"
#include "design/model/NearestMedia.h"
#include "design/model/NodeString.h"
#include "design/sheet/tests/FakeRoutes.h"
#include "design/sheet/tests/MediaFixture.h"
#include "foundation/WindowPlacement.h"
#include "platform/controls/Shape.h"
#include "platform/win/ScreenTwips.h"

#include <algorithm>
#include <cmath>

namespace kvsheettest {
namespace {

// Takes the cross product of the line's direction and the offset to the point, then divides by the
// line's length. For a line from (0,0) to (3,4) and the point (5,0) that is |3 * 0 - 4 * 5| / 5 =
// 4. The first line must have two different ends, as its length is the divisor.
double distanceBetween(const QLineF &a, const QLineF &b) {
    // Both lines are parallel: the distance of b's first end from the line through a.
    const QPointF d = a.p2() - a.p1();
    const QPointF p = b.p1() - a.p1();
    return std::fabs(d.x() * p.y() - d.y() * p.x()) / std::hypot(d.x(), d.y());
}

class MediaSegmentTest : public MediaTest {};

TEST_F(MediaSegmentTest, StraightSegmentHasTwoJunctionsAndOneLineSegment) {
    cScreenObject *a = device(1000, 1000), *b = device(4000, 1000);
    cMediaSegment *s = connect(*a, *b);
    // The node string lists the bends and leaves the two ends out, so a straight segment has an
    // empty one although it has two junctions.
    EXPECT_EQ(s->NodeString(), QString());
    EXPECT_EQ(s->Junctions.Count(), 2);
    EXPECT_EQ(s->LineSegs.Count(), 1);
    EXPECT_EQ(s->Terminus1(), a->Control());
    EXPECT_EQ(s->Terminus2(), b->Control());
    EXPECT_EQ(s->ObjTerminus1(), a);
    EXPECT_EQ(s->ObjTerminus2(), b);
    const controls::LightLine *line = s->LineSegs.Item(1)->firstLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->line(), QLineF(1000, 1000, 4000, 1000));
    // The part of the tag before the colon names the segment that owns the line.
    EXPECT_TRUE(line->Tag().startsWith(s->ID() + u':'));
    // The handle sits on the middle.
    const controls::Element<controls::Image> &handle = s->LineSegs.Item(1)->Handle;
    EXPECT_DOUBLE_EQ(handle.Left() + handle.Width() / 2, 2500);
    EXPECT_DOUBLE_EQ(s->MediaHandleX(), 2500);
}

TEST_F(MediaSegmentTest, LineStylesDrawTheirLines) {
    const struct {
        int code;
        int lines;
        int borderStyle;
        int width;
        // Codes 0 to 14 come in three groups of five, for one, two and three lines, and the place
        // within the group picks the border style: code 12 is 10 + 2, three lines of style 3.
        // Codes 15 to 19 are single solid lines with widths 1 to 5.
        double pixelsApart; // between neighbouring lines
    } cases[] = {
        {0, 1, 1, 1, 0},  {1, 1, 2, 1, 0},  {2, 1, 3, 1, 0},  {3, 1, 4, 1, 0},  {4, 1, 5, 1, 0},
        {5, 2, 1, 1, 2},  {6, 2, 2, 1, 2},  {7, 2, 3, 1, 2},  {8, 2, 4, 1, 2},  {9, 2, 5, 1, 2},
        {10, 3, 1, 1, 4}, {11, 3, 2, 1, 4}, {12, 3, 3, 1, 4}, {13, 3, 4, 1, 4}, {14, 3, 5, 1, 4},
        {15, 1, 1, 1, 0}, {16, 1, 1, 2, 0}, {17, 1, 1, 3, 0}, {18, 1, 1, 4, 0}, {19, 1, 1, 5, 0},
    };
    // The line is slanted, so neighbours have to be shifted at right angles to it. A shift along x
    // or y alone would give a wrong distance.
    cScreenObject *a = device(1000, 1000), *b = device(4000, 3000);
    cMediaSegment *s = connect(*a, *b);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // One segment goes through all the codes, so line controls are both added and taken away
        // on the way.
        s->setLineStyle(vb::Integer(c.code));
        const std::shared_ptr<cLineSegment> seg = s->LineSegs.Item(1);
        ASSERT_EQ(seg->Lines.Count(), c.lines);
        for (const std::shared_ptr<cLineCtl> &l : seg->Lines) {
            EXPECT_EQ(l->Line->BorderStyle(), c.borderStyle);
            EXPECT_EQ(l->Line->BorderWidth(), c.width);
            EXPECT_TRUE(l->Line->Visible());
        }
        // Each further line is measured from the first. In a triple the first is the middle one,
        // so both others lie 4 pixels from it, not 4 and 8.
        for (qsizetype i = 2; i <= seg->Lines.Count(); ++i) {
            // Line 0 in the middle of three; of two, the lines lie either side of the centre.
            const QLineF first = seg->Lines.Item(1)->Line->line();
            const QLineF other = seg->Lines.Item(i)->Line->line();
            const double apart = distanceBetween(first, other) / win::TwipsPerPixelX();
            EXPECT_NEAR(apart, c.lines == 2 ? c.pixelsApart : c.pixelsApart, 0.01);
        }
    }
}

TEST_F(MediaSegmentTest, AnInvalidStyleRemovesTheLinesAndIsLogged) {
    for (int code : {20, -1}) {
        SCOPED_TRACE(code);
        cMediaSegment *s = connect(*device(1000, 1000), *device(4000, 1000));
        // A valid double line comes first, so there are lines for the invalid code to remove.
        s->setLineStyle(7);
        log.clear();
        kv::resetLogMemory(); // the log skips a line that repeats the one before
        s->setLineStyle(vb::Integer(code));
        EXPECT_EQ(s->LineSegs.Item(1)->Lines.Count(), 0);
        EXPECT_TRUE(logged(QStringLiteral("invalid line style")));
        EXPECT_EQ(
            form->Line1->Count(), 1 + [&] {
                // The segment from the first pass is still on the window with its three lines, so
                // the lines of all segments are counted. The 1 added outside is the template
                // control of the array.
                int n = 0;
                for (cMediaSegment *other : top->mediaSegments())
                    for (const auto &seg : other->LineSegs)
                        n += int(seg->Lines.Count());
                return n;
            }());
        // A valid style brings the lines back.
        s->setLineStyle(12);
        // Going from no lines to three shows that a segment without lines can still be styled.
        EXPECT_EQ(s->LineSegs.Item(1)->Lines.Count(), 3);
    }
}

// What a segment's lines draw, line control by line control: ends (moved by shift), pen
// and visibility. The ends are rounded to 1/100 twip: the segments compared lie at different
// places, so their single-precision offsets differ in the last bits.
QStringList strokesOf(const cMediaSegment &s, QPointF shift = {}) {
    QStringList strokes;
    for (const std::shared_ptr<cLineSegment> &seg : s.LineSegs)
        for (const std::shared_ptr<cLineCtl> &l : seg->Lines) {
            // The shift lets two segments drawn at different places be compared as text.
            const QLineF line = l->Line->line().translated(shift);
            strokes << QStringLiteral("(%1,%2)-(%3,%4) style %5 width %6 %7 %8")
                           .arg(line.x1(), 0, 'f', 2)
                           .arg(line.y1(), 0, 'f', 2)
                           .arg(line.x2(), 0, 'f', 2)
                           .arg(line.y2(), 0, 'f', 2)
                           .arg(l->Line->BorderStyle())
                           .arg(l->Line->BorderWidth())
                           .arg(l->Line->BorderColor().name(),
                                l->Line->Visible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
        }
    return strokes;
}

// Each case restyles one segment step by step and draws a second one directly in the last style.
// Both must give the same strokes, so no pen, offset or visibility from an earlier style may
// survive.
TEST_F(MediaSegmentTest, ARestyledSegmentDrawsWhatAFreshlyDrawnOneDraws) {
    const struct {
        const char *name;
        // Code 20 is invalid and removes all lines, so that case has to build its double line from
        // nothing.
        QList<int> styles; // one after the other; the last is compared
        bool hidden;
    } cases[] = {
        {"one line, two, one", {16, 7, 16}, false}, {"one line, two", {16, 7}, false},
        {"three, one, three", {12, 0, 12}, false},  {"three, none, two", {12, 20, 6}, false},
        {"hidden: one, three", {17, 13}, true},
    };
    const vb::Integer type = 2; // the fixture's media type
    // The second segment has the same shape 6000 twips lower, so moving the first one's strokes
    // down by that much must make them match.
    const QPointF below(0, 6000);
    const vb::Integer paletteStyle = model.MediaPalette.intLineStyle(type);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cScreenObject *a = device(1000, 1000), *b = device(5000, 4000);
        cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,1000,3000,3000"));
        s->setHighlight(true);
        // The controls themselves are remembered, because the highlight must keep its lines
        // through every restyle and not be built again.
        const QList<controls::LightLine *> highlight = s->highlightLines();
        // Hidden before the styles change, so lines added for a triple have to take over the
        // hidden state of the segment.
        s->setVisible(!c.hidden);
        for (int style : c.styles)
            s->setLineStyle(vb::Integer(style));

        // The palette gives a new segment its style, so it is set to the last style of the case
        // just for this drawing and put back afterwards. The palette is not registered, so the
        // restyled segment is not touched by it.
        model.MediaPalette.setIntLineStyle(type, vb::Integer(c.styles.last()));
        cScreenObject *a2 = device(1000, 7000), *b2 = device(5000, 10000);
        cMediaSegment *fresh = connect(*a2, *b2, true, QStringLiteral("3000,7000,3000,9000"));
        fresh->setVisible(!c.hidden);
        model.MediaPalette.setIntLineStyle(type, paletteStyle);

        EXPECT_EQ(strokesOf(*s, below), strokesOf(*fresh));
        EXPECT_EQ(s->highlightLines(), highlight);
        // The lines a style no longer needs are not loaded.
        int drawn = 0;
        for (cMediaSegment *any : top->mediaSegments())
            drawn += int(strokesOf(*any).size());
        EXPECT_EQ(form->Line1->Count(), 1 + drawn);
        // Both segments give up their controls, so that the line count in the next case does not
        // include them.
        s->Bye();
        fresh->Bye();
        for (cScreenObject *item : {a, b, a2, b2})
            item->Control()->setVisible(false);
    }
}

TEST_F(MediaSegmentTest, NodeStringsPlaceAndRemoveBends) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    cMediaSegment *s = connect(*a, *b);
    // The numbers are pairs of x and y, here the bends (100,200) and (300,400). Setting the text
    // marks the nodes as changed, and the redraw then places the bends and clears the mark.
    s->setNodeString(QStringLiteral("100,200,300,400"));
    EXPECT_TRUE(s->booNodesChanged);
    s->Redraw(false);
    EXPECT_FALSE(s->booNodesChanged);
    EXPECT_EQ(s->NodeString(), QStringLiteral("100,200,300,400"));
    // Two bends and two ends make four junctions, and there is one piece more than there are
    // bends.
    EXPECT_EQ(s->Junctions.Count(), 4);
    EXPECT_EQ(s->LineSegs.Count(), 3);
    EXPECT_EQ(chainLength(*s), 3);
    EXPECT_EQ(s->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString")),
              QStringLiteral("100,200,300,400"));
    // The child media points back to the media it belongs to, as well as keeping its own bends.
    EXPECT_EQ(s->KFWChildMedia()->GetProperty(QStringLiteral("MediaID")), s->Parent->ID);
    EXPECT_EQ(s->FirstJunctionX(), 100);
    EXPECT_EQ(s->LastJunctionY(), 400);

    form->setSngZoomFactor(2);
    // The text holds places at zoom 1, so it does not change with the zoom, while the junctions on
    // the form move: 100 becomes 200 and 400 becomes 800.
    EXPECT_EQ(s->NodeString(), QStringLiteral("100,200,300,400"));
    EXPECT_EQ(s->FirstJunctionX(), 200);
    EXPECT_EQ(s->LastJunctionY(), 800);
    form->setSngZoomFactor(1);

    // An empty text is a real setting, meaning no bends. It must also take away the stored text
    // and the junction controls.
    s->setNodeString(QString());
    s->Redraw(false);
    EXPECT_EQ(s->Junctions.Count(), 2);
    EXPECT_EQ(s->LineSegs.Count(), 1);
    EXPECT_EQ(chainLength(*s), 1);
    EXPECT_EQ(form->imgJunction->Count(), 1); // only the template is left
    EXPECT_EQ(s->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString")), QString());
}

TEST_F(MediaSegmentTest, StoredNodeStringsAreReadAsOutsideInput) {
    const struct {
        const char *stored;
        int bends;
        const char *readBack; // nullptr: the bends of "100,200" stay
        // A number left without its pair is dropped, so "100,200,300" has one bend and "7" has
        // none. A value that overflows, or is finite but far too large, refuses the whole text and
        // is logged. Negative places are accepted.
        const char *logText;
    } cases[] = {
        {"100,200,300", 1, "100,200", nullptr},
        {"abc,def", 1, "0,0", nullptr}, // text reads as 0
        {"-100,-200", 1, "-100,-200", nullptr},
        {"1e999,5", 1, nullptr, "no place on a sheet"},
        {"5,99999999999", 1, nullptr, "no place on a sheet"},
        {"", 0, "", nullptr},
        {"7", 0, "", nullptr},
    };
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // Each case starts with one known bend, so a refused text can be seen to leave it in
        // place.
        cMediaSegment *s = connect(*a, *b, true, QStringLiteral("100,200"));
        log.clear();
        s->setNodeString(QLatin1String(c.stored));
        s->Redraw(false);
        // The junctions at the two ends are not bends.
        EXPECT_EQ(s->Junctions.Count() - 2, c.bends);
        EXPECT_EQ(s->NodeString(), c.readBack ? QLatin1String(c.readBack) : QLatin1String("100,200"));
        if (c.logText) {
            EXPECT_TRUE(logged(QLatin1String(c.logText)));
        }
        EXPECT_EQ(chainLength(*s), c.bends + 1);
    }
}

TEST_F(MediaSegmentTest, AZoomPlacesBendsFromTheNodeStringAndRescalesTheRest) {
    QStringList many;
    for (int i = 0; i < 20; ++i) // past the few junctions looked through one by one
        many << QStringLiteral("%1,%2").arg(1000 + i * 150).arg(2000 + (i % 2) * 300);
    const struct {
        const char *name;
        QString stored;
        QString kept; // set after the bends were made; empty: the stored one
    } cases[] = {
        {"two bends", QStringLiteral("3000,1000,4000,2000"), {}},
        {"twenty bends", many.join(u','), {}},
        {"a kept text that is refused", QStringLiteral("3000,1000,4000,2000"), QStringLiteral("1e999,5,6,7")},
    };
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cMediaSegment *s = connect(*a, *b, true, c.stored);
        // The kept text: the stored one as the drawing wrote it back, or one set since.
        if (!c.kept.isEmpty())
            s->setNodeString(c.kept);
        const QString kept = c.kept.isEmpty() ? s->NodeString() : c.kept;
        // The junctions are taken along the chain from the first end, because the collection does
        // not keep them in drawing order.
        const QList<std::shared_ptr<cJunction>> bends = chainBends(*s);
        QList<QRectF> before;
        for (const std::shared_ptr<cJunction> &jct : bends)
            before << jct->Control.geometry();
        // The zoom is set on the segment itself, so what is tested here does not depend on the
        // form.
        s->setZoomFactor(2);
        // Empty when the text is refused, and this decides which of the two rules below applies to
        // the bends.
        const std::optional<QList<QPointF>> points = nodestring::readNodeString(kept);
        // The zoom must keep the same junction objects in the same order. The loop relies on that
        // when it pairs each bend with its point and its old place by index.
        ASSERT_EQ(chainBends(*s), bends);
        qsizetype i = 0;
        for (const std::shared_ptr<cJunction> &jct : bends) {
            const QRectF now = jct->Control.geometry();
            if (points) {
                // Placed from its point at the new zoom, hidden.
                EXPECT_EQ(now.left(), float(points->at(i).x()) * 2 - 45);
                // The first bend of "3000,1000,4000,2000" has its left at 2 * 3000 - 45 = 5955 and
                // its top at 2 * 1000 - 45 = 1955. Placing from the text avoids the rounding that
                // would build up from scaling old places again and again.
                EXPECT_EQ(now.top(), float(points->at(i).y()) * 2 - 45);
                EXPECT_FALSE(jct->Control.Visible());
            } else {
                // A text that cannot be read leaves the bends where they were, rescaled.
                EXPECT_EQ(now.topLeft(), before.at(i).topLeft() * 2);
            }
            ++i;
        }
        EXPECT_EQ(i, before.size());
        // Every piece runs between the adjusted centres of its ends at the new zoom, and its
        // handle sits on its middle: laying the pieces again moves nothing.
        QList<QLineF> lines;
        for (const std::shared_ptr<cLineSegment> &seg : s->LineSegs) {
            // The expected ends are worked out from the controls at both ends of the piece and cut
            // to single precision, as the drawn line holds them. Comparing in double would fail on
            // the last bits.
            const QRectF t1 = seg->Terminus1().geometry(), t2 = seg->Terminus2().geometry();
            EXPECT_EQ(seg->firstLine()->line(), QLineF(float(kv::AdjustedCenterX(t1.left(), t1.width())),
                                                       float(kv::AdjustedCenterY(t1.top(), t1.height())),
                                                       float(kv::AdjustedCenterX(t2.left(), t2.width())),
                                                       float(kv::AdjustedCenterY(t2.top(), t2.height()))));
            EXPECT_DOUBLE_EQ(seg->Handle.Left() + seg->Handle.Width() / 2, (seg->X1() + seg->X2()) / 2);
            lines << seg->firstLine()->line();
        }
        EXPECT_EQ(chainLength(*s), before.size() + 1);
        // A forced redraw has to agree with what the zoom laid out. If it did not, the lines would
        // jump at the next redraw after zooming.
        s->Redraw(true);
        qsizetype k = 0;
        for (const std::shared_ptr<cLineSegment> &seg : s->LineSegs)
            EXPECT_EQ(seg->firstLine()->line(), lines.at(k++));
        s->setZoomFactor(1);
    }
}

TEST_F(MediaSegmentTest, BendsAreCappedSoACorruptFileCannotMakeMillions) {
    QStringList nodes;
    // 3000 pairs, well past the limit. The remainders repeat, so the places stay small and none of
    // them is refused.
    for (int i = 0; i < 3000; ++i)
        nodes << QStringLiteral("%1,%2").arg(100 + i % 50).arg(100 + i % 70);
    const std::optional<QList<QPointF>> points = nodestring::readNodeString(nodes.join(u','));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->size(), nodestring::kMostBends);
    QString problem;
    // The text is nothing but separators. It must be cut before it is split, and the caller learns
    // of it through the problem text.
    nodestring::readNodeString(QString(5'000'000, u','), &problem);
    EXPECT_TRUE(problem.contains(QStringLiteral("cut to 1000")));
}

TEST_F(MediaSegmentTest, AddingAndRemovingBendsKeepsTheChain) {
    cScreenObject *a = device(1000, 1000), *b = device(7000, 1000);
    cMediaSegment *s = connect(*a, *b);
    // Adding a bend splits the given piece in two, so one piece becomes two and then three.
    const std::shared_ptr<cJunction> j1 = s->AddJunction(s->LineSegs.Item(1), 3000, 2000);
    // The split has changed which piece reaches the second end, so that piece is looked up through
    // the end junction and not by its number.
    const std::shared_ptr<cLineSegment> last = s->Junctions.Item(QStringLiteral("End"))->Segment1;
    const std::shared_ptr<cJunction> j2 = s->AddJunction(last, 5000, 2000);
    EXPECT_EQ(chainLength(*s), 3);
    EXPECT_EQ(s->NodeString(), QStringLiteral("3000,2000,5000,2000"));
    EXPECT_EQ(j1->Segment2->Terminus2(), j2->Control);
    s->RemoveJunction(j1);
    EXPECT_EQ(chainLength(*s), 2);
    EXPECT_EQ(s->NodeString(), QStringLiteral("5000,2000"));
    // Taking a bend out joins its two neighbours: the piece from the start now runs straight to
    // the second bend.
    EXPECT_EQ(s->Junctions.Item(QStringLiteral("Start"))->Segment1->Terminus2(), j2->Control);
    s->RemoveJunction(j2);
    EXPECT_EQ(chainLength(*s), 1);
    EXPECT_EQ(s->LineSegs.Count(), 1);
    // One handle for each remaining piece, plus the template.
    EXPECT_EQ(form->imgHandle->Count(), 1 + int(s->LineSegs.Count()));
}

TEST_F(MediaSegmentTest, HandlesGetTheirControlsOnlyWhenTheCanvasAsksForOne) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,1000,4000,2000"));
    // Zooming and switching the highlight both touch every handle. Neither may cause a control to
    // be made.
    s->setZoomFactor(2);
    s->setHighlight(true);
    s->setHighlight(false);
    ASSERT_EQ(s->LineSegs.Count(), 3);
    for (const std::shared_ptr<cLineSegment> &seg : s->LineSegs) {
        EXPECT_TRUE(seg->Handle.isLoaded());
        // madeControl reports a control that exists and does not make one, so checking here does
        // not disturb what is being tested.
        EXPECT_EQ(seg->Handle.madeControl(), nullptr);
        EXPECT_EQ(seg->Handle.Tag(), s->ID());
        // Kept on the middle of its line all the same.
        EXPECT_DOUBLE_EQ(seg->Handle.Left() + seg->Handle.Width() / 2, (seg->X1() + seg->X2()) / 2);
    }
    // The point lies 10 twips along the first piece, so it is a hit. The hit test also sets
    // ActiveSegment, which ActiveHandle needs, so this call has to come first.
    ASSERT_GE(
        s->DistanceToPoint(vb::Single(s->LineSegs.Item(1)->X1() + 10), vb::Single(s->LineSegs.Item(1)->Y1())),
        0);
    // This is the call that makes the control. It must take over the place, tag and index the
    // record had, and it starts hidden.
    controls::Image *handle = s->ActiveHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle, s->ActiveSegment->Handle.madeControl());
    EXPECT_EQ(handle->geometry(), s->ActiveSegment->Handle.geometry());
    EXPECT_EQ(handle->Tag(), s->ID());
    EXPECT_EQ(form->imgHandle->Item(handle->Index()), handle);
    EXPECT_FALSE(handle->Visible());
}

TEST_F(MediaSegmentTest, BendJunctionsAreRecordsUntilAHighlightShowsThem) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,1000,4000,2000"));
    // Zooming there and back and taking off a highlight that was not on all pass over the
    // junctions, and none of this may turn a record into a control.
    s->setZoomFactor(2);
    s->setZoomFactor(1);
    s->setHighlight(false);
    ASSERT_EQ(s->Junctions.Count(), 4);
    // Kept nearest the first end last.
    const controls::ControlRef first = s->Junctions.Item(4)->Control, second = s->Junctions.Item(3)->Control;
    for (const controls::ControlRef &bend : {first, second}) {
        ASSERT_TRUE(bend);
        EXPECT_EQ(bend.madeControl(), nullptr);
        EXPECT_FALSE(bend.Visible());
        // The tag can be read by index while there is no control to ask.
        EXPECT_EQ(form->imgJunction->tagOf(bend.Index()), s->ID());
    }
    // Placed on the bends, and the lines run to them, as with controls.
    const QRectF place = first.geometry();
    EXPECT_DOUBLE_EQ(kv::AdjustedCenterX(place.left(), place.width()), 3000);
    EXPECT_DOUBLE_EQ(kv::AdjustedCenterY(place.top(), place.height()), 1000);
    EXPECT_EQ(s->NodeString(), QStringLiteral("3000,1000,4000,2000"));
    EXPECT_EQ(s->Junctions.Item(QStringLiteral("Start"))->Segment1->Terminus2(), first);
    EXPECT_EQ(s->Junctions.Item(QStringLiteral("End"))->Segment1->Terminus1(), second);
    EXPECT_EQ(s->FirstJunctionX(), 3000);
    EXPECT_EQ(s->LastJunctionY(), 2000);
    // The extents must count the bends even while they are records, and the furthest one lies at
    // 4000.
    EXPECT_GE(s->HighExtentX(), 4000);

    // A highlight shows them: their controls are made where the records lay, with their tag.
    s->setHighlight(true);
    // Gives null both when no control was made and when it is not an image, so the next line
    // covers both.
    auto *image = qobject_cast<controls::Image *>(first.madeControl());
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->Visible());
    EXPECT_EQ(image->geometry(), place);
    EXPECT_EQ(image->Tag(), s->ID());
    EXPECT_EQ(image->BorderStyle(), 1);
    EXPECT_EQ(form->imgJunction->Item(first.Index()), image);
    // The pieces hold the same reference as the junction, so they see the new control without
    // being attached again.
    EXPECT_EQ(s->Junctions.Item(QStringLiteral("Start"))->Segment1->Terminus2(), image);
    s->setHighlight(false);
    EXPECT_FALSE(image->Visible());
    // Once made, the control is kept and merely hidden, and the next highlight uses it again.
    EXPECT_EQ(first.madeControl(), image);
}

TEST_F(MediaSegmentTest, ADeletedMediaGivesBackItsJunctionIndexes) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    const int before = form->imgJunction->Count();
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,1000,4000,2000,4500,3000"));
    // Each bend takes an index in the array, whether or not a control stands behind it.
    EXPECT_EQ(form->imgJunction->Count(), before + 3);
    s->setHighlight(true); // one made control among the records
    s->setHighlight(false);
    // A copy of the reference is held past the end of the segment, to see that it notices the
    // unloading.
    const controls::ControlRef bend = s->Junctions.Item(3)->Control;
    s->RemoveJunction(s->Junctions.Item(4));
    EXPECT_EQ(form->imgJunction->Count(), before + 2);
    s->Bye();
    EXPECT_EQ(form->imgJunction->Count(), before);
    // The reference turns false, and asking it for the control gives null instead of making a new
    // one at an index already given back.
    EXPECT_FALSE(bend);
    EXPECT_EQ(bend.control(), nullptr);
}

TEST_F(MediaSegmentTest, ThreeParallelSegmentsFanOutAcrossTheirLine) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    QList<cMediaSegment *> segments;
    for (int i = 0; i < 3; ++i)
        segments << connect(*a, *b);
    // The spacing is one grid step, turned from pixels into twips.
    const double g = kv::settings().gridSize * win::TwipsPerPixelX();
    states.calls.clear();
    // Called on the middle segment, yet it moves all three that run between the same two items.
    EXPECT_TRUE(segments[1]->Splay());
    // The factor is the segment's number less half of their count: 0 - 1.5, 1 - 1.5 and 2 - 1.5.
    // The fan is therefore not centred on the straight line. With a grid step of 150 twips the
    // first bend would lie at 3000 - 225 = 2775 across and 3000 + 225 = 3225 down.
    const double offsets[] = {-1.5, -0.5, 0.5};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QList<QPointF> bends = bendCentres(*segments[i]);
        ASSERT_EQ(bends.size(), 1);
        // a = +g, b = -g for a second item below and right of the first.
        EXPECT_NEAR(bends[0].x(), 3000 + g * offsets[i], 1);
        EXPECT_NEAR(bends[0].y(), 3000 - g * offsets[i], 1);
    }
    EXPECT_TRUE(states.calls.contains(QStringLiteral("SetState: ") + StateName(ST_Working)));
    // The progress display must be back at 0 when the work is done.
    EXPECT_EQ(shell.calls.last(), QStringLiteral("ShowProgress: 0"));
    // Called on another segment than Splay was: any one of the group stands for all of them.
    EXPECT_TRUE(segments[0]->UnSplay());
    for (cMediaSegment *s : segments)
        EXPECT_EQ(s->NodeString(), QString());
    // With no fan left to take away the result is false, so a caller can tell whether anything
    // changed.
    EXPECT_FALSE(segments[0]->UnSplay());
    // One segment alone has nothing to fan out from.
    cScreenObject *c = device(8000, 1000);
    EXPECT_FALSE(connect(*a, *c)->Splay());
}

TEST_F(MediaSegmentTest, HitTestFindsLinesWithinFivePixels) {
    cScreenObject *a = device(1000, 3000), *b = device(6000, 3000);
    cMediaSegment *s = connect(*a, *b);
    // The reach is given in pixels but the places in twips, so the test converts with the screen's
    // own factor.
    const float px = float(win::TwipsPerPixelX());
    // The result is the distance in twips, 0 on the line itself and -1 for a miss. It must
    // therefore be compared with 0 and not used as a truth value. A hit also records the piece
    // that was found.
    EXPECT_EQ(s->DistanceToPoint(3000, 3000), 0);
    EXPECT_EQ(s->ActiveSegment, s->LineSegs.Item(1));
    EXPECT_EQ(s->ActiveHandle(), s->LineSegs.Item(1)->Handle.control());
    EXPECT_NEAR(s->DistanceToPoint(3000, 3000 + 4 * px), 4 * px, 0.01);
    // Six pixels is past the reach of five, and the search over the whole window then finds
    // nothing either.
    EXPECT_EQ(s->DistanceToPoint(3000, 3000 + 6 * px), -1);
    EXPECT_EQ(Trig::NearestMediaSegment(*top, 3000, 3000 + 6 * px), nullptr);
    cMediaSegment *lower = connect(*device(1000, 3100), *device(6000, 3100));
    // At 3010 the first line is 10 twips away and the lower one 90. At 3090 it is the other way
    // round.
    EXPECT_EQ(Trig::NearestMediaSegment(*top, 3000, 3010), s);
    EXPECT_EQ(Trig::NearestMediaSegment(*top, 3000, 3090), lower);
    EXPECT_EQ(Trig::NearestMediaSegment(*top, 3000, 3050), s); // equal distances keep the earlier
}

TEST_F(MediaSegmentTest, NoMediaNoNearestSegment) {
    EXPECT_EQ(Trig::NearestMediaSegment(*top, 100, 100), nullptr);
}

TEST_F(MediaSegmentTest, HighlightColours) {
    const vb::Long cyan = 0xFFFF00, unrealizedMark = 49344;
    const struct {
        bool realized;
        bool whiteboard;
        bool selected;
        int lines;
        // A realized media is highlighted when it is selected. An unrealized one has the mark
        // colour when just one of the whiteboard setting and the selection is on, cyan when both
        // are, and no highlight when neither is.
        vb::Long color;
    } cases[] = {
        {true, true, true, 1, cyan},
        {true, true, false, 0, 0},
        {false, true, false, 1, unrealizedMark},
        {false, false, false, 0, 0},
        {false, false, true, 1, unrealizedMark},
        {false, true, true, 1, cyan},
    };
    cScreenObject *a = device(1000, 1000), *b = device(5000, 1000);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.realized << c.whiteboard << c.selected);
        kv::settings().highlightWhiteboard = c.whiteboard;
        cMediaSegment *s = connect(*a, *b, c.realized, QStringLiteral("3000,2000"));
        s->setHighlight(c.selected);
        const QList<controls::LightLine *> lines = s->highlightLines();
        // One bend makes two pieces, hence the factor of 2.
        ASSERT_EQ(lines.size(), c.lines * 2); // one per line segment
        for (const controls::LightLine *line : lines)
            EXPECT_EQ(controls::toVbColor(line->BorderColor()), c.color);
        const controls::ControlRef bend = s->Junctions.Item(3)->Control;
        // The bends show when the segment is selected. The mark on an unrealized media that is not
        // selected leaves them hidden.
        EXPECT_EQ(bend.Visible(), c.selected);
        s->setHighlight(false);
    }
}

TEST_F(MediaSegmentTest, HighlightWidthFollowsTheLines) {
    const struct {
        int style;
        int width;
    } cases[] = {{0, 3}, {7, 7}, {12, 7}, {17, 7}, {19, 9}};
    cScreenObject *a = device(1000, 1000), *b = device(5000, 1000);
    cMediaSegment *s = connect(*a, *b);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        s->setLineStyle(vb::Integer(c.style));
        s->setHighlight(true);
        // One highlight line covers the piece, even when the style draws three lines.
        ASSERT_EQ(s->highlightLines().size(), 1);
        EXPECT_EQ(s->highlightLines().first()->BorderWidth(), c.width);
        s->setHighlight(false);
        EXPECT_TRUE(s->highlightLines().isEmpty());
    }
}

TEST_F(MediaSegmentTest, ShiftMovesTheBendsWithinTheSheet) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,1000"));
    // Across, the bend goes from 3000 to 3600. Down, 1000 - 3000 would be above the sheet, so that
    // direction is held at the edge while the other still moves in full.
    s->Shift(600, -3000);
    const QList<QPointF> bends = bendCentres(*s);
    ASSERT_EQ(bends.size(), 1);
    EXPECT_EQ(bends[0].x(), 3600);
    EXPECT_EQ(bends[0].y(), 60); // its top stops at 0: the adjusted centre of a 90-twip image
    // Shifting also writes the stored bends. Otherwise the next drawing from the framework would
    // bring back the old place.
    EXPECT_EQ(s->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString")), s->NodeString());
}

TEST_F(MediaSegmentTest, StraightenAndAnUnchangedRedrawWriteOnlyWhatChanged) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,1000"));
    design->sheet()->Checkpoint();
    s->Redraw(false);
    // A redraw that changes nothing must not write to the media, or merely showing a design would
    // mark it as changed.
    EXPECT_FALSE(design->sheet()->DirtySinceCheckpoint());
    s->Straighten();
    EXPECT_EQ(s->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString")), QString());
    EXPECT_TRUE(design->sheet()->DirtySinceCheckpoint());
}

TEST_F(MediaSegmentTest, AnUnloadedEndIsLoggedOnceAndRepaired) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,1000"));
    const std::shared_ptr<cJunction> bend = s->Junctions.Item(3);
    // The piece is kept apart from its junction, so that its own view of the lost end can be asked
    // for.
    const std::shared_ptr<cLineSegment> toBend = bend->Segment1;
    // The control goes away without the segment being told, as happens when something else unloads
    // it.
    bend->Control.Unload();
    log.clear();
    // A lost end is reported as null rather than as a pointer to a control that is gone. Asking a
    // second time gives the same answer without another log line, which the count below relies on.
    EXPECT_EQ(toBend->Terminus2(), nullptr);
    EXPECT_EQ(toBend->Terminus2(), nullptr);
    EXPECT_EQ(log.count(QStringLiteral("Message: terminus2 has been unloaded...")), 1);
    // The drawn second end is handed back to the piece that lost its end.
    EXPECT_EQ(s->Terminus2(), b->Control());
    // Asking the segment for its end is what repaired the piece: just before that, the piece still
    // answered null.
    EXPECT_EQ(toBend->Terminus2(), b->Control());

    // Now the item itself loses its control, so there is nothing left to repair with and the
    // segment gives up the end.
    controls::UnloadControl(b->Control());
    EXPECT_EQ(s->ObjTerminus2(), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("m_terminus2 was removed... shoo!")));
}

TEST_F(MediaSegmentTest, AWiredViewFollowsTheTiePathUnlessOverridden) {
    FakeRoutes routes;
    // The form keeps a plain pointer to an object on this test's stack. It is set back to null at
    // the end, before the object goes away.
    form->wiringRoutes = &routes;
    cScreenObject *a = device(1000, 1000), *b = device(5000, 1000);
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,3000"));
    EXPECT_TRUE(s->OKToDrag());
    top->setBooShowAsWired(true);
    EXPECT_FALSE(s->OKToDrag());
    s->Redraw(false);
    // The path comes from the routes and takes the place of the free bend in the drawing, so the
    // node string reports what is shown and not what is stored.
    EXPECT_EQ(s->NodeString(), QStringLiteral("2000,4000,4000,4000"));
    // The free bends stay stored while the wired path is shown.
    EXPECT_EQ(s->KFWChildMedia()->GetProperty(QStringLiteral("FreeNodeString")), QStringLiteral("3000,3000"));
    s->Shift(100, 100); // a wired segment is not moved by hand
    EXPECT_EQ(s->NodeString(), QStringLiteral("2000,4000,4000,4000"));
    s->setOverrideShowAsWired(true);
    EXPECT_TRUE(s->OKToDrag());
    // The free bends come back from the stored text at once, without a redraw being asked for.
    EXPECT_EQ(s->NodeString(), QStringLiteral("3000,3000"));
    // As another writer may have stored it.
    for (const auto &[stored, free] :
         {std::pair{"-1", true}, {"0", false}, {"1e999", false}, {"yes", false}}) {
        SCOPED_TRACE(stored);
        // Written past the setter, so the segment has to read the stored text each time and not
        // rely on a value it remembers. Of these texts just "-1", the number for True, counts as
        // set. Text that is no number or overflows counts as not set.
        s->KFWChildMedia()->SetProperty(QStringLiteral("OverrideShowAsWired"), QLatin1String(stored));
        EXPECT_EQ(s->OKToDrag(), free);
    }
    form->wiringRoutes = nullptr;
}

TEST_F(MediaSegmentTest, AWiredMediaToAnOffpageConnectorEndsAtTheDomainWhereItLeaves) {
    // Loaded as a real control of the form, because the segment takes its end from a control. It
    // lies away from both items, so the two possible ends cannot be confused.
    controls::Image *mark = form->WirePoint->Load(1);
    mark->Move(6000, 6000);
    OffpageRoutes routes(mark);
    form->wiringRoutes = &routes;
    // Set before the line is drawn, so the very first layout already has to choose the wired end.
    top->setBooShowAsWired(true);
    cScreenObject *a = device(1000, 1000);
    std::shared_ptr<cScreenObject> offpage = top->NewScreenDevice(nullptr, sotOffpage);
    offpage->Center(9000, 1000);
    auto segment = std::make_shared<cMediaSegment>(model, *top);
    segment->NewLine(*a, *offpage);
    EXPECT_EQ(segment->Terminus2(), mark);
    // The piece must agree with its segment, or the line would be drawn to the connector while the
    // segment reports the mark.
    EXPECT_EQ(segment->LineSegs.Item(1)->Terminus2(), mark);
    // Shown free again, the pieces run to the connector.
    top->setBooShowAsWired(false);
    EXPECT_EQ(segment->Terminus2(), offpage->Control());
    EXPECT_EQ(segment->LineSegs.Item(1)->Terminus2(), offpage->Control());
    // The routes live on this test's stack, so the form must let go of them here.
    form->wiringRoutes = nullptr;
}

TEST_F(MediaSegmentTest, LabelsOfASegment) {
    cMediaSegment *s = connect(*device(1000, 1000), *device(5000, 1000));
    // An empty text adds no label at all, rather than one without text.
    s->AddLabelFromSerialString(QString());
    EXPECT_EQ(s->Labels.Count(), 0);
    s->AddLabelFromSerialString(QStringLiteral("0:<59>[Arial; S=8]"));
    ASSERT_EQ(s->Labels.Count(), 1);
    const std::shared_ptr<ItemLabel> first = s->Labels.Item(1);
    // Adding an existing label makes a second one with the same text, and the first stays as it
    // was.
    s->AddLabel(*first);
    ASSERT_EQ(s->Labels.Count(), 2);
    // The cast holds because the labels in these tests are made by the fixture's fakes.
    EXPECT_EQ(static_cast<fakes::FakeLabel &>(*s->Labels.Item(2)).text, QStringLiteral("0:<59>[Arial; S=8]"));
    // Labels are placed again whenever the segment is redrawn.
    s->Redraw(false);
    EXPECT_GT(static_cast<fakes::FakeLabel &>(*first).placed, 0);
    s->setSerialString(QStringLiteral("0:<59>[Arial; S=8]"));
    EXPECT_EQ(s->KFWChildMedia()->GetProperty(QStringLiteral("LabelString")),
              QStringLiteral("0:<59>[Arial; S=8]"));
    labels.refreshed.clear();
    s->Redraw(false);
    // The whole list is compared, so one redraw must refresh this segment's labels exactly once.
    EXPECT_EQ(labels.refreshed, QStringList{s->ID()});
    // A QPointer turns null when its object is destroyed. It is taken before the removal, as the
    // label may not give its control afterwards.
    QPointer<controls::Control> control = first->Control();
    s->RemoveLabel(*first);
    EXPECT_EQ(s->Labels.Count(), 1);
    // The label object is still held by first, yet its control has to be gone: removing it from
    // the segment ends its place on the form.
    EXPECT_TRUE(control.isNull());
}

TEST_F(MediaSegmentTest, EditingAMediaWithoutItsFrameworkMediaIsRefused) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 1000);
    // Built directly instead of through the fixture, so the segment has its lines but no framework
    // media behind it.
    auto segment = std::make_shared<cMediaSegment>(model, *top);
    segment->NewLine(*a, *b);
    // The refusal is a false result and a log line, so a caller may try this on a segment that is
    // not complete.
    EXPECT_FALSE(segment->ObjectEdit());
    EXPECT_TRUE(logged(QStringLiteral("in cMediaSegment.ObjectEdit with no KVMedia defined.")));
    // The ends of a line segment shown as selected.
    segment->SelectedSegment(*segment->LineSegs.Item(1));
    // Selecting a piece puts a border on the controls at its ends, here the item itself because
    // the piece starts there.
    EXPECT_EQ(static_cast<controls::Image *>(a->Control())->BorderStyle(), 1);
}

TEST_F(MediaSegmentTest, ZOrderKeepsBendsOnTopAndHighlightsBelowTheLines) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,1000"));
    // The highlight is needed for more than its own line: it also turns the bend into a control,
    // which the stacking check at the end needs.
    s->setHighlight(true);
    const controls::LightLine *line = s->LineSegs.Item(1)->firstLine();
    const controls::LightLine *highlight = s->highlightLines().first();
    const controls::Control *bend = s->Junctions.Item(3)->Control.madeControl();
    ASSERT_NE(bend, nullptr); // shown by the highlight
    // One painter draws both, the highlight first.
    const controls::LinePainter *painter = line->painter();
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(highlight->painter(), painter);
    const std::vector<controls::LightLine *> &drawn = painter->lines();
    // The painter draws its list from front to end, so what comes earlier lies underneath. A
    // highlight after the line would cover it.
    EXPECT_LT(std::find(drawn.begin(), drawn.end(), highlight), std::find(drawn.begin(), drawn.end(), line));
    // The lines share the painter's place in the stacking, so one comparison settles it for all of
    // them.
    EXPECT_LT(painter->zValue(), bend->zValue());
}

TEST_F(MediaSegmentTest, AnUnhighlightedSegmentPutsOnlyTheShapesBackBehindIt) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    cMediaSegment *s = connect(*a, *b);
    controls::Shape *oval = form->NewShape();
    oval->Move(2000, 2000, 600, 300);
    oval->setVisible(true);
    form->AddToShapeCollection(*oval);
    const std::shared_ptr<kvf::FrameworkRecord> record = a->objActual()->frameworkRecord();
    ASSERT_NE(record, nullptr);
    // A value the drawing would not choose by itself, so any rewriting of the stored order would
    // show.
    record->SetProperty(QStringLiteral("ZIndex"), QStringLiteral("9"));
    s->setHighlight(true);
    // Taken while the segment is still highlighted, so that what is compared is the effect of
    // taking the highlight off.
    const qreal itemZ = a->Control()->zValue();
    s->setHighlight(false);
    // The segment goes to the back and the shapes behind it; the items keep their places,
    // drawn and stored.
    EXPECT_LT(oval->zValue(), s->linePainter()->zValue());
    // From back to front: shapes, then the segment, then the items. Sending the segment back
    // without moving the shapes again would leave it behind them.
    EXPECT_LT(s->linePainter()->zValue(), itemZ);
    EXPECT_EQ(a->Control()->zValue(), itemZ);
    EXPECT_EQ(record->GetProperty(QStringLiteral("ZIndex")), QStringLiteral("9"));
}

// The drawing area's children from the back to the front.
QList<const QGraphicsItem *> stacking(const controls::Control &area) {
    QList<const QGraphicsItem *> order;
    // The scene lists items at every depth. Only the direct children count, as theirs are the
    // places that a zoom could change.
    for (const QGraphicsItem *item : area.scene()->items(Qt::AscendingOrder))
        if (item->parentItem() == &area)
            order << item;
    return order;
}

TEST_F(MediaSegmentTest, AZoomStacksTheMediaInTurnAndTheNextKeepsTheWholeStacking) {
    // Says what is done to the second media before the zoom: left alone, highlighted, or
    // highlighted and released again so that it drops behind the third.
    enum Middle { Plain, Highlighted, RestackedOutOfTurn };
    const struct {
        const char *name;
        Middle middle; // the second of three media
        int shapes;
    } cases[] = {
        {"media, one of them unrealized", Plain, 0},
        {"a highlighted media", Highlighted, 0},
        {"a media restacked out of turn", RestackedOutOfTurn, 0},
        {"shapes", Plain, 2},
        {"shapes and a highlighted media", Highlighted, 2},
        {"shapes and a media restacked out of turn", RestackedOutOfTurn, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Run again by hand for each case, because the stacking depends on everything else on the
        // form and leftovers of the case before would change it.
        SetUp(); // a design of its own
        cScreenObject *a = device(1000, 1000), *b = device(5000, 1000), *d = device(3000, 4000);
        cMediaSegment *first = connect(*a, *b, true, QStringLiteral("3000,2000"));
        cMediaSegment *second = connect(*b, *d);
        // This one is not realized, and an unrealized media has to take its turn in the stacking
        // like the others.
        cMediaSegment *third = connect(*d, *a, false, QStringLiteral("1000,4000"));
        QList<const controls::Shape *> shapes;
        for (int i = 0; i < c.shapes; ++i) {
            controls::Shape *oval = form->NewShape();
            oval->Move(2000 + i * 300, 2000, 600, 300);
            oval->setVisible(true);
            form->AddToShapeCollection(*oval);
            shapes << oval;
        }
        // Taken off last, a highlight sends its media behind the others.
        second->setHighlight(c.middle != Plain);
        if (c.middle == RestackedOutOfTurn) {
            second->setHighlight(false);
            // Checks that the starting state really is out of turn, since otherwise the zoom would
            // have nothing to put right.
            EXPECT_LT(second->linePainter()->zValue(), third->linePainter()->zValue());
        }
        // A zoom sends every media to the back again in turn, the shapes behind them, and
        // brings the highlighted one to the front...
        form->setSngZoomFactor(2);
        const qreal firstZ = first->linePainter()->zValue(), thirdZ = third->linePainter()->zValue();
        // Each media goes behind those sent back before it, so the first ends up highest and the
        // third lowest, all of them below the items.
        EXPECT_LT(thirdZ, firstZ);
        EXPECT_LT(firstZ, a->Control()->zValue());
        if (c.middle == Highlighted) {
            EXPECT_GT(second->linePainter()->zValue(), a->Control()->zValue());
        } else {
            // The second is between the other two again, even where it had dropped behind the
            // third before the zoom.
            EXPECT_LT(thirdZ, second->linePainter()->zValue());
            EXPECT_LT(second->linePainter()->zValue(), firstZ);
        }
        for (const controls::Shape *shape : shapes)
            EXPECT_LT(shape->zValue(), thirdZ);
        // ...and the next zoom keeps every child of the drawing area in its place.
        const QList<const QGraphicsItem *> zoomed = stacking(*form->picWorkarea);
        form->setSngZoomFactor(1);
        // The order of the children is compared, not their z values, so the values may change as
        // long as nothing passes anything else.
        EXPECT_EQ(stacking(*form->picWorkarea), zoomed);
        form->setSngZoomFactor(2);
        EXPECT_EQ(stacking(*form->picWorkarea), zoomed);
    }
}

TEST_F(MediaSegmentTest, ByeUnloadsEveryControl) {
    cScreenObject *a = device(1000, 1000), *b = device(5000, 5000);
    cMediaSegment *s = connect(*a, *b, true, QStringLiteral("3000,1000,4000,2000"));
    // With the highlight on there are highlight lines and visible bend controls as well, so Bye
    // has all four kinds of control to unload.
    s->setHighlight(true);
    s->Bye();
    // A count of 1 is the template alone, which belongs to the form and must stay for the next
    // segment to load from.
    EXPECT_EQ(form->Line1->Count(), 1);
    EXPECT_EQ(form->Line2->Count(), 1);
    EXPECT_EQ(form->imgHandle->Count(), 1);
    EXPECT_EQ(form->imgJunction->Count(), 1);
    EXPECT_EQ(s->LineSegs.Count(), 0);
    EXPECT_NE(a->Control(), nullptr); // the items keep theirs
}

} // namespace
} // namespace kvsheettest
