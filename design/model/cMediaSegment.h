// cMediaSegment.h - the drawing of one media on one sheet window: a chain of line
// segments from the control of the item at its first end (Terminus1) to that of the item
// at its second end (Terminus2), bent at junction images, with the media's labels. The
// bends are kept as a node string (unzoomed twips "x1,y1,x2,y2,...") on the framework
// child-media record that persists the segment.
//
// The window is given by its creator; every control of the segment lies on that window's
// drawing form. Geometry is in twips of the drawing area at the segment's zoom.
#pragma once

#include "design/model/ItemLabel.h"
#include "design/model/SheetParts.h"
#include "design/model/cLineSegment.h"
#include "platform/controls/Image.h"
#include "platform/controls/LineDrawing.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVarLengthArray>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kvdesign {

class MediaControlFactory;
class MediaWindow;
class ModelContext;
class cMetaMedia;
class cScreenObject;

class cMediaSegment : public SheetSegment, public LabelledSegment, public controls::LineTags {
public:
    cMediaSegment(ModelContext &context, MediaWindow &window);
    ~cMediaSegment() override;
    cMediaSegment(const cMediaSegment &) = delete;
    cMediaSegment &operator=(const cMediaSegment &) = delete;

    // --- public variables ---
    // "Start", "End", then one junction per bend keyed by its image's index.
    vb::Collection<std::shared_ptr<cJunction>> Junctions;
    vb::Collection<std::shared_ptr<cLineSegment>> LineSegs; // by line segment ID
    // (Labels and FontSizeChangeEnabled of LabelOwner.)
    std::shared_ptr<cLineSegment> ActiveSegment; // found by the last DistanceToPoint
    std::shared_ptr<cJunction> ActiveJunction;   // the bend the canvas drags
    bool booNodesChanged = false;
    cMetaMedia *Parent = nullptr;

    MediaWindow *SheetWindow() const { return m_window; }
    ModelContext &context() const { return m_context; }

    // The record ID of its child media; its key in the window's Medias.
    QString ID() const override { return m_id; }
    void setID(const QString &id) { m_id = id; }
    kvf::ForeignObjectPtr KFWChildMedia() const { return m_childMedia; }
    void setKFWChildMedia(const kvf::ForeignObjectPtr &record) { m_childMedia = record; }

    // --- building ---
    // A straight segment between two items.
    void NewLine(cScreenObject &obj1, cScreenObject &obj2);
    std::shared_ptr<cLineSegment> CreateLineSegment(const controls::ControlRef &ctl1,
                                                    const controls::ControlRef &ctl2);
    // Splits seg at (X, Y) with a new bend; the new junction.
    // seg is taken by value: callers pass elements of LineSegs, which this changes.
    std::shared_ptr<cJunction> AddJunction(std::shared_ptr<cLineSegment> seg, vb::Single X, vb::Single Y);
    void RemoveJunction(std::shared_ptr<cJunction> jct);
    void Straighten();

    // --- ends ---
    controls::Control *Terminus1() const override { return m_terminus1; }
    // The drawn second end: the second end's control, or on a wired view the mark of the
    // domain through which the media leaves the sheet. Line segments whose second end is
    // gone get the second end back.
    controls::Control *Terminus2() const override;
    // The second end's control as set: the drawn end of a free view, never a domain mark.
    controls::Control *storedTerminus2() const { return m_terminus2; }
    void setTerminus1(controls::Control *control);
    void setTerminus2(controls::Control *control);
    // The items at the ends; nullptr (and for the second end a trace line) when none.
    cScreenObject *ObjTerminus1() const;
    cScreenObject *ObjTerminus2() const;
    void setObjTerminus1(cScreenObject &item);
    void setObjTerminus2(cScreenObject &item);

    // --- node string ---
    QString NodeString() const;
    void setNodeString(const QString &text);

    // --- views and drawing ---
    bool OKToDrag() const;
    bool OverrideShowAsWired() const;
    void setOverrideShowAsWired(bool value);
    // Re-routes and redraws; unless bInZoom also the length, labels and child-media record.
    void Redraw(bool bInZoom) override;
    void setVisible(bool visible) override;
    vb::Integer LineStyle() const { return m_lineStyle; }
    void setLineStyle(vb::Integer code);
    vb::Long LineColor() const { return m_lineColor; }
    void setLineColor(vb::Long color);
    void setColor(vb::Long color); // the highlight lines' colour, while highlighted
    bool Highlight() const { return m_highlight; }
    void setHighlight(bool on);
    void ZOrder(vb::Integer position);
    void SelectedSegment(const cLineSegment &seg);

    // --- geometry ---
    vb::Single zoomFactor() const override { return m_zoom == 0 ? 1 : m_zoom; }
    void setZoomFactor(vb::Single zoom) override;
    void Shift(vb::Single X, vb::Single Y);
    bool Splay();
    bool UnSplay();
    // The distance of the point from the nearest line segment within 5 pixels, -1 for
    // none; the line segment found becomes ActiveSegment.
    vb::Single DistanceToPoint(vb::Single X, vb::Single Y);
    vb::Single MediaHandleX() const override;
    vb::Single MediaHandleY() const override;
    vb::Single FirstJunctionX() const;
    vb::Single FirstJunctionY() const;
    vb::Single LastJunctionX() const;
    vb::Single LastJunctionY() const;
    vb::Single LowExtentX() const override;
    vb::Single LowExtentY() const override;
    vb::Single HighExtentX() const override;
    vb::Single HighExtentY() const override;
    controls::Image *ActiveHandle() const;

    // --- labels ---
    QString SerialString() const override { return m_serialString; }
    void setSerialString(const QString &text) override;
    void AddLabel(const ItemLabel &source);
    void AddLabelFromSerialString(const QString &text) override;
    void ReplaceLabel(ItemLabel &target, const ItemLabel &source);
    void RemoveLabel(const ItemLabel &label) override;
    std::shared_ptr<kvf::FrameworkMedia> labelMedia() const override;
    controls::Label *NewLabelControl() override;

    bool ObjectEdit();

    // --- tear-down ---
    void Bye();
    void MedUnload() override;

    // --- SheetSegment ---
    DesignMedia *MetaMedia() const override;
    void releaseParents() override;

    // Told by its line segments whenever a line moves, so that the box of its lines that
    // the hit test looks at first is worked out again.
    void linesMoved() { m_boxStale = true; }

    // The highlight lines now drawn (for tests and the canvas).
    QList<controls::LightLine *> highlightLines() const;
    // The item that draws its lines and highlight lines, made with the first of them;
    // nullptr once let go of.
    controls::LinePainter *linePainter();
    // What makes the controls of its window: its line segments' lines, handles and bends
    // (error 91 once let go of).
    MediaControlFactory &mediaControls() const;

private:
    MediaWindow &window() const; // error 91 once let go of
    // The junction under key (compared without regard to case, as the collection does),
    // as the collection holds it; nullptr for none.
    template <class Key> const std::shared_ptr<cJunction> *junctionKeyed(Key key) const;
    // The junction of the bend at end, kept by the collection; nullptr for none.
    cJunction *junctionOf(const controls::ControlRef &end) const;
    std::shared_ptr<cJunction> startJunction() const;
    std::shared_ptr<cJunction> endJunction() const;
    QList<std::shared_ptr<cJunction>> bendJunctions() const;
    qsizetype bendCount() const;
    // Calls fn with each bend junction in the collection's order, "Start" and "End" left
    // out; fn must not change the collection.
    template <class Fn> void forEachBend(Fn &&fn) const {
        for (qsizetype i = 1; i <= Junctions.Count(); ++i) {
            // As QStringViews, keys of other lengths are told apart without a call.
            const QStringView key = Junctions.KeyAt(i);
            if (key != u"Start" && key != u"End")
                fn(Junctions.Item(i));
        }
    }
    // The junctions of the bends from the first end to the second, as the chain runs; the
    // collection keeps them. (Not a list of shared pointers: every zoom step walks the
    // chain of every segment.)
    using BendChain = QVarLengthArray<cJunction *, 8>;
    BendChain chainBends() const;
    // The node of a bend's image at place written from first on (nodestring::nodeChars).
    char *nodeChars(char *first, const QRectF &place) const;
    // The bend points of text, read again only when the text changes: every zoom step
    // applies each segment's kept node string anew.
    const std::optional<QList<QPointF>> &nodePoints(const QString &text);
    // The points of the kept node string when they were read, else nullptr.
    const QList<QPointF> *keptPoints() const;
    // Where a bend's image of the size of place stands when node places it at the zoom.
    QPointF bendPlace(const QPointF &node, const QRectF &place) const;
    // Makes the bends match text. Bends it does not place are moved from Left, Top to
    // Left × ratio, Top × ratio (a zoom's rescale; 1: not moved).
    void ApplyNodeString(const QString &text, double ratio = 1);
    void moveBends(const QList<std::shared_ptr<cJunction>> &bends, double ratio) const;
    void redraw(bool bInZoom, double ratio);
    // Lays every line segment that a junction holds, each once.
    void layLineSegments();
    // Bends count bends into a straight segment that has none yet, as a chain from the
    // first end to the second, without making and unloading the pieces in between.
    void bendStraightSegment(qsizetype count);
    void SaveChildMedia();
    void PlaceLabels();
    void removeHighlightLines();
    void layHighlightLines(bool unrealizedMark);
    void layPlainHighlights(MediaControlFactory &factory, const QColor &color);
    void makeHighlightLines();
    template <class Change> void changePlainHighlights(Change &&change);
    bool mediaRealized() const;
    QString wiredPath() const;
    // A line's tag: the media's ID and that of the line segment that holds it.
    QString lineTag(const controls::LightLine &line) const override;
    // Puts control in the place of old in every junction and line segment.
    void replaceEnd(controls::Control *old, controls::Control *control);
    // The largest edge over the junction controls, and never below 0.
    vb::Single junctionExtent(const std::function<double(const QRectF &)> &edge) const;
    void gatherParallel(QList<cMediaSegment *> &straight, QList<cMediaSegment *> &bent) const;

    ModelContext &m_context;
    MediaWindow *m_window;
    QString m_id;
    kvf::ForeignObjectPtr m_childMedia;
    QPointer<controls::Control> m_terminus1, m_terminus2;
    bool m_highlight = false;
    QString m_serialString;
    vb::Integer m_lineStyle = 0;
    vb::Long m_lineColor = 0;
    QString m_nodeString;
    // The last node string read, and what was read from it.
    QString m_readNodes;
    std::optional<QList<QPointF>> m_readPoints;
    QString m_readProblem;
    bool m_nodesRead = false;
    vb::Single m_zoom = 0;
    std::vector<std::unique_ptr<controls::LightLine>> m_highlightLines;
    controls::LinePainter *m_linePainter = nullptr; // cleared when it goes with its window
    // The box of the first line controls of its line segments (left, top, right, bottom).
    mutable double m_box[4] = {0, 0, 0, 0};
    mutable bool m_boxStale = true;
    mutable bool m_hasBox = false;
    int m_highlightWidth = 0; // of the factory's highlight lines, once one was made
};

} // namespace kvdesign
