// ScreenFields.h - the screen layer that items keep on their framework objects as named
// text properties: the unzoomed place and size ("ScreenLeft" ...), the window that shows
// the object ("CollectionKey"), the label list ("LabelString"), the picture index.
//
// A field is written only when its stored value differs from the new one, so that saving
// an unchanged item changes nothing. Numbers are stored in the shortest text that reads
// back as the same Single, and are read back with the language's checks: an empty field
// is 0, a text that is no number is error 13, one beyond the type's range error 6.
#pragma once

#include "platform/vb/Conversions.h"

#include <QRectF>
#include <QString>

namespace kvf {
class FrameworkRecord;
}

namespace kvdesign::screenfields {

inline constexpr const char *kLeft = "ScreenLeft";
inline constexpr const char *kTop = "ScreenTop";
inline constexpr const char *kWidth = "ScreenWidth";
inline constexpr const char *kHeight = "ScreenHeight";
inline constexpr const char *kCollectionKey = "CollectionKey";
inline constexpr const char *kLabelString = "LabelString";
inline constexpr const char *kDisplayIcon = "DisplayIcon";

// The text a Single is stored as.
QString singleText(vb::Single value);
// The same text written from first on, where last - first holds at least 16 characters:
// its end.
char *singleChars(char *first, char *last, vb::Single value);

// Writes name = value when the stored text differs (exactly); true when it wrote.
bool writeText(kvf::FrameworkRecord &record, const char *name, const QString &value);
// Writes name = value when the stored number differs; true when it wrote.
bool writeSingle(kvf::FrameworkRecord &record, const char *name, vb::Single value);

vb::Single readSingle(const kvf::FrameworkRecord &record, const char *name);
vb::Long readLong(const kvf::FrameworkRecord &record, const char *name);

// Writes "ScreenLeft" .. "ScreenHeight" as the control's geometry divided by divisor
// (each in Single arithmetic) and "CollectionKey" as windowId, each only when it
// differs. Every write is tried; the first error is raised after all were tried.
void writeGeometry(kvf::FrameworkRecord &record, const QRectF &controlGeometry, vb::Single divisor,
                   const QString &windowId);

} // namespace kvdesign::screenfields
