// Control.cpp - the common members of the lightweight controls.
#include "platform/controls/Control.h"

#include "platform/controls/ControlArray.h"
#include "platform/controls/PaintingHold.h"
#include "platform/controls/PlainTextToolTip.h"
#include "platform/controls/StackingBatch.h"
#include "platform/vb/IndexTexts.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPointer>
#include <cmath>
#include <utility>

namespace controls {

int buttonsOf(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? vbLeftButton : 0) | (buttons & Qt::RightButton ? vbRightButton : 0) |
           (buttons & Qt::MiddleButton ? vbMiddleButton : 0);
}

int shiftOf(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? vbShiftMask : 0) |
           (modifiers & Qt::ControlModifier ? vbCtrlMask : 0) | (modifiers & Qt::AltModifier ? vbAltMask : 0);
}

double Control::checkedTwips(double twips) {
    if (!std::isfinite(twips))
        vb::raise(vb::Err::Overflow);
    return twips;
}

Control::Control(Control *container) : QGraphicsObject(container) {
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
    setAcceptHoverEvents(true);
}

Control::~Control() {
    if (m_array)
        m_array->forget(this);
}

QString Control::Key() const {
    // Items and labels keep the keys of their controls, and a sheet's windows number their
    // controls from the same indexes: a key is made once for each kind and index.
    return vb::indexedName(TypeName(), m_index);
}

void Control::setLeft(double left) {
    Move(left);
}

void Control::setTop(double top) {
    Move(Left(), top);
}

void Control::setWidth(double width) {
    Move(Left(), Top(), width);
}

void Control::setHeight(double height) {
    Move(Left(), Top(), Width(), height);
}

void Control::Move(double left, std::optional<double> top, std::optional<double> width,
                   std::optional<double> height) {
    const QRectF now = geometry();
    setGeometry(QRectF(checkedTwips(left), checkedTwips(top.value_or(now.top())),
                       checkedTwips(width.value_or(now.width())),
                       checkedTwips(height.value_or(now.height()))));
}

QRectF Control::geometry() const {
    return QRectF(pos(), m_size);
}

void Control::setGeometry(const QRectF &rect) {
    // A negative size is kept as zero, as a form's control keeps it.
    const QSizeF size(std::max(0.0, rect.width()), std::max(0.0, rect.height()));
    if (size != m_size) {
        prepareGeometryChange();
        m_size = size;
    }
    setPos(rect.topLeft());
}

QRectF Control::boundingRect() const {
    return QRectF(QPointF(0, 0), m_size);
}

Control *Control::Container() const {
    return dynamic_cast<Control *>(parentItem());
}

void Control::setContainer(Control *container) {
    setParentItem(container);
}

void Control::ZOrder(int position) {
    Control *container = Container();
    if (container && StackingBatch::keep(*this, *container, position))
        return;
    stackItem(*this, container, position);
}

void Control::stackItem(QGraphicsItem &item, Control *container, int position) {
    if (!container)
        StackingBatch::carryOutAll(); // the stacking of every control is read below
    qreal front = 0, back = 0;
    if (container) {
        front = container->m_frontZ;
        back = container->m_backZ;
    } else if (item.scene()) {
        for (const QGraphicsItem *other : item.scene()->items())
            if (!other->parentItem() && other != &item) {
                front = std::max(front, other->zValue());
                back = std::min(back, other->zValue());
            }
    }
    const qreal z = position == 1 ? back - 1 : front + 1;
    item.setZValue(z);
    if (container)
        (position == 1 ? container->m_backZ : container->m_frontZ) = z;
}

void Control::copyPropertiesFrom(const Control &other) {
    setGeometry(other.geometry());
    m_tag = other.m_tag;
    // Setting even an empty tip gives the item a list of extras to keep it in.
    if (other.m_toolTipText != m_toolTipText)
        setToolTipText(other.m_toolTipText);
}

void Control::setToolTipText(const QString &text) {
    m_toolTipText = text;
    setToolTip(PlainTextToolTip(text));
}

// An event reaches the control's array first, with the control's index, then the
// control's own receivers; a receiver may unload the control, and then the rest is
// not told.
template <class ToArray, class ToSelf> void Control::tell(ToArray toArray, ToSelf toSelf) {
    const QPointer<Control> alive(this);
    if (m_array)
        toArray(*m_array, m_index);
    if (alive)
        toSelf();
}

void Control::mousePressEvent(QGraphicsSceneMouseEvent *event) {
    if (m_holdingMouse && scene()) {
        // The release of the held drag was lost: the hold ends, and this press goes
        // where it points, as if nothing held the mouse.
        const QPointer<Control> alive(this);
        ungrabMouse();
        if (alive && scene())
            QCoreApplication::sendEvent(scene(), event);
        return;
    }
    event->accept(); // the control takes the mouse until the button is released
    const int button = buttonsOf(event->button()), shift = shiftOf(event->modifiers());
    const float x = float(event->pos().x()), y = float(event->pos().y());
    tell([&](ControlArrayBase &a, int i) { emit a.MouseDown(i, button, shift, x, y); },
         [&] { emit MouseDown(button, shift, x, y); });
}

void Control::mouseMoveEvent(QGraphicsSceneMouseEvent *event) {
    if (m_holdingMouse && event->buttons() == Qt::NoButton) {
        // The button came up where the view never saw it (a modal box had the mouse):
        // the held drag is over without its release.
        ungrabMouse();
        return;
    }
    if (m_holdingMouse) {
        if (m_mouseFor)
            m_mouseFor->tellMouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()),
                                      m_mouseFor->mapFromItem(this, event->pos()));
        return;
    }
    tellMouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()), event->pos());
}

void Control::mouseReleaseEvent(QGraphicsSceneMouseEvent *event) {
    if (m_holdingMouse) {
        // Held for a hidden control: the release is its own, without a click.
        m_holdingMouse = false;
        const QPointer<Control> hidden = std::exchange(m_mouseFor, nullptr);
        ungrabMouse();
        if (hidden) {
            const int button = buttonsOf(event->button()), shift = shiftOf(event->modifiers());
            const QPointF pos = hidden->mapFromItem(this, event->pos());
            const float x = float(pos.x()), y = float(pos.y());
            hidden->tell([&](ControlArrayBase &a, int i) { emit a.MouseUp(i, button, shift, x, y); },
                         [&] { emit hidden->MouseUp(button, shift, x, y); });
        }
        return;
    }
    // A release may unload the control (an item dropped into another window leaves this
    // one): no click follows then.
    const QPointer<Control> alive(this);
    const int button = buttonsOf(event->button()), shift = shiftOf(event->modifiers());
    const float x = float(event->pos().x()), y = float(event->pos().y());
    tell([&](ControlArrayBase &a, int i) { emit a.MouseUp(i, button, shift, x, y); },
         [&] { emit MouseUp(button, shift, x, y); });
    if (alive && event->button() == Qt::LeftButton && boundingRect().contains(event->pos()))
        tell([](ControlArrayBase &a, int i) { emit a.Click(i); }, [this] { emit Click(); });
}

void Control::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) {
    event->accept();
    tell([](ControlArrayBase &a, int i) { emit a.DblClick(i); }, [this] { emit DblClick(); });
}

QVariant Control::itemChange(GraphicsItemChange change, const QVariant &value) {
    // Hiding the control that holds the mouse would drop the drag it is in: its container
    // takes the mouse and hands the rest of the drag on to it.
    if (change == ItemVisibleChange) {
        // Qt asks with a quint32 and reads the answer as a bool. Read as what it is and
        // answered with a bool, a show or hide needs no type conversion: a restyle of
        // many media shows and hides tens of thousands of lines.
        const bool visible =
            value.metaType() == QMetaType::fromType<quint32>() ? value.value<quint32>() != 0 : value.toBool();
        if (!visible)
            m_hidingWithMouse = scene() && scene()->mouseGrabberItem() == this;
        else if (!isVisible() && scene())
            PaintingHold::showing(*this);
        return visible;
    }
    if (change == ItemVisibleHasChanged && m_hidingWithMouse) {
        m_hidingWithMouse = false;
        Control *holder = Container();
        while (holder && !holder->isVisible())
            holder = holder->Container();
        if (holder && holder->scene() == scene() && scene()->mouseGrabberItem() == nullptr) {
            holder->m_holdingMouse = true;
            holder->m_mouseFor = this;
            holder->grabMouse();
        }
    }
    return QGraphicsObject::itemChange(change, value);
}

bool Control::sceneEvent(QEvent *event) {
    // Qt hands a window's activation from the scene to every item below it, one by one,
    // for panels and widgets that look different when inactive. A control looks the same
    // either way and holds neither, so the activation ends at the first control: a sheet
    // of thousands of controls is activated at the cost of one. The scene itself still
    // counts it, which is what gives a control the keyboard focus.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        return true;
    // Whoever takes the mouse from the holder ends the drag it held; the hidden control
    // hears that its drag was lost (after its own release, it is no longer held for).
    if (event->type() == QEvent::UngrabMouse) {
        const QPointer<Control> lost = m_holdingMouse ? m_mouseFor : nullptr;
        endHold();
        if (lost)
            lost->tell([](ControlArrayBase &a, int i) { emit a.DragLost(i); },
                       [&] { emit lost->DragLost(); });
    }
    return QGraphicsObject::sceneEvent(event);
}

void Control::endHold() {
    m_holdingMouse = false;
    m_mouseFor = nullptr;
}

void Control::takeMouse() {
    if (!scene() || !isVisible())
        return;
    // The control's own handlers follow the drag now, not a hidden control's.
    endHold();
    if (scene()->mouseGrabberItem() != this)
        grabMouse();
}

void Control::hoverMoveEvent(QGraphicsSceneHoverEvent *event) {
    tellMouseMove(0, shiftOf(event->modifiers()), event->pos());
}

void Control::tellMouseMove(int button, int shift, QPointF pos) {
    const float x = float(pos.x()), y = float(pos.y());
    tell([&](ControlArrayBase &a, int i) { emit a.MouseMove(i, button, shift, x, y); },
         [&] { emit MouseMove(button, shift, x, y); });
}

} // namespace controls
