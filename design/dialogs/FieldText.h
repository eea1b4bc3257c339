// FieldText.h - how the framework's editors read a typed value: the kinds of field they
// show, the check each kind passes before anything is written, and the texts they show
// for stored numbers and dates. A refused value gets a message naming its field.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kvdesign {

enum class FieldKind {
    Text,        // any text up to the field's length (0: no limit)
    Number,      // a number; empty is 0
    NonNegative, // a number not below 0 (lengths, speeds, prices); empty is 0
    Whole,       // a whole number from 0 to the largest 32-bit value; empty is 0
    Date,        // a day; empty clears the date
    YesNo,       // a check box
};

struct FieldCheck {
    QVariant value; // what to write: QString, double, qint32, QDateTime, or invalid for a cleared date
    QString error;  // the message for the user, empty when the text is accepted
    bool ok() const { return error.isEmpty(); }
};

// Checks a typed text for a field of kind (caption: the field's name in the message).
FieldCheck checkField(FieldKind kind, const QString &caption, const QString &text, int maxLength = 0);

// The texts an editor shows for a stored number and a stored day.
QString numberText(double value);
QString dateText(const QDateTime &when);

// A caption from the string table without its accelerator "&".
QString captionText(int id);

} // namespace kvdesign
