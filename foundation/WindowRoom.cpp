// WindowRoom.cpp - the one rule for where a window may lie, over Qt's window geometry.
#include "foundation/WindowRoom.h"

#include "foundation/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <climits>
#include <cstdlib>

namespace kv {

namespace {

int inside(int position, int length, int start, int room) {
    return std::max(start, std::min(position, start + room - length));
}

QRect onArea(QRect frame, const QRect &area, Qt::Orientations directions = Qt::Horizontal | Qt::Vertical) {
    if (!area.isValid())
        return frame;
    if (directions & Qt::Horizontal)
        frame.moveLeft(inside(frame.left(), frame.width(), area.left(), area.width()));
    if (directions & Qt::Vertical)
        frame.moveTop(inside(frame.top(), frame.height(), area.top(), area.height()));
    return frame;
}

bool fits(const QRect &frame, const WindowRoom &room) {
    return (!room.available.isValid() || room.available.contains(frame)) && !frame.intersects(room.mainBand);
}

bool isDecorated(const QWidget &form) {
    return form.isWindow() && !(form.windowFlags() & Qt::FramelessWindowHint) &&
           form.windowType() != Qt::Popup && form.windowType() != Qt::ToolTip;
}

QMargins knownMargins(const QWidget &form) {
    const QRect frame = form.frameGeometry();
    const QRect client = form.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

} // namespace

QRect PlaceInRoom(const QRect &frame, const WindowRoom &room) {
    const QRect onScreen = onArea(frame, room.available);
    const QRect &band = room.mainBand;
    if (band.isEmpty() || !onScreen.intersects(band))
        return onScreen;
    QRect below = frame, above = frame, left = frame, right = frame;
    below.moveTop(band.bottom() + 1);
    above.moveBottom(band.top() - 1);
    left.moveRight(band.left() - 1);
    right.moveLeft(band.right() + 1);
    QRect best;
    int shortest = INT_MAX;
    for (const QRect &way : {below, above, left, right}) {
        const QRect candidate = onArea(way, room.available);
        const int distance = std::abs(candidate.x() - frame.x()) + std::abs(candidate.y() - frame.y());
        if (fits(candidate, room) && distance < shortest) {
            best = candidate;
            shortest = distance;
        }
    }
    // Too large for the room: the band stays clear and the window's own caption in
    // reach; the window runs past the bottom of the screen.
    return shortest < INT_MAX ? best : onArea(below, room.available, Qt::Horizontal);
}

QRect MainWindowBand(const QWidget &main) {
    const auto *window = qobject_cast<const QMainWindow *>(&main);
    if (!window || window->isMinimized() || !window->centralWidget())
        return {};
    // Before the first showing the menu bar and toolbars have no places yet.
    if (!window->isVisible() && window->layout())
        window->layout()->activate();
    QRect client = window->geometry();
    const QMargins frame = FrameMarginsOf(main);
    // Maximised before the window manager has made it so (a main window stored maximised,
    // at start): it will fill the screen's area.
    const QScreen *screen = main.screen();
    if (window->isMaximized() && screen && window->frameGeometry() != screen->availableGeometry())
        client = screen->availableGeometry().marginsRemoved(frame);
    const int top = client.top() - frame.top();
    const int bottom = client.top() + window->centralWidget()->y() - 1;
    if (bottom < top)
        return {};
    return QRect(QPoint(client.left() - frame.left(), top), QPoint(client.right() + frame.right(), bottom));
}

WindowRoom RoomOf(const QWidget &form) {
    WindowRoom room;
    const QScreen *screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (screen)
        room.available = screen->availableGeometry();
    const QWidget *main = FindMDIForm();
    if (main && main != &form)
        room.mainBand = MainWindowBand(*main);
    return room;
}

QMargins FrameMarginsOf(const QWidget &form) {
    if (!isDecorated(form))
        return {};
    const QMargins own = knownMargins(form);
    if (!own.isNull())
        return own;
    const QWidget *main = FindMDIForm();
    return main && main != &form ? knownMargins(*main) : QMargins();
}

QRect IntendedFrame(const QWidget &form) {
    const QRect frame = form.frameGeometry();
    QSize client = form.size();
    // A window nobody sized gets the size of its contents at its first showing.
    if (!form.isVisible() && !form.testAttribute(Qt::WA_Resized) && form.sizeHint().isValid())
        client = form.sizeHint().expandedTo(form.minimumSize()).boundedTo(form.maximumSize());
    // A window not framed yet stands with its frame's top left where it was moved to.
    if (frame.size() == form.size())
        return QRect(frame.topLeft(), client.grownBy(FrameMarginsOf(form)));
    return QRect(frame.topLeft(), frame.size() - form.size() + client);
}

namespace {

const QString shownInRoomName = QStringLiteral("kvKeepInRoomWhenShown");

// Waits for the window's next showing, moves it into its room then and goes.
class ShownInRoom : public QObject {
public:
    explicit ShownInRoom(QWidget &form) : QObject(&form) {
        setObjectName(shownInRoomName);
        form.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            setObjectName(QString());
            deleteLater();
            KeepInRoom(*static_cast<QWidget *>(watched));
        }
        return false;
    }
};

} // namespace

void KeepInRoomWhenShown(QWidget &form) {
    if (!form.findChild<QObject *>(shownInRoomName, Qt::FindDirectChildrenOnly))
        new ShownInRoom(form);
}

bool KeepInRoom(QWidget &form) {
    const QRect frame = IntendedFrame(form);
    const QRect placed = PlaceInRoom(frame, RoomOf(form));
    if (placed.topLeft() == frame.topLeft())
        return false;
    form.move(placed.topLeft());
    return true;
}

} // namespace kv
