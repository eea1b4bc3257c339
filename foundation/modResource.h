// modResource.h - texts by number: the program's string-table text with its
// numbered placeholders (%1 .. %n) filled from arguments and its lettered ones
// replaced: %U user name, %A application title, %C organisation, %V version,
// %E current error, %T time, %N line break (and %D today's date in the DXF server).
// Placeholders match without regard to case; any other "%" sequence stays as it is.
#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

namespace kv {

// The text with arguments and placeholders filled; "" when the table has no such
// number. The arguments come first (an argument "%A" becomes the title); when no "%"
// is left after them, the lettered placeholders are not looked at.
QString GetResString(int id, const QVariantList &args = {});

// The same filling for a text that does not come from the table, in another order:
// %U %A %C %V first, then the arguments, then %E (%D) %T %N.
QString ExpandPlaceholders(const QString &text, const QVariantList &args = {});

// A text with a known expected value (font names and sizes, default labels): a text
// that differs from Expected (without regard to case) logs a trace line; a missing
// or empty text gives Expected, or "Error" without one; a "%" in it is expanded.
QString LoadResText(int id, const std::optional<QString> &expected = std::nullopt);

// The parts of a three-part tool text "caption\ndescription\ntooltip".
QString ResFirstLine(int id);  // up to the first line feed; the whole text without one
QString ResSecondPart(int id); // between the first and second; the rest without a second
QString ResThirdPart(int id);  // behind the second; the second part without a second

// Replaces every Find (without regard to case) by Replacement. The search goes on
// behind the inserted text, so a replacement that holds Find itself is not searched
// again and the substitution always ends.
QString ResReplace(const QString &text, const QString &find, const QString &replacement);

} // namespace kv
