// cLineSegment.h - one straight piece of a media segment between two controls (item
// controls, junction images or a wiring-domain mark): one to three parallel line
// controls drawn in the segment's line style and colour, and a small handle image kept at
// its middle. The line controls are light lines that the media segment's painter draws.
// A junction (cJunction) records which line segments meet at one point of the segment's
// chain.
#pragma once

#include "platform/controls/ControlArray.h"
#include "platform/controls/Image.h"
#include "platform/controls/LineDrawing.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace kvdesign {

class cMediaSegment;

// One line control of a line segment, which it owns.
class cLineCtl {
public:
    explicit cLineCtl(std::unique_ptr<controls::LightLine> line) : Line(std::move(line)) {}
    std::unique_ptr<controls::LightLine> Line;
    double Left() const;
    double Top() const;
    double Right() const;
    double Bottom() const;
    void ZOrder(int position);
};

// A line segment's line controls, which answer as the collection of cLineCtl by the line
// control's index that they are. The collection and its cLineCtl are made only when
// something asks for its elements: until then one line control is held as it is. A
// design holds tens of thousands of pieces, almost all of one line that only its segment
// and its media's painter read.
class cLineControls {
public:
    using Lines = vb::Collection<std::shared_ptr<cLineCtl>>;

    cLineControls() = default;
    cLineControls(const cLineControls &) = delete;
    cLineControls &operator=(const cLineControls &) = delete;

    qsizetype Count() const { return m_made ? m_made->Count() : qsizetype(bool(m_only)); }
    // The line control at a 0-based position, without making the collection; nullptr
    // beyond the last or where a cLineCtl was left without one.
    controls::LightLine *line(qsizetype position) const;

    // As the collection's own, which they make.
    const std::shared_ptr<cLineCtl> &Item(qsizetype position) const { return made().Item(position); }
    const std::shared_ptr<cLineCtl> &Item(const QString &key) const { return made().Item(key); }
    bool Contains(const QString &key) const { return made().Contains(key); }
    std::optional<std::shared_ptr<cLineCtl>> Find(const QString &key) const { return made().Find(key); }
    const QString &KeyAt(qsizetype position) const { return made().KeyAt(position); }
    QList<std::shared_ptr<cLineCtl>> values() const { return made().values(); }
    Lines::const_iterator begin() const { return made().begin(); }
    Lines::const_iterator end() const { return made().end(); }

private:
    friend class cLineSegment;
    const Lines &made() const;
    void add(std::unique_ptr<controls::LightLine> line);
    void removeLast();
    void clear();

    mutable std::unique_ptr<controls::LightLine> m_only; // the one line control while not made
    mutable std::unique_ptr<Lines> m_made;
};

class cLineSegment {
public:
    // A piece of media's chain, whose window makes its lines.
    explicit cLineSegment(cMediaSegment &media) : objMediaSeg(&media) {}
    ~cLineSegment() = default;
    cLineSegment(const cLineSegment &) = delete;
    cLineSegment &operator=(const cLineSegment &) = delete;

    // Its handle image, a record of the form's array until something asks for its control.
    controls::Element<controls::Image> Handle;
    cLineControls Lines; // by the line control's index
    QString ID;          // the index of its handle image
    cMediaSegment *objMediaSeg = nullptr;

    // The ends: item controls, or bend junctions that may still be records of the
    // junction array. An end that has been unloaded is forgotten and read as nothing; for
    // the second end that is logged once.
    // (Given as references, inline: a zoom reads the ends of every piece several times.)
    const controls::ControlRef &Terminus1() const { return m_terminus1; }
    const controls::ControlRef &Terminus2() {
        if (m_hasTerminus2 && !m_terminus2)
            forgetTerminus2();
        return m_terminus2;
    }
    void setTerminus1(const controls::ControlRef &end);
    void setTerminus2(const controls::ControlRef &end);
    // The end opposite end; nothing when end is neither.
    controls::ControlRef ctlOtherEnd(const controls::ControlRef &end);

    // The first line control's ends and box; 0 without a line control.
    double X1() const;
    double Y1() const;
    double X2() const;
    double Y2() const;
    double Left() const;
    double Top() const;
    double Right() const;
    double Bottom() const;
    controls::LightLine *firstLine() const;

    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    int LineStyle() const { return m_style; }
    // Adds or unloads line controls to the count the new code needs and restyles them;
    // an invalid code leaves none ("invalid line style" is logged).
    void setLineStyle(int code);
    vb::Long LineColor() const { return m_color; }
    void setLineColor(vb::Long color);

    // Lays every line control between the adjusted centres of its ends, parallel lines
    // side by side, and centres the handle on the middle.
    void Redraw();
    void ZOrder(int position);
    void CreateLineControls();
    // Unloads its line controls and its handle.
    void unloadControls();

private:
    void forgetTerminus2();
    controls::LightLine *NewLineControl();
    void styleLine(controls::LightLine &line) const;
    void repaintSheet() const;
    // Redraw's lines; the handle stays unless moveHandle.
    void layLines(bool moveHandle);

    controls::ControlRef m_terminus1, m_terminus2;
    bool m_hasTerminus2 = false; // a second end was set and not found gone yet
    bool m_linesMade = false;    // CreateLineControls ran
    int m_style = 0;
    vb::Long m_color = 0;
    bool m_visible = true;
};

// A point of a media segment's chain: "Start" and "End" at the item controls, one per
// bend at its junction image, which is a record of the junction array until something
// asks for its control (a highlight shows it, a drag moves it).
class cJunction {
public:
    std::shared_ptr<cLineSegment> Segment1; // ends here, coming from the first end
    std::shared_ptr<cLineSegment> Segment2; // leaves here towards the second end; none at "Start", "End"
    controls::ControlRef Control;
    QString ID;
    void Redraw();
};

} // namespace kvdesign
