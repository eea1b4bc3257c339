// HelperLayout.h - the one line of text in which a helper window describes its place
// (type, docking, pin, position, roll-up and its palette file or database filter), and
// the per-user settings where the lines of all helper windows wait for the next start.
#pragma once

#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace kvdesign {

// What a live helper window tells about itself when the layout is saved.
struct HelperWindowState {
    QString formName; // "frmDvcDatabase", "frmPalette", "frmMedPal" ...
    bool docked = false;
    bool moveable = true; // not pinned (for a docked window: before it was docked)
    QRectF place;         // twips: left and top before docking, the current size
    bool rolledUp = false;
    QString fileOrFilter; // a palette's file, a database window's WHERE text
};

// A layout string read back. Outside input: a damaged position is left out, so the
// window stays where its own load put it.
struct HelperLayout {
    QString type;
    bool docked = false;
    bool moveable = false;
    std::optional<QRectF> place; // twips
    bool rolledUp = false;
    QString file;   // frmPalette: what follows "File:" when more than one character does
    QString filter; // frmDvcDatabase: what follows "Filter:" likewise
};

QString helperLayoutString(const HelperWindowState &state);
HelperLayout parseHelperLayout(const QString &layout);

// A window's rectangle in pixels moved (and if need be shrunk) so that it lies on the
// screen whole.
QRect keepHelperOnScreen(const QRect &window, const QRect &screen);

// The settings: "Helpers" "Count" and "Helper <i>", and "Palettes" "Converted".
void saveHelperLayouts(const QStringList &layouts);
// The saved lines in order; a count that is no number reads as none, and no more than
// maxHelperLayouts are read, however many a damaged count claims.
QStringList readHelperLayouts();
constexpr int maxHelperLayouts = 256;
// No layout was ever saved for this user: the start opens the default windows instead.
bool isFirstHelperLayoutRun();

} // namespace kvdesign
