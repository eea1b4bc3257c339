// LineDrawing.h - lines drawn without a graphics item each: a LightLine holds what a Line
// control answers (ends, border look, visibility, tag, its index in a control array), and
// one LinePainter item draws a group of them. A sheet's media have tens of thousands of
// lines; as items each would cost a graphics object to make and keep, and the scene
// would walk every one of them at each repaint after a zoom.
#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/ControlArray.h"

#include <QColor>
#include <QLineF>
#include <QPointer>
#include <vector>

namespace controls {

class ControlArrayBase;
class Line;
class LightLine;
class LinePainter;

// Makes the tags of the lines a painter draws for their owner, which holds what they are
// made of: a sheet's tens of thousands of media lines then keep no text of their own.
class LineTags {
public:
    virtual QString lineTag(const LightLine &line) const = 0;

protected:
    ~LineTags() = default;
};

class LightLine {
public:
    // Lines of the lower layer are drawn under those of the upper one.
    enum Layer : quint8 { Under = 0, Over = 1 };

    // A hidden line drawn by painter (which may be nullptr: then it is drawn by none).
    explicit LightLine(LinePainter *painter, Layer layer = Over);
    // Leaves its painter and gives its index back to its array.
    ~LightLine();
    LightLine(const LightLine &) = delete;
    LightLine &operator=(const LightLine &) = delete;

    QString TypeName() const { return QStringLiteral("Line"); }
    // The index it holds in its control array (0 for none) and its key ("Line12").
    int Index() const { return m_index; }
    QString Key() const;
    ControlArrayBase *array() const { return m_array; }
    // Holds index in array until it is deleted; array has taken the index already (an
    // array's indexes run from 0 to 32767).
    void setArrayIndex(ControlArrayBase *array, int index);

    double X1() const { return m_line.x1(); }
    double Y1() const { return m_line.y1(); }
    double X2() const { return m_line.x2(); }
    double Y2() const { return m_line.y2(); }
    QLineF line() const { return m_line; }
    void setLine(const QLineF &line);
    // The rectangle between its ends.
    QRectF geometry() const { return QRectF(m_line.p1(), m_line.p2()).normalized(); }

    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);
    QColor BorderColor() const { return QColor::fromRgba(m_borderColor); }
    void setBorderColor(const QColor &color);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    QString Tag() const;
    void setTag(const QString &tag);
    // Answers the tag that its painter's LineTags make for it, until a tag is set.
    void takeTagFromPainter();
    // Takes the look of a Line control (its template in an array): style, width, colour
    // and tag.
    void copyLookFrom(const Line &line);

    LinePainter *painter() const { return m_painter; }
    // Stacks the painter that draws it, and so every line it draws, as Control::ZOrder.
    void ZOrder(int position);

private:
    friend class LinePainter;
    // A sheet holds tens of thousands of these: the painter forgets its lines when it
    // goes, the colour is kept as a QRgb, 8 bits a channel as lines are given it, a tag
    // of its own, which hardly any has, is kept beside the lines (m_ownTag), and the
    // index and the flags fill what is left of 72 bytes.
    LinePainter *m_painter;
    QPointer<ControlArrayBase> m_array;
    QLineF m_line;
    QRgb m_borderColor = qRgb(0, 0, 0);
    int m_borderStyle = 1;
    int m_borderWidth = 1;
    quint16 m_index = 0;
    Layer m_layer : 1;
    bool m_visible : 1 = false;
    bool m_tagFromPainter : 1 = false;
    bool m_ownTag : 1 = false;
};

// A line drawn from a plain record, without an object of its own, that holds its index in
// a control array as a light line does: a design opening with unchecked connections marks
// every media with highlight lines, which are drawn but hardly ever asked for as objects.
struct PlainLine {
    QLineF line;
    QRgb color = qRgb(0, 0, 0);
    int index = 0;
    qint16 width = 1;
    quint8 style = 1;
    bool visible = false;
};

// Draws its lines in their layers, each in the order it was given them, and its plain
// lines under all of them. It takes no mouse: a press where a line is drawn is the
// container's, as on a Line control of a media. It is a graphics item only, stacked
// among the controls of its container as one: a sheet has one for each of its thousands
// of media, and as an object each would cost as much again.
class LinePainter : public QGraphicsItem {
public:
    explicit LinePainter(Control *container = nullptr);
    ~LinePainter() override;
    LinePainter(const LinePainter &) = delete;
    LinePainter &operator=(const LinePainter &) = delete;

    QString TypeName() const { return QStringLiteral("LinePainter"); }
    int type() const override { return Control::LinePainterType; }
    // The control it is drawn in, its parent item (nullptr for none).
    Control *Container() const { return static_cast<Control *>(parentItem()); }
    // As Control::ZOrder: 0 brings it in front of the controls beside it, 1 behind them.
    void ZOrder(int position = 0);
    // The pointer that holds it, which is cleared when it goes (its container deletes it
    // too); nullptr for none.
    void setHolder(LinePainter **holder) { m_holder = holder; }
    // The lines it draws, lower layer first.
    const std::vector<LightLine *> &lines() const { return m_lines; }
    // The plain lines it draws, first to last, whose indexes in array it holds (until
    // they are replaced, taken or the painter goes). Setting them gives back the index of
    // every line it held that is not among the new ones; taking them hands their indexes
    // to the caller.
    const std::vector<PlainLine> &plainLines() const { return m_plain; }
    ControlArrayBase *plainArray() const { return m_plainArray; }
    void setPlainLines(std::vector<PlainLine> lines, ControlArrayBase *array);
    std::vector<PlainLine> takePlainLines();
    // What makes the tags of its lines that take theirs from it (nullptr: they answer none).
    void setLineTags(const LineTags *tags) { m_lineTags = tags; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    friend class LightLine;
    void add(LightLine *line);
    void remove(LightLine *line);
    // A shown line moved or changed its width: the bounds are worked out again when next
    // asked, and the scene is told once until then.
    void boundsChanging();

    LinePainter **m_holder = nullptr;
    std::vector<LightLine *> m_lines;
    std::vector<PlainLine> m_plain;
    QPointer<ControlArrayBase> m_plainArray;
    const LineTags *m_lineTags = nullptr;
    mutable QRectF m_bounds;
    mutable bool m_boundsKnown = false;
    mutable int m_boundsTwipsX = 0, m_boundsTwipsY = 0;
};

} // namespace controls
