// FormPosition.h - windows keep their place between runs: the position is stored under
// the window's name in the registry settings section "Screen Position".
#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kv {

// What a window is, as far as restoring its place goes.
struct FormTraits {
    bool isMainWindow = false; // the multiple-document main window: its size is always restored
    bool sizable = true;       // a sizable border: the stored size is restored unless KeepSize
    QRect current;             // its present frame, in twips
};

// The outcome of reading one stored position; all rectangles in twips.
struct FormRestorePlan {
    enum Kind { Unchanged, Maximise, Move, MoveAndResize } kind = Unchanged;
    QRect frame;     // Move / MoveAndResize: where the window goes
    int logCode = 0; // 1, 2 or 3: the "could not be restored" line, 0 when none
};

// Decides where a window goes from its stored value and the screen's available area
// (twips). The window is always placed whole inside that area: a window stored beyond
// an edge is pulled back in, and one larger than the area is shrunk (when sized) or
// aligned with its top left corner.
FormRestorePlan PlanFormRestore(const QString &stored, const FormTraits &traits, bool keepSize,
                                const QRect &available);

// The stored value for a window: "0" minimised, "-1" maximised, else "left,top,width,height".
QString FormPositionValue(const QWidget &form);

// Restores the window's place when it loads; true when it was moved (maximising counts
// as not placed, so the caller centres it first). Logs why a stored value was not used.
// Restored or not, the window opens in its room (WindowRoom.h): whole on the screen and
// clear of the main window's menus and toolbars.
bool RestoreFormPosition(QWidget &form, bool keepSize);
void SaveFormPosition(const QWidget &form);

// The older places of KVDESIGN.INI [Window Position], read by the DXF import server.
bool RestoreWindowFromIni(const QString &name, QWidget &form, bool positionOnly = false);
struct MainWindowPosition {
    int left = 0, top = 0, width = 0, height = 0;
    bool loadNavigator = false;
};
MainWindowPosition ReadMainWindowPosition();

// Twips of the screen area windows may use.
QRect AvailableScreenTwips(const QWidget *form = nullptr);

} // namespace kv
