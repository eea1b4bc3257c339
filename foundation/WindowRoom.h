// WindowRoom.h - where a top-level window may lie: whole on its screen's available area
// and clear of the main window's title bar, menu bar and toolbars, so that a window
// that opens or comes back at a stored place never hides the menus the user needs.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace kv {

// The room a window may take, in pixels.
struct WindowRoom {
    QRect available; // the screen's area for windows; none known: no bound
    QRect mainBand;  // the main window's title bar, menu bar and toolbars; empty: none
};

// The frame moved the shortest way into the room: whole on the available area and
// clear of the band. A window too large for any place beside the band goes below it,
// pulled back onto the screen.
QRect PlaceInRoom(const QRect &frame, const WindowRoom &room);

// The main window's band from the top of its frame down to its central area, whether
// or not it is on the screen yet (then by the layout it will have); empty while it is
// minimised or for a window that is no main window.
QRect MainWindowBand(const QWidget &main);
// The room of a top-level window: its screen, and the main window's band unless the
// window is the main window itself.
WindowRoom RoomOf(const QWidget &form);

// What the window manager adds round a window: known once the window is framed; before
// that, a decorated window is taken to get the main window's frame.
QMargins FrameMarginsOf(const QWidget &form);
// The window's frame as it will stand on the screen: a window not shown yet that was
// never sized gets the size its first showing gives it.
QRect IntendedFrame(const QWidget &form);

// Moves a top-level window into its room, as little as it must. True when it moved.
bool KeepInRoom(QWidget &form);
// The same, once more as the window is next shown: by then it has the size its layout
// gives it, and whatever else placed it (a dialog centring itself over its owner) has.
void KeepInRoomWhenShown(QWidget &form);

} // namespace kv
