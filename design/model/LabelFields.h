// LabelFields.h - the label fields by number: their display names and their values on
// each kind of owner, as the property-name catalogue (cPropertyName) offers them.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <span>

namespace kvf {
class FrameworkMedia;
}

namespace kvdesign {

class ItemActual;

namespace labelfields {

inline constexpr vb::Integer kNoField = 42;  // a number that names no field
inline constexpr vb::Integer kFreeText = 55; // free text: empty everywhere
inline constexpr vb::Integer kFirstMedia = 59;
inline constexpr vb::Integer kLastMedia = 67;
inline constexpr vb::Integer kSheetIdentifier = 58;

// The display name of a field from the string table (the built-in English name when the
// table lacks it); nothing for 42 and for numbers outside 0 to 67.
std::optional<QString> name(vb::Integer field);

// Values. Numbers a kind has no field for are logged and give Empty, except on a device,
// where they give text 2124 "ERROR!"; 42 on a device is error 5.
QVariant deviceValue(vb::Integer field, const ItemActual &surrogate); // devices and combined devices
QVariant collectionValue(vb::Integer field, const ItemActual &surrogate);
QVariant offpageValue(vb::Integer field, const ItemActual &surrogate);
QVariant mediaValue(vb::Integer field, const kvf::FrameworkMedia *media);

// The device fields in the order the dialogs list them.
std::span<const vb::Integer> deviceListOrder();

} // namespace labelfields
} // namespace kvdesign
