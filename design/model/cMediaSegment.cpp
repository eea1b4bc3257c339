// cMediaSegment.cpp - building, bending, routing and tearing down a media segment (its
// look, fan-out and hit test: MediaSegmentLook.cpp).
#include "design/model/cMediaSegment.h"

#include "design/model/ItemLabel.h"
#include "design/model/KVXMDPub.h"
#include "design/model/MediaWindow.h"
#include "design/model/ModelContext.h"
#include "design/model/NodeString.h"
#include "design/model/ScreenFields.h"
#include "design/model/cMetaMedia.h"
#include "design/model/cScreenObject.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/WindowPlacement.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/vb/IndexTexts.h"
#include "platform/vb/VbError.h"

#include <algorithm>
#include <charconv>

namespace kvdesign {

namespace {

// Keys of the two end junctions. RemoveJunction refuses junctions with these IDs, and
// ApplyNodeString takes them off the junction count to get the number of bends.
const QString kStart = QStringLiteral("Start");
const QString kEnd = QStringLiteral("End");

// True for a control of the array "WirePoint", the marks a piece may run to in place of the drawn
// second end. A control outside any array answers False.
bool isWirePoint(const controls::ControlRef &end) {
    const controls::ControlArrayBase *array = end.array();
    return array && array->Name() == QLatin1String("WirePoint");
}

// Whether a collection key is key but for case, as QString::compare without case has it:
// ASCII letters are folded here, and text beyond ASCII is left to Qt's folding.
bool sameKey(const QString &text, QLatin1StringView key) {
    // A length mismatch settles most lookups before a character is read.
    if (text.size() != key.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t a = text[i].unicode(), b = key[i].unicode();
        if (a == b)
            continue;
        // The whole text goes to Qt here, not just the rest of it, so the characters already
        // matched are compared again.
        if (a >= 0x80 || b >= 0x80)
            return text.compare(key, Qt::CaseInsensitive) == 0;
        // Setting bit 0x20 turns 'S' (0x53) into 's' (0x73). The letter range is tested as well
        // because pairs such as '@' (0x40) and '`' (0x60) also differ only in that bit and are not
        // the same key.
        const auto lower = char16_t(a | 0x20);
        if (lower != (b | 0x20) || lower < u'a' || lower > u'z')
            return false;
    }
    return true;
}

// The key a bend is filed under in Junctions: the index of its control as text. A null reference
// gives an empty key.
QString indexKey(const controls::ControlRef &end) {
    return end ? vb::indexText(end.Index()) : QString();
}

// Framework calls that write the screen layer do not stop the drawing: their errors are
// logged.
template <class Body> void writingScreenLayer(const char *what, Body &&body) {
    // Only VbError is held back; an exception of another type still leaves through the caller.
    try {
        body();
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("%1 -- %2: %3").arg(QLatin1String(what)).arg(e.number()).arg(e.description()));
    }
}

} // namespace

cMediaSegment::cMediaSegment(ModelContext &context, MediaWindow &window)
    : m_context(context), m_window(&window) {}

cMediaSegment::~cMediaSegment() {
    // Its lines go with it, and so does the item that drew them.
    LineSegs.Clear();
    m_highlightLines.clear();
    delete m_linePainter;
}

// The painter is made at the first call that has a window. Without a window the answer is whatever
// is held, which may be null, so callers must test it.
controls::LinePainter *cMediaSegment::linePainter() {
    if (!m_linePainter && m_window) {
        m_linePainter = m_window->mediaControls().NewLinePainter();
        m_linePainter->setLineTags(this);
        m_linePainter->setHolder(&m_linePainter);
    }
    return m_linePainter;
}

// Finds the piece by the address of the line, not by its position or content. The tag joins the
// segment's ID and the piece's, so segment "7" and piece "12" give "7:12"; a line that no piece
// holds gives an empty text.
QString cMediaSegment::lineTag(const controls::LightLine &line) const {
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs)
        for (qsizetype i = 0; i < seg->Lines.Count(); ++i)
            if (seg->Lines.line(i) == &line)
                return m_id + u':' + seg->ID;
    return QString();
}

MediaControlFactory &cMediaSegment::mediaControls() const {
    return window().mediaControls();
}

// For callers that cannot go on without a window: error ObjectNotSet is raised instead of
// returning null. After releaseParents every call ends here, so code that may run later tests
// m_window itself.
MediaWindow &cMediaSegment::window() const {
    if (!m_window)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The media segment has no sheet window."));
    return *m_window;
}

// --- junction lookups ---

template <class Key> const std::shared_ptr<cJunction> *cMediaSegment::junctionKeyed(Key key) const {
    // Until the collection indexes its keys, looking through them costs less than the
    // folded key text its lookup makes, and a zoom looks up every bend of every segment.
    if (size_t(Junctions.Count()) <= decltype(Junctions)::kIndexedFrom) {
        // The collection counts from 1. The pointer returned points into the collection, so it
        // must not be kept across an Add or Remove.
        for (qsizetype i = 1; i <= Junctions.Count(); ++i)
            if (sameKey(Junctions.KeyAt(i), key))
                return &Junctions.Item(i);
        return nullptr;
    }
    const QString text(key);
    return Junctions.Contains(text) ? &Junctions.Item(text) : nullptr;
}

// Hands out a shared copy, so the junction stays alive even if Junctions changes while the caller
// works on it.
std::shared_ptr<cJunction> cMediaSegment::startJunction() const {
    const std::shared_ptr<cJunction> *start = junctionKeyed(QLatin1StringView("Start"));
    return start ? *start : nullptr;
}

std::shared_ptr<cJunction> cMediaSegment::endJunction() const {
    const std::shared_ptr<cJunction> *end = junctionKeyed(QLatin1StringView("End"));
    return end ? *end : nullptr;
}

// Looks a bend up by the index of its control, as indexKey filed it: index 12 is looked up as
// "12". Only the index is compared, so a control of another array with the same index finds a bend
// too; chainBends therefore compares the control afterwards.
cJunction *cMediaSegment::junctionOf(const controls::ControlRef &end) const {
    if (!end)
        return nullptr;
    // The digits are written on the stack, so that the lookup needs no text of its own while the
    // collection is small.
    char digits[16];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, end.Index());
    const std::shared_ptr<cJunction> *jct = junctionKeyed(QLatin1StringView(digits, written.ptr));
    return jct ? jct->get() : nullptr;
}

qsizetype cMediaSegment::bendCount() const {
    qsizetype count = 0;
    forEachBend([&](const std::shared_ptr<cJunction> &) { ++count; });
    return count;
}

QList<std::shared_ptr<cJunction>> cMediaSegment::bendJunctions() const {
    QList<std::shared_ptr<cJunction>> bends;
    forEachBend([&](const std::shared_ptr<cJunction> &jct) { bends.append(jct); });
    return bends;
}

// The bends in drawing order from the first end to the second, which is not the order Junctions
// holds them in. From "Start" it takes Segment1, then at each bend Segment2: for first end, A, B,
// second end it gives A, B. The raw pointers are valid only while Junctions keeps those bends.
cMediaSegment::BendChain cMediaSegment::chainBends() const {
    BendChain bends;
    const std::shared_ptr<cJunction> *start = junctionKeyed(QLatin1StringView("Start"));
    // Called before the walk on purpose: Terminus2 may point the last piece to another end, and
    // the walk compares against the end it answers.
    const controls::Control *last = Terminus2();
    cLineSegment *seg = start ? (*start)->Segment1.get() : nullptr;
    // A broken chain cannot send the walk round for ever: it has one bend per junction.
    for (qsizetype steps = 0; seg && steps < Junctions.Count(); ++steps) {
        const controls::ControlRef &far = seg->Terminus2();
        // The walk stops at the answered second end, and also at the drawn one, since a piece may
        // still run to that.
        if (!far || far == last || far == m_terminus2.data())
            break;
        cJunction *jct = junctionOf(far);
        if (!jct || jct->Control != far)
            break;
        bends.append(jct);
        seg = jct->Segment2.get();
    }
    return bends;
}

// --- building ---

void cMediaSegment::NewLine(cScreenObject &obj1, cScreenObject &obj2) {
    // The links made here hold for the whole class: "Start" and "End" use only Segment1, the piece
    // that touches them, while a bend has the piece arriving from the first end in Segment1 and
    // the one leaving in Segment2. A straight media has one piece, so both ends share it.
    m_terminus1 = obj1.Control();
    m_terminus2 = obj2.Control();
    const std::shared_ptr<cLineSegment> seg = CreateLineSegment(m_terminus1, m_terminus2);
    auto start = std::make_shared<cJunction>();
    start->Segment1 = seg;
    start->Control = m_terminus1;
    start->ID = kStart;
    Junctions.Add(start, kStart);
    auto end = std::make_shared<cJunction>();
    end->Segment1 = seg;
    end->Control = m_terminus2;
    end->ID = kEnd;
    Junctions.Add(end, kEnd);
}

// Makes one piece between two controls, draws it and files it in LineSegs. It does not touch the
// junctions: the caller must link the piece into Segment1 or Segment2 of its neighbours, or
// layLineSegments and chainBends will not find it.
std::shared_ptr<cLineSegment> cMediaSegment::CreateLineSegment(const controls::ControlRef &ctl1,
                                                               const controls::ControlRef &ctl2) {
    MediaControlFactory &factory = window().mediaControls();
    const controls::Element<controls::Image> handle = factory.NewMediaHandle();
    handle.setTag(m_id);
    auto seg = std::make_shared<cLineSegment>(*this);
    seg->Handle = handle;
    // The piece is known by the index of its handle, and that ID is its key in LineSegs, so the
    // handle has to exist first.
    seg->ID = vb::indexText(handle.Index());
    // Style, colour and both ends are set before the line controls are created and drawn from
    // them.
    seg->setLineStyle(m_lineStyle);
    seg->setLineColor(m_lineColor);
    seg->setTerminus1(ctl1);
    seg->setTerminus2(ctl2);
    seg->CreateLineControls();
    seg->Redraw();
    LineSegs.Add(seg, seg->ID);
    return seg;
}

// Splits a piece in two at a new bend: near to far becomes near to bend and bend to far. Both
// halves are new pieces and the old one is unloaded. It is taken by value, since callers may pass
// an entry of LineSegs that is removed below.
std::shared_ptr<cJunction> cMediaSegment::AddJunction(std::shared_ptr<cLineSegment> seg, vb::Single X,
                                                      vb::Single Y) {
    if (!seg)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("AddJunction was given no line segment."));
    const controls::Element<controls::Image> image = window().mediaControls().NewJunction();
    image.setTag(m_id);
    // X and Y are the centre of the bend, while Move takes the corner: an image 120 wide at X =
    // 1000 goes to left 940.
    image.Move(X - image.Width() / 2, Y - image.Height() / 2);
    image.setVisible(true);

    // Copies, because the old piece is taken down further on while its ends are still needed.
    const controls::ControlRef near = seg->Terminus1();
    const controls::ControlRef far = seg->Terminus2();
    auto jct = std::make_shared<cJunction>();
    jct->Control = image;
    jct->ID = indexKey(image);

    const std::shared_ptr<cLineSegment> a = CreateLineSegment(near, image);
    jct->Segment1 = a;
    // The neighbour on the near side must let go of the old piece: "Start" holds it in Segment1, a
    // bend in Segment2.
    if (near == m_terminus1.data()) {
        if (const std::shared_ptr<cJunction> start = startJunction())
            start->Segment1 = a;
    } else if (cJunction *before = junctionOf(near)) {
        before->Segment2 = a;
    }

    const std::shared_ptr<cLineSegment> b = CreateLineSegment(image, far);
    jct->Segment2 = b;
    // Null here means that the new piece must be linked to "End" rather than to a following bend.
    cJunction *after = far == Terminus2() ? nullptr : junctionOf(far);
    if (after) {
        after->Segment1 = b;
    } else {
        // The far end is the second end, or a junction that is not found: the new piece
        // then runs to the second end.
        if (far != Terminus2()) {
            b->setTerminus2(Terminus2());
            b->Redraw();
        }
        if (const std::shared_ptr<cJunction> end = endJunction())
            end->Segment1 = b;
    }
    Junctions.Add(jct, jct->ID);

    // The old piece loses its controls next, so it may not stay the active one, whose handle
    // ActiveHandle gives out.
    if (ActiveSegment == seg)
        ActiveSegment.reset();
    seg->unloadControls();
    if (LineSegs.Contains(seg->ID))
        LineSegs.Remove(seg->ID);
    if (Parent)
        Parent->CalculateLength();
    return jct;
}

// Expects a segment with one piece and no bends, which ApplyNodeString checks before the call. A
// count of 3 makes 3 bends and 3 new pieces, 4 pieces in all with the one kept.
void cMediaSegment::bendStraightSegment(qsizetype count) {
    // A drawn or opened media gets all its bends at once: the straight piece keeps its
    // controls and runs to the first bend, and every bend adds one piece.
    MediaControlFactory &factory = window().mediaControls();
    const vb::Single x = vb::Single(
        kv::AdjustedCenterX(m_terminus1 ? m_terminus1->Left() : 0, m_terminus1 ? m_terminus1->Width() : 0));
    const vb::Single y = vb::Single(
        kv::AdjustedCenterY(m_terminus1 ? m_terminus1->Top() : 0, m_terminus1 ? m_terminus1->Height() : 0));
    // Read once: each call of Terminus2 goes through the pieces and may change their ends.
    const controls::ControlRef second = Terminus2();
    std::shared_ptr<cLineSegment> piece = LineSegs.Item(1);
    QList<std::shared_ptr<cJunction>> chain;
    for (qsizetype i = 0; i < count; ++i) {
        // Left a hidden record: the caller places and hides every bend next.
        const controls::Element<controls::Image> image = factory.NewJunction();
        image.setTag(m_id);
        image.Move(x - image.Width() / 2, y - image.Height() / 2);
        auto jct = std::make_shared<cJunction>();
        jct->Control = image;
        jct->ID = indexKey(image);
        // The piece at hand gives up the second end for the new bend, and the next piece takes
        // that end over, so after each round the chain is complete from end to end.
        piece->setTerminus2(image);
        piece->Redraw();
        jct->Segment1 = piece;
        piece = CreateLineSegment(image, second);
        jct->Segment2 = piece;
        chain.append(jct);
    }
    // "Start" needs no change, as the kept piece still leaves the first end. Only "End" has to
    // move to the last piece made.
    if (const std::shared_ptr<cJunction> end = endJunction())
        end->Segment1 = piece;
    // Kept as bends added one by one are: the one nearest the first end last.
    for (qsizetype i = chain.size() - 1; i >= 0; --i)
        Junctions.Add(chain[i], chain[i]->ID);
    if (Parent)
        Parent->CalculateLength();
}

// Takes a bend out and joins its neighbours with one new piece. With first end, A, B, second end,
// removing A drops the pieces around it and links the new one to "Start" and to Segment1 of B.
// Null, a bend without a control, and the two ends are left alone.
void cMediaSegment::RemoveJunction(std::shared_ptr<cJunction> jct) {
    if (!jct || !jct->Control || jct->ID == kStart || jct->ID == kEnd)
        return;
    // Kept apart because jct->Control is emptied before the work is done.
    const controls::ControlRef point = jct->Control;
    std::shared_ptr<cLineSegment> leaving, arriving;
    // The two pieces are found by the control they touch, not through the junction's own links.
    // They are only noted here and removed afterwards, so LineSegs does not change under the loop.
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs) {
        if (seg->Terminus1() == point)
            leaving = seg;
        if (seg->Terminus2() == point)
            arriving = seg;
    }
    // Where a side has no piece, the end of the whole segment stands in for the missing neighbour,
    // so the joined piece still has two ends.
    const controls::ControlRef far = leaving ? leaving->Terminus2() : Terminus2();
    const controls::ControlRef near = arriving ? arriving->Terminus1() : m_terminus1.data();
    for (const std::shared_ptr<cLineSegment> &seg : {leaving, arriving}) {
        if (!seg)
            continue;
        if (ActiveSegment == seg)
            ActiveSegment.reset();
        seg->unloadControls();
        if (LineSegs.Contains(seg->ID))
            LineSegs.Remove(seg->ID);
    }
    if (Junctions.Contains(jct->ID))
        Junctions.Remove(jct->ID);
    // The junction lets go of both pieces and its control is unloaded before the joined piece is
    // made; the by-value parameter keeps the junction itself alive until the return.
    jct->Segment1.reset();
    jct->Segment2.reset();
    jct->Control.Unload();
    jct->Control = {};

    const std::shared_ptr<cLineSegment> joined = CreateLineSegment(near, far);
    if (near == m_terminus1.data()) {
        if (const std::shared_ptr<cJunction> start = startJunction())
            start->Segment1 = joined;
    } else if (cJunction *before = junctionOf(near)) {
        before->Segment2 = joined;
    }
    // The far side counts as the second end when it is the drawn end, the end Terminus2 answers
    // now, or a domain mark from an earlier routing. A mark must not be looked up as a bend, since
    // its index could match one.
    if (far == m_terminus2.data() || far == Terminus2() || isWirePoint(far)) {
        if (const std::shared_ptr<cJunction> end = endJunction())
            end->Segment1 = joined;
    } else if (cJunction *after = junctionOf(far)) {
        after->Segment1 = joined;
    }
    ActiveJunction.reset();
}

// The node string is cleared and Redraw lays the bends from it. While the media is shown as wired,
// Redraw follows the wired path instead, and the cleared string takes effect once the media is
// drawn free again.
void cMediaSegment::Straighten() {
    const bool highlighted = m_highlight;
    // Highlighting is off while bends and pieces are taken away, and is put back on the new line.
    setHighlight(false);
    setNodeString(QString());
    Redraw(false);
    setHighlight(highlighted);
}

// --- ends ---

controls::Control *cMediaSegment::Terminus2() const {
    // Answers the control the line really ends at, and although const it also corrects the pieces
    // to match. Free to drag, that is the drawn second end. Shown as wired with an off-page second
    // item, it is the mark of the partner of the domain the first end lies in.
    controls::Control *drawn = m_terminus2;
    const WiringRoutes *wiring = m_window ? m_window->wiringRoutes() : nullptr;
    if (!OKToDrag() && wiring && m_terminus1) {
        const cScreenObject *second = ObjTerminus2();
        if (second && second->intType() == sotOffpage) {
            const vb::Integer d = wiring->ReportWireDomainNumber(
                vb::Single(kv::AdjustedCenterX(m_terminus1->Left(), m_terminus1->Width())),
                vb::Single(kv::AdjustedCenterY(m_terminus1->Top(), m_terminus1->Height())));
            // Without a domain at the first end, or without an image for the mark, the drawn end
            // is used as in the free case.
            if (d > 0) {
                auto *routes = const_cast<WiringRoutes *>(wiring);
                if (controls::Control *mark = routes->WireImage(routes->OffpagePartner(d))) {
                    // Pieces still on the drawn end are moved to the mark, so the answer and the
                    // line agree.
                    for (const std::shared_ptr<cLineSegment> &seg : LineSegs)
                        if (seg->Terminus2() == m_terminus2.data())
                            seg->setTerminus2(mark);
                    return mark;
                }
            }
        }
    }
    // Drawn free: pieces whose second end is gone or is a domain mark run to the second
    // end again.
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs) {
        if (const controls::ControlRef &end = seg->Terminus2(); !end || isWirePoint(end))
            seg->setTerminus2(drawn);
    }
    return drawn;
}

// std::exchange stores the new control and passes on the old one, which replaceEnd needs to find
// the places to change.
void cMediaSegment::setTerminus1(controls::Control *control) {
    replaceEnd(std::exchange(m_terminus1, control), control);
}

void cMediaSegment::setTerminus2(controls::Control *control) {
    replaceEnd(std::exchange(m_terminus2, control), control);
}

// Swaps the control in every junction and piece that refers to the old one. Only references
// change, with no Redraw from here, so the caller has to redraw for the line to follow.
void cMediaSegment::replaceEnd(controls::Control *old, controls::Control *control) {
    for (const std::shared_ptr<cJunction> &j : Junctions)
        if (j->Control == old)
            j->Control = control;
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs) {
        if (seg->Terminus1() == old)
            seg->setTerminus1(control);
        if (seg->Terminus2() == old)
            seg->setTerminus2(control);
    }
}

cScreenObject *cMediaSegment::ObjTerminus1() const {
    return m_window && m_terminus1 ? m_window->itemOfControl(m_terminus1) : nullptr;
}

cScreenObject *cMediaSegment::ObjTerminus2() const {
    if (!m_terminus2) {
        kv::LogTrace(QStringLiteral("m_terminus2 was removed... shoo!"));
        return nullptr;
    }
    return m_window ? m_window->itemOfControl(m_terminus2) : nullptr;
}

void cMediaSegment::setObjTerminus1(cScreenObject &item) {
    setTerminus1(item.Control());
}

void cMediaSegment::setObjTerminus2(cScreenObject &item) {
    setTerminus2(item.Control());
}

// --- node string ---

char *cMediaSegment::nodeChars(char *first, const QRectF &place) const {
    // Node strings hold bend centres at zoom 1, so the zoom is divided out: a centre at 600 at
    // zoom 2 is written as 300. bendPlace is the way back.
    const vb::Single z = zoomFactor();
    return nodestring::nodeChars(first, vb::Single(kv::AdjustedCenterX(place.left(), place.width())) / z,
                                 vb::Single(kv::AdjustedCenterY(place.top(), place.height())) / z);
}

QString cMediaSegment::NodeString() const {
    // A bend that stands where the kept node string placed it answers its node as kept:
    // read back through its adjusted centre, a node off the 4-twip grid, or any node at a
    // zoom other than 1, came back a pixel further each time the segment was drawn and
    // stored, so that every open and save, and every redraw while zoomed, moved it again.
    // Written into one buffer: a text for each point cost more than the numbers.
    const QList<QPointF> *kept = keptPoints();
    // Room for eight nodes without a heap allocation; longer chains still work, as the array
    // grows.
    QVarLengthArray<char, 8 * nodestring::kNodeChars> text;
    qsizetype i = 0;
    for (const cJunction *jct : chainBends()) {
        const QRectF place = jct->Control.geometry();
        // Where this node starts, with one place left free for the comma. With 9 characters
        // written, the second node starts at 10 and the comma goes to 9.
        const qsizetype at = text.size() + (i > 0 ? 1 : 0);
        // Grown by the longest a node may be, then cut back below to what was written. nodeChars
        // must never write more than kNodeChars.
        text.resize(at + nodestring::kNodeChars);
        if (i > 0)
            text[at - 1] = ',';
        // Exact equality works because ApplyNodeString placed the bend with this same bendPlace,
        // zoom and size. A bend moved since then differs and is read from its control.
        char *end = kept && i < kept->size() && place.topLeft() == bendPlace(kept->at(i), place)
                        ? nodestring::nodeChars(text.data() + at, vb::Single(kept->at(i).x()),
                                                vb::Single(kept->at(i).y()))
                        : nodeChars(text.data() + at, place);
        text.resize(end - text.data());
        ++i;
    }
    // No bends gives a null text, not an empty one; SaveChildMedia tells the two apart.
    return text.isEmpty() ? QString() : QString::fromLatin1(text.data(), text.size());
}

void cMediaSegment::setNodeString(const QString &text) {
    if (text == m_nodeString)
        return;
    m_nodeString = text;
    booNodesChanged = true;
}

// Keeps the result of the last text read, its problem text included, so redraws with the same
// string do not parse it again. There is one slot only: a wired path replaces the free node string
// and the other way round.
const std::optional<QList<QPointF>> &cMediaSegment::nodePoints(const QString &text) {
    if (!m_nodesRead || text != m_readNodes) {
        m_readProblem.clear();
        m_readPoints = nodestring::readNodeString(text, &m_readProblem);
        m_readNodes = text;
        m_nodesRead = true;
    }
    return m_readPoints;
}

// The points count only if they were read from the present node string. After a wired path was
// read they belong to another text, and the answer is null.
const QList<QPointF> *cMediaSegment::keptPoints() const {
    return m_nodesRead && m_readPoints && m_readNodes == m_nodeString ? &*m_readPoints : nullptr;
}

// The top left corner for a bend whose centre is the node: node 300 at zoom 2 with an image 120
// wide gives 600 - 60 = 540. The image keeps its size here, only the node is scaled.
QPointF cMediaSegment::bendPlace(const QPointF &node, const QRectF &place) const {
    const vb::Single z = zoomFactor();
    const double x = vb::Single(node.x()) * z;
    const double y = vb::Single(node.y()) * z;
    return {x - double(vb::IntDiv(place.width(), 2)), y - double(vb::IntDiv(place.height(), 2))};
}

void cMediaSegment::moveBends(const QList<std::shared_ptr<cJunction>> &bends, double ratio) const {
    if (ratio == 1)
        return; // each would be moved to where it is
    for (const std::shared_ptr<cJunction> &jct : bends)
        if (const QRectF place = jct->Control.geometry(); jct->Control)
            jct->Control.Move(place.left() * ratio, place.top() * ratio);
}

// Brings the number of bends to the number of points, then places the bends in chain order. The
// ratio is new zoom over old and matters only for bends that no point places. A text that cannot
// be read keeps the bends and just rescales them.
void cMediaSegment::ApplyNodeString(const QString &text, double ratio) {
    // A copy: adding and removing bends may read another node string.
    const std::optional<QList<QPointF>> points = nodePoints(text);
    if (!m_readProblem.isEmpty())
        kv::LogMessage(QStringLiteral("media segment %1: %2").arg(m_id, m_readProblem));
    if (!points) {
        moveBends(bendJunctions(), ratio);
        return; // the bends stay as they are
    }
    const qsizetype wanted = points->size();
    // "Start" and "End" are always in Junctions once NewLine has run, and are no bends.
    qsizetype held = Junctions.Count() - 2;
    if (held != wanted) {
        // The bends kept are rescaled before bends are added or taken away.
        moveBends(bendJunctions(), ratio);
        // The rescale is done, so the step at the end must not apply it a second time.
        ratio = 1;
    }
    if (held == 0 && wanted > 0 && LineSegs.Count() == 1) {
        bendStraightSegment(wanted);
        held = wanted;
    }
    // Splits the first piece until the count fits. The spot at the first end is only provisional,
    // as the walk below moves each new bend to its point.
    for (; held < wanted && LineSegs.Count() > 0; ++held) {
        const vb::Single x = vb::Single(kv::AdjustedCenterX(m_terminus1 ? m_terminus1->Left() : 0,
                                                            m_terminus1 ? m_terminus1->Width() : 0));
        const vb::Single y = vb::Single(kv::AdjustedCenterY(m_terminus1 ? m_terminus1->Top() : 0,
                                                            m_terminus1 ? m_terminus1->Height() : 0));
        AddJunction(LineSegs.Item(1), x, y);
    }
    while (held > wanted) {
        const QList<std::shared_ptr<cJunction>> bends = bendJunctions();
        // Ends the loop if the count and the bends disagree, since otherwise no bend would be left
        // to remove.
        if (bends.isEmpty())
            break;
        RemoveJunction(bends.last());
        --held;
    }
    // Each bend on the walk is placed once, from its point; a rescale moves only the
    // others, which the walk does not reach.
    qsizetype i = 0;
    // Taken only now, after all adding and removing, because the chain holds raw pointers to the
    // junctions.
    const BendChain chain = chainBends();
    for (const cJunction *jct : chain) {
        if (i >= wanted)
            break;
        const controls::ControlRef &image = jct->Control;
        const QPointF place = bendPlace(points->at(i++), image.geometry());
        image.Move(place.x(), place.y());
        image.setVisible(false);
    }
    // Only bends the walk did not reach are rescaled: mostly there are none.
    if (ratio != 1 && bendCount() > i) {
        QList<std::shared_ptr<cJunction>> rest = bendJunctions();
        const auto placed = [&](const std::shared_ptr<cJunction> &jct) {
            // Only the first i bends of the chain were placed, so the search stops there.
            return std::find(chain.begin(), chain.begin() + i, jct.get()) != chain.begin() + i;
        };
        rest.removeIf(placed);
        moveBends(rest, ratio);
    }
}

// --- views ---

bool cMediaSegment::OKToDrag() const {
    // Decides between the two ways of drawing: True lays the media by its own node string, False
    // by the wired path. False needs a window that shows media as wired and at least one domain,
    // and the media's own override turns it back to True.
    const WiringRoutes *wiring = m_window ? m_window->wiringRoutes() : nullptr;
    if (wiring && wiring->domainCount() > 0 && m_window->booShowAsWired())
        return OverrideShowAsWired();
    return true;
}

bool cMediaSegment::OverrideShowAsWired() const {
    // Without a stored record there is nowhere to read an override from, so the media follows the
    // window.
    if (!m_childMedia)
        return false;
    // Stored as "True" or "False"; a number from another writer counts when not 0.
    const QString stored = m_childMedia->GetProperty(QStringLiteral("OverrideShowAsWired")).trimmed();
    bool isNumber = false;
    const double number = stored.toDouble(&isNumber);
    // "true" and "-1" count as set; "0", an empty text and other words do not.
    return stored.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || (isNumber && number != 0);
}

void cMediaSegment::setOverrideShowAsWired(bool value) {
    // The value lives only in the record: without one it is lost, and only the redraw happens.
    if (m_childMedia)
        writingScreenLayer("OverrideShowAsWired", [&] {
            screenfields::writeText(*m_childMedia, "OverrideShowAsWired",
                                    value ? QStringLiteral("True") : QStringLiteral("False"));
        });
    Redraw(false);
}

QString cMediaSegment::wiredPath() const {
    // Uses m_window unchecked, so it may be called only while the segment has one; redraw returns
    // before this point otherwise. An empty path means there is no route through the wiring for
    // these ends.
    const WiringRoutes *wiring = m_window->wiringRoutes();
    controls::Control *second = Terminus2();
    if (!wiring || !m_terminus1 || !second)
        return {};
    const auto domainAt = [&](const controls::Control &c) {
        return wiring->ReportWireDomainNumber(vb::Single(kv::AdjustedCenterX(c.Left(), c.Width())),
                                              vb::Single(kv::AdjustedCenterY(c.Top(), c.Height())));
    };
    const vb::Integer d1 = domainAt(*m_terminus1);
    const vb::Integer d2 = domainAt(*second);
    // Both ends must lie in a domain; 0 or less means none was found.
    if (d1 <= 0 || d2 <= 0)
        return {};
    const cScreenObject *secondItem = ObjTerminus2();
    if (secondItem && secondItem->intType() == sotOffpage) {
        kv::LogTrace(QStringLiteral("terminus2 is an OFFIE"));
        // The second domain is given as 0 for an off-page end, whatever domain was found there.
        return wiring->TiePath(d1, 0);
    }
    if (wiring->locationCount() > 1) {
        const auto locationAt = [&](const controls::Control &c) {
            return wiring->ReportLocationNumber(vb::Single(kv::AdjustedCenterX(c.Left(), c.Width())),
                                                vb::Single(kv::AdjustedCenterY(c.Top(), c.Height())));
        };
        const vb::Integer l1 = locationAt(*m_terminus1);
        // Location 0 is no location, so two ends both at 0 are not taken as being together.
        if (l1 != 0 && l1 == locationAt(*second))
            return {}; // both ends in one location
    }
    return wiring->TiePath(d1, d2);
}

void cMediaSegment::Redraw(bool bInZoom) {
    redraw(bInZoom, 1);
}

void cMediaSegment::redraw(bool bInZoom, double ratio) {
    // MedUnload leaves the segment in this state.
    if (!m_window) {
        moveBends(bendJunctions(), ratio);
        return; // let go of: its controls went with its window
    }
    // Only free drawing uses up the stored node string, so the changed flag stays set while the
    // wired path is shown.
    if (OKToDrag()) {
        ApplyNodeString(m_nodeString, ratio);
        booNodesChanged = false;
    } else {
        ApplyNodeString(wiredPath(), ratio);
    }
    // The bends must be in place first, since the pieces are drawn between the controls they join.
    layLineSegments();
    // A zoom changes no length and nothing worth storing, so all this is skipped; setZoomFactor
    // places the labels itself.
    if (!bInZoom) {
        if (Parent)
            Parent->CalculateLength();
        if (!m_serialString.isEmpty() && m_context.labels)
            m_context.labels->RefreshLabels(*this);
        SaveChildMedia();
        PlaceLabels();
    }
    setHighlight(m_highlight);
}

void cMediaSegment::layLineSegments() {
    // A piece is held by the junctions at both its ends: it is laid once, not once for
    // each of them.
    std::vector<cLineSegment *> laid;
    laid.reserve(size_t(LineSegs.Count()));
    for (const std::shared_ptr<cJunction> &jct : Junctions)
        for (cLineSegment *seg : {jct->Segment1.get(), jct->Segment2.get()})
            if (seg && std::find(laid.begin(), laid.end(), seg) == laid.end()) {
                laid.push_back(seg);
                seg->Redraw();
            }
}

void cMediaSegment::SaveChildMedia() {
    // The node string made again is most often the one read: the segment keeps that text,
    // which it shares with what it read, rather than a copy of its own.
    if (OKToDrag()) {
        QString made = NodeString();
        // A null and an empty text compare equal in Qt, so the null state is compared separately.
        if (made != m_nodeString || made.isNull() != m_nodeString.isNull())
            m_nodeString = std::move(made);
    }
    if (!m_childMedia)
        return;
    kvf::FrameworkForeignObject &record = *m_childMedia;
    // Each field is written in its own guarded call, so an error on one is logged and the others
    // are still stored.
    writingScreenLayer("SaveChildMedia",
                       [&] { screenfields::writeText(record, "FreeNodeString", m_nodeString); });
    if (Parent)
        writingScreenLayer("SaveChildMedia", [&] { screenfields::writeText(record, "MediaID", Parent->ID); });
    if (m_window)
        writingScreenLayer("SaveChildMedia", [&] {
            screenfields::writeText(record, screenfields::kCollectionKey, m_window->ID());
        });
    writingScreenLayer("SaveChildMedia",
                       [&] { screenfields::writeText(record, screenfields::kLabelString, m_serialString); });
}

// --- geometry ---

void cMediaSegment::setZoomFactor(vb::Single zoom) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(zoom > 0))
        vb::raise(vb::Err::InvalidPropertyValue, QStringLiteral("Invalid zoom factor %1.").arg(zoom));
    // Redraw leaves the segment unhighlighted, laid and stacked anew: a segment that was
    // not highlighted needs no more, and a zoom of thousands of segments saves two more
    // rounds of highlight lines and stacking for each.
    const bool highlighted = m_highlight;
    if (highlighted)
        setHighlight(false);
    // The bends are rescaled by r as the redraw goes, each only where the node string
    // does not place it anew.
    const double r = double(zoom) / double(zoomFactor());
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        label->setZoomFactor(zoom);
    // The new zoom has to be set before the redraw, which turns nodes into places with it.
    m_zoom = zoom;
    redraw(true, r);
    PlaceLabels();
    if (highlighted)
        setHighlight(true);
}

// Moves the bends only; the ends belong to their items. A media shown as wired is not shifted,
// because its bends come from the wiring.
void cMediaSegment::Shift(vb::Single X, vb::Single Y) {
    if (!m_window || !OKToDrag())
        return;
    const double width = m_window->SheetWidth(), height = m_window->SheetHeight();
    const bool snap = kv::settings().snapGrid;
    for (const std::shared_ptr<cJunction> &jct : bendJunctions()) {
        const controls::ControlRef &image = jct->Control;
        if (!image)
            continue;
        const QRectF place = image.geometry();
        // The corner is held within 0 and the sheet size: left 100 shifted by -150 stops at 0.
        image.Move(std::min(std::max(place.left() + X, 0.0), width),
                   std::min(std::max(place.top() + Y, 0.0), height));
        if (snap)
            KVXMDPub::SnapToGrid(image, zoomFactor());
    }
    // Read back from the moved bends before the redraw, which would otherwise return them to the
    // old nodes.
    setNodeString(NodeString());
    Redraw(false);
}

// The box of the junction controls, "Start" and "End" included, reaching 0 on its low
// side at least.
vb::Single cMediaSegment::LowExtentX() const {
    // The lowest left edge, found as the largest negated one: lefts of 300 and -40 give 40 and so
    // -40, while 300 alone gives 0. Subtracting from 0 avoids a negative zero.
    return 0 - junctionExtent([](const QRectF &r) { return -r.left(); });
}

vb::Single cMediaSegment::LowExtentY() const {
    return 0 - junctionExtent([](const QRectF &r) { return -r.top(); });
}

vb::Single cMediaSegment::HighExtentX() const {
    return junctionExtent([](const QRectF &r) { return r.right(); });
}

vb::Single cMediaSegment::HighExtentY() const {
    return junctionExtent([](const QRectF &r) { return r.bottom(); });
}

vb::Single cMediaSegment::junctionExtent(const std::function<double(const QRectF &)> &edge) const {
    // Starting at 0 keeps the high sides from going below 0 and gives 0 when there are no
    // controls.
    double extent = 0;
    for (const std::shared_ptr<cJunction> &jct : Junctions)
        if (jct->Control)
            extent = std::max(extent, edge(jct->Control.geometry()));
    return vb::Single(extent);
}

namespace {
vb::Single centreX(const controls::ControlRef &end) {
    const QRectF place = end.geometry();
    // A null end answers 0 instead of the centre of an empty rectangle.
    return end ? vb::Single(kv::AdjustedCenterX(place.left(), place.width())) : 0;
}
vb::Single centreY(const controls::ControlRef &end) {
    const QRectF place = end.geometry();
    return end ? vb::Single(kv::AdjustedCenterY(place.top(), place.height())) : 0;
}
} // namespace

vb::Single cMediaSegment::FirstJunctionX() const {
    const std::shared_ptr<cJunction> start = startJunction();
    // The far end of the first piece: the first bend, or the second end itself when the media is
    // straight.
    return start && start->Segment1 ? centreX(start->Segment1->Terminus2()) : 0;
}

vb::Single cMediaSegment::FirstJunctionY() const {
    const std::shared_ptr<cJunction> start = startJunction();
    return start && start->Segment1 ? centreY(start->Segment1->Terminus2()) : 0;
}

vb::Single cMediaSegment::LastJunctionX() const {
    const std::shared_ptr<cJunction> end = endJunction();
    // The near end of the last piece: the last bend, or the first end when the media is straight.
    return end && end->Segment1 ? centreX(end->Segment1->Terminus1()) : 0;
}

vb::Single cMediaSegment::LastJunctionY() const {
    const std::shared_ptr<cJunction> end = endJunction();
    return end && end->Segment1 ? centreY(end->Segment1->Terminus1()) : 0;
}

vb::Single cMediaSegment::MediaHandleX() const {
    const std::shared_ptr<cJunction> start = startJunction();
    // The middle of the first piece, not of the whole media: with X1 = 200 and X2 = 600 it is 400.
    // A segment without pieces gives 0.
    return start && start->Segment1 ? vb::Single((start->Segment1->X1() + start->Segment1->X2()) / 2) : 0;
}

vb::Single cMediaSegment::MediaHandleY() const {
    const std::shared_ptr<cJunction> start = startJunction();
    return start && start->Segment1 ? vb::Single((start->Segment1->Y1() + start->Segment1->Y2()) / 2) : 0;
}

controls::Image *cMediaSegment::ActiveHandle() const {
    return ActiveSegment ? ActiveSegment->Handle.control() : nullptr;
}

// --- labels ---

void cMediaSegment::setSerialString(const QString &text) {
    m_serialString = text;
    if (m_childMedia)
        writingScreenLayer("SerialString",
                           [&] { screenfields::writeText(*m_childMedia, screenfields::kLabelString, text); });
}

void cMediaSegment::AddLabel(const ItemLabel &source) {
    if (!m_context.labels)
        return;
    const std::shared_ptr<ItemLabel> label = m_context.labels->NewMediaLabel(*this);
    // The label is filled before it is filed, so it enters Labels with the source's content
    // already copied.
    label->CloneFrom(source);
    Labels.Add(label, label->ID());
}

void cMediaSegment::AddLabelFromSerialString(const QString &text) {
    if (text.isEmpty() || !m_context.labels)
        return;
    // As on items, the sizes of a label list read from a sheet file take.
    addLabelReading(m_context.labels->NewMediaLabel(*this), text);
}

void cMediaSegment::ReplaceLabel(ItemLabel &target, const ItemLabel &source) {
    target.CloneFrom(source);
}

void cMediaSegment::RemoveLabel(const ItemLabel &label) {
    // ID and control are read first, because the label passed may be the one in Labels, and
    // removing it could destroy it.
    const QString id = label.ID();
    controls::Control *control = label.Control();
    if (Labels.Contains(id))
        Labels.Remove(id);
    controls::UnloadControl(control);
}

std::shared_ptr<kvf::FrameworkMedia> cMediaSegment::labelMedia() const {
    return Parent ? Parent->kfwMedia() : nullptr;
}

controls::Label *cMediaSegment::NewLabelControl() {
    return window().mediaControls().NewLabel(true);
}

void cMediaSegment::PlaceLabels() {
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        label->MoveIntoPosition();
}

// Answers True only when both the edit and the refresh went through; a VbError from either gives
// False, without a message.
bool cMediaSegment::ObjectEdit() {
    const kvf::MediaPtr media = Parent ? Parent->kfwMedia() : nullptr;
    if (!media) {
        kv::LogMessage(QStringLiteral("in cMediaSegment.ObjectEdit with no KVMedia defined."));
        return false;
    }
    try {
        media->EditMedia();
        Parent->Refresh();
        return true;
    } catch (const vb::VbError &) {
        return false;
    }
}

// --- tear-down ---

void cMediaSegment::Bye() {
    // Takes the controls down while the window is still there: the controls are unloaded first, as
    // they are reached through the collections cleared after that. The controls of "Start" and
    // "End" are not unloaded, since they belong to the items at the ends.
    removeHighlightLines();
    for (const std::shared_ptr<ItemLabel> &label : Labels)
        controls::UnloadControl(label->Control());
    for (const std::shared_ptr<cLineSegment> &seg : LineSegs)
        seg->unloadControls();
    for (const std::shared_ptr<cJunction> &jct : bendJunctions())
        jct->Control.Unload();
    Labels.Clear();
    LineSegs.Clear();
    Junctions.Clear();
    ActiveSegment.reset();
    ActiveJunction.reset();
    delete m_linePainter;
}

// Lets go of everything without unloading a single control, unlike Bye. Afterwards the segment has
// no window, parent, ends or record, so redraw stops early and nothing more is stored.
void cMediaSegment::MedUnload() {
    ActiveSegment.reset();
    ActiveJunction.reset();
    Junctions.Clear();
    LineSegs.Clear();
    linesMoved();
    Labels.Clear();
    m_highlightLines.clear();
    if (m_linePainter)
        m_linePainter->setPlainLines({}, nullptr);
    releaseParents();
    m_terminus1 = nullptr;
    m_terminus2 = nullptr;
    m_childMedia.reset();
}

DesignMedia *cMediaSegment::MetaMedia() const {
    return Parent;
}

// Both are plain references owned elsewhere, so they are dropped and not deleted.
void cMediaSegment::releaseParents() {
    Parent = nullptr;
    m_window = nullptr;
}

} // namespace kvdesign
