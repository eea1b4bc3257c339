// Conversions.h - the language runtime's number rules: Val's leading-number parse,
// CInt/CLng with round-half-to-even and overflow errors, the integer division
// operator, and Single arithmetic where a computation is done in Single.
#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace vb {

using Integer = std::int16_t; // the 16-bit Integer
using Long = std::int32_t;    // the 32-bit Long
using Single = float;

// The leading number of a text, as Val does it: blanks, tabs and line feeds are
// skipped anywhere, "&H" and "&O" prefixes give hexadecimal and octal, "E" or "D"
// starts an exponent, "." is the only decimal point; parsing stops at the first
// character that cannot continue the number. No number gives 0.
double Val(const QString &text);

// The value of a text that is a whole number alone, of at most 15 digits after an
// optional sign, as Val, CDbl and Qt's conversion all read it, found without their
// general parse: the numbers of stored designs are mostly such. Nothing for any other
// text, blanks included.
std::optional<double> WholeNumber(QStringView text);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// The runtime's conversions: round half to even, then range check (error 6 Overflow,
// also for NaN and infinities).
Integer CInt(double value);
Long CLng(double value);
Single CSng(double value); // error 6 when the value is beyond Single's range

// Conversions of a Variant: numbers and booleans (True is -1) as they are, texts that
// hold a whole number (blanks around it allowed, "." as decimal point) as that number,
// an empty Variant as 0; anything else is error 13 Type mismatch, Null is error 94.
double CDbl(const QVariant &value);
Integer CInt(const QVariant &value);
Long CLng(const QVariant &value);
bool CBool(const QVariant &value);
QString CStr(const QVariant &value);

// True when a text or Variant can be converted to a number (IsNumeric).
bool IsNumeric(const QVariant &value);
// True when the Variant is of a number kind or Boolean, by its type alone: a text that
// reads as a number is none, nor is a date.
bool HoldsNumber(const QVariant &value);

// The integer division operator "\": both operands rounded half to even to Long first;
// error 11 for a divisor of 0, error 6 when a result leaves the Long range.
Long IntDiv(double dividend, double divisor);
// The Mod operator on the same rounded operands; error 11 for 0.
Long Mod(double dividend, double divisor);

// Int (towards minus infinity) and Fix (towards zero).
double Int(double value);
double Fix(double value);

// Str: a number as text with a leading blank for non-negative numbers.
QString Str(double value);
// A number as the runtime turns it into text: up to 15 significant digits, no
// exponent for ordinary magnitudes, no trailing zeros ("2.5", "-3", "0.1").
QString NumberText(double value);

} // namespace vb
