// PlainTextToolTip.h - a tooltip that shows a text as it is written.
#pragma once

#include <QString>

namespace controls {

// The tooltip that shows text exactly as written, its spaces and lines included, wrapped
// only where it is wider than the screen, as a plain tooltip shows it; "" for no tooltip.
// Qt reads any tooltip that merely looks like HTML as rich text, and rich text loads the
// pictures an <img> names: a tooltip that can hold a name, a file's or another program's
// words goes through here.
QString PlainTextToolTip(const QString &text);

} // namespace controls
