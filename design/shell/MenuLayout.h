// MenuLayout.h - the program's stored layout of menus and toolbars: every band with its
// tools in order (and the bands they open), and the bar's own collection of the tools
// that may stand on toolbars.
#pragma once

#include <QStringList>

class QWidget;

namespace bars {
class Bar;
}

namespace kvdesign {

// The tools of the bar-level collection, in the bar's order (78 of them).
const QStringList &barLevelToolNames();

// Builds every band of the stored layout on an empty bar, with the tools' group
// separators and the combo tool; no texts yet.
void buildStoredLayout(bars::Bar &bar);

// The usual keys of the file and edit commands (New, Open, Save, Print, Undo, Cut, Copy,
// Paste, Delete, Select All), each in the desktop's own binding.
void setStandardShortcuts(bars::Bar &bar, QWidget &designArea);

// The names of the bands of the stored layout, in layout order.
QStringList storedBandNames();

} // namespace kvdesign
