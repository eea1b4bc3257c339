// LineControlsTest.cpp - a line segment holds its line controls as they are until something
// asks for them as the collection of cLineCtl: made late, they draw and answer as the
// collection made early does.
#include "design/sheet/tests/MediaFixture.h"
#include "design/sheet/tests/PainterPicture.h"
#include "platform/controls/LineDrawing.h"

#include <functional>

namespace kvsheettest {
namespace {

// Compares line controls asked for late, as a collection, with those asked for before a change.
// Both segments start alike, askForLines() makes the collections of one, and the same change is
// then made to both. The late segment's painter drawing is taken before looks() walks its Lines,
// since that walk makes the collection. The second test checks identity instead: the collection
// must hand out the very controls the segment held, through a restyle and back.
class LineControlsTest : public MediaTest {
protected:
    struct Look {
        QString key;
        int index;
        QLineF line;
        QColor color;
        int style, width;
        bool visible;
        QString tag;
        bool operator==(const Look &) const = default;
    };
    // Every line control of every piece, through the collections, which this makes.
    static QList<Look> looks(const cMediaSegment &segment) {
        QList<Look> result;
        for (const std::shared_ptr<cLineSegment> &seg : segment.LineSegs)
            for (qsizetype i = 1; i <= seg->Lines.Count(); ++i) {
                // Lines counts from 1, for KeyAt() and Item() alike. The tag is cut at its first
                // colon, leaving the part the test compares with the segment's ID.
                const controls::LightLine &l = *seg->Lines.Item(i)->Line;
                result.append({seg->Lines.KeyAt(i), l.Index(), l.line(), l.BorderColor(), l.BorderStyle(),
                               l.BorderWidth(), l.Visible(), l.Tag().section(u':', 0, 0)});
            }
        return result;
    }
    // ASSERT_NE returns from this helper only, so a null line is reported but the calling test
    // goes on.
    static void askForLines(const cMediaSegment &segment) {
        for (const std::shared_ptr<cLineSegment> &seg : segment.LineSegs)
            for (const std::shared_ptr<cLineCtl> &l : seg->Lines)
                ASSERT_NE(l->Line, nullptr);
    }
};

TEST_F(LineControlsTest, LinesMadeLateDrawAndAnswerAsLinesMadeEarly) {
    using Change = std::function<void(cMediaSegment &)>;
    const struct {
        const char *name;
        Change change;
    } cases[] = {
        {"as drawn", [](cMediaSegment &) {}},
        {"three lines", [](cMediaSegment &s) { s.setLineStyle(12); }},
        {"two lines and back to one",
         [](cMediaSegment &s) {
             s.setLineStyle(7);
             s.setLineStyle(3);
         }},
        {"a wide line", [](cMediaSegment &s) { s.setLineStyle(19); }},
        {"an invalid style, then three lines",
         [](cMediaSegment &s) {
             // Whatever the invalid style leaves behind, it must be the same for both segments
             // once a valid style follows.
             s.setLineStyle(20);
             s.setLineStyle(11);
         }},
        {"coloured", [](cMediaSegment &s) { s.setColor(255); }},
        {"hidden", [](cMediaSegment &s) { s.setVisible(false); }},
        {"shown again",
         [](cMediaSegment &s) {
             s.setVisible(false);
             s.setVisible(true);
         }},
        {"a bend fewer",
         [](cMediaSegment &s) {
             s.setNodeString(QStringLiteral("3000,2000"));
             s.Redraw(false);
         }},
        {"a bend more, of two lines",
         [](cMediaSegment &s) {
             // The restyle comes first, so the piece added by the third bend has to be given two
             // lines as well.
             s.setLineStyle(6);
             s.setNodeString(QStringLiteral("3000,2000,4000,3000,4500,1500"));
             s.Redraw(false);
         }},
        {"straightened", [](cMediaSegment &s) { s.Straighten(); }},
    };
    cScreenObject *a = device(1000, 1000), *b = device(5000, 1000);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString bends = QStringLiteral("3000,2000,4000,3000");
        cMediaSegment *early = connect(*a, *b, true, bends);
        cMediaSegment *late = connect(*a, *b, true, bends);
        askForLines(*early);
        for (cMediaSegment *s : {early, late})
            c.change(*s);
        const PainterDrawing before = painterDrawing(*late);
        EXPECT_EQ(before, painterDrawing(*early));
        // Taken after the drawing and before looks(), so that the later comparison covers just the
        // making of the collections.
        const int loaded = form->Line1->Count();
        QList<Look> lateLooks = looks(*late), earlyLooks = looks(*early); // made now
        // Stops here on unequal sizes, because the loop below uses one index for both lists.
        ASSERT_EQ(lateLooks.size(), earlyLooks.size());
        for (qsizetype i = 0; i < lateLooks.size(); ++i) {
            // Each segment holds indexes and a tag of its own, alike in how they are made.
            for (auto [look, s] : {std::pair{&lateLooks[i], late}, std::pair{&earlyLooks[i], early}}) {
                EXPECT_EQ(look->key, QString::number(look->index));
                EXPECT_EQ(look->tag, s->ID());
                // Key, tag and index differ between any two segments. Once checked against their
                // own segment they are blanked, so that the comparison of the lists is left with
                // geometry, colour, style, width and visibility.
                look->key = look->tag = {};
                look->index = 0;
            }
        }
        EXPECT_EQ(lateLooks, earlyLooks);
        EXPECT_EQ(form->Line1->Count(), loaded) << "a line control held its index already";
        EXPECT_EQ(painterDrawing(*late), before);
    }
}

// Asked for as a collection, the line controls are the ones the segment held, and they
// stay its own: a restyle afterwards changes, adds and unloads them as it did before.
TEST_F(LineControlsTest, TheCollectionHoldsTheLinesTheSegmentHeld) {
    cMediaSegment *s = connect(*device(1000, 1000), *device(5000, 1000));
    const std::shared_ptr<cLineSegment> seg = s->LineSegs.Item(1);
    ASSERT_EQ(seg->Lines.Count(), 1);
    // Taken before the first Item() call, so the checks below prove that the same control is
    // handed out and not an equal copy.
    const controls::LightLine *held = seg->firstLine();
    // line() counts from 0 and gives null past the end, while Item() with a number counts from 1.
    // Item() with a string looks up the control's index as the key.
    EXPECT_EQ(seg->Lines.line(0), held);
    EXPECT_EQ(seg->Lines.line(1), nullptr);
    EXPECT_EQ(seg->Lines.Item(1)->Line.get(), held);
    EXPECT_EQ(seg->Lines.Item(QString::number(held->Index()))->Line.get(), held);
    EXPECT_TRUE(seg->Lines.Contains(QString::number(held->Index())));
    const int loaded = form->Line1->Count();
    s->setLineStyle(12);
    ASSERT_EQ(seg->Lines.Count(), 3);
    EXPECT_EQ(seg->Lines.Item(1)->Line.get(), held);
    // Style 12 draws three lines: the held one stays first and two more are loaded.
    EXPECT_EQ(form->Line1->Count(), loaded + 2);
    s->setLineStyle(0);
    EXPECT_EQ(seg->Lines.Count(), 1);
    EXPECT_EQ(form->Line1->Count(), loaded);
    EXPECT_EQ(seg->Lines.values().size(), 1);
    // seg still keeps the line segment object alive here, so the last index has to be given back
    // by Bye() and not by destruction.
    s->Bye();
    EXPECT_EQ(form->Line1->Count(), loaded - 1);
}

} // namespace
} // namespace kvsheettest
