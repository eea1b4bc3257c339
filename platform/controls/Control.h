// Control.h - what every lightweight control of a form offers: its place and size in
// twips within its container, visibility, tag, index within its control array, key,
// stacking order and tool tip, and its mouse events in twips relative to itself.
//
// Controls are items of a QGraphicsScene whose unit is the twip at the window's zoom
// (TwipsView shows it in pixels). Qt's own selection and item moving stay off: the
// forms' code decides what a press means.
#pragma once

#include <QGraphicsObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace controls {

class ControlArrayBase;

// Mouse buttons and shift keys, as the forms' event procedures receive them.
enum MouseButtons : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftKeys : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
int buttonsOf(Qt::MouseButtons buttons);
int shiftOf(Qt::KeyboardModifiers modifiers);

class Control : public QGraphicsObject {
    Q_OBJECT
public:
    // The item types of the control kinds (QGraphicsItem::type()).
    enum ControlType : int {
        ImageType = UserType + 1,
        LabelType,
        ShapeType,
        LineType,
        PictureBoxType,
        LinePainterType,
    };

    ~Control() override;

    // "Image", "Label", "Shape", "Line" or "PictureBox".
    virtual QString TypeName() const = 0;
    // The element's index in its control array; 0 for a control that is in none.
    int Index() const { return m_index; }
    // The control's key: its type name followed by its index ("Image12"). Items keep it
    // as their ID and the framework objects as their back reference.
    QString Key() const;
    ControlArrayBase *array() const { return m_array; }

    // Place and size in twips, within the container.
    double Left() const { return geometry().left(); }
    double Top() const { return geometry().top(); }
    double Width() const { return geometry().width(); }
    double Height() const { return geometry().height(); }
    void setLeft(double left);
    void setTop(double top);
    void setWidth(double width);
    void setHeight(double height);
    // One change of place and, when given, size.
    void Move(double left, std::optional<double> top = {}, std::optional<double> width = {},
              std::optional<double> height = {});
    virtual QRectF geometry() const;
    virtual void setGeometry(const QRectF &rect);

    bool Visible() const { return isVisible(); } // set with QGraphicsItem::setVisible
    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // The tip as written; the item's toolTip() shows it so (PlainTextToolTip.h).
    QString ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString &text);
    // The control that contains this one (a picture box), or nullptr.
    Control *Container() const;
    void setContainer(Control *container);
    // 0 brings the control in front of its siblings, 1 sends it behind them.
    void ZOrder(int position = 0);
    // Stacks item, a child of container (nullptr: none), as ZOrder stacks a control: the
    // items drawn without a control of their own are stacked among the controls.
    static void stackItem(QGraphicsItem &item, Control *container, int position);
    // Takes the mouse for the control's own events until ungrabMouse(); the control may
    // already hold it for a hidden child, whose drag it then follows itself.
    void takeMouse();

    QRectF boundingRect() const override;

    // Takes over the properties of other of the same kind (a control array's Load).
    virtual void copyPropertiesFrom(const Control &other);

signals:
    // X and Y are twips relative to the control's top-left corner. A control of an array
    // tells its array first (ControlArrayBase's signals, with its index).
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void Click();
    void DblClick();
    // The drag begun by a press on the control, hidden since, ended without its release:
    // something else took the mouse, or the button came up where the view never saw it.
    // What the drag was doing is to be undone, not finished.
    void DragLost();

protected:
    explicit Control(Control *container = nullptr);
    QSizeF size() const { return m_size; }
    // Positions and sizes are numbers a form can draw: NaN and infinities are refused
    // with the language's Overflow (error 6).
    static double checkedTwips(double twips);

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    bool sceneEvent(QEvent *event) override;

private:
    friend class ControlArrayBase;
    template <class ToArray, class ToSelf> void tell(ToArray toArray, ToSelf toSelf);
    void tellMouseMove(int button, int shift, QPointF pos);
    void endHold();

    QSizeF m_size;
    QString m_tag;
    QString m_toolTipText;
    int m_index = 0;
    ControlArrayBase *m_array = nullptr;
    // A control hidden while its button is down still gets the mouse until the release,
    // through its container, which holds the mouse for it meanwhile.
    bool m_hidingWithMouse = false;
    bool m_holdingMouse = false;
    QPointer<Control> m_mouseFor;
    // As a container: the stacking values last given to a child brought to the front
    // and to one sent to the back.
    qreal m_frontZ = 0;
    qreal m_backZ = 0;
};

} // namespace controls
