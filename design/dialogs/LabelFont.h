// LabelFont.h - the font dialog of the label and free text dialogs, how their font boxes
// name a font, and the pictures of their alignment buttons.
#pragma once

#include <QFont>
#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kvdesign {

// The name followed by " Bold" and " Italic" as set, as lblFont(0) shows it.
QString fontCaption(const QString &name, bool bold, bool italic);

// Asks for a font (text 2404 "Choose Font"), offering installed scalable fonts only,
// preset with preset; nothing when cancelled.
std::optional<QFont> chooseScalableFont(QWidget *owner, const QFont &preset);

// The picture of an alignment button: lines of text set left (0), right (1) or centred (2).
QIcon alignmentIcon(int alignment);

// How a dialog asks: chooseScalableFont unless a test answers instead.
using FontChooser = std::function<std::optional<QFont>(QWidget *owner, const QFont &preset)>;

} // namespace kvdesign
