// LabelSerial.h - the label serial string: one label's place, template and look in one
// text, "pos:content[Font; S=n BOLD ITALIC BORDER OPAQUE LEFT|RIGHT|CENTER D=n B=n F=n]",
// written from a label's fields and read back into what a label applies.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kvdesign::labelserial {

// Alignment codes of a label (the Label control's).
enum : vb::Integer { kLeft = 0, kRight = 1, kCenter = 2 };

// What one serial string says, as written.
struct LabelLook {
    vb::Integer position = -1;
    QString content;
    QString fontName;
    vb::Long fontSize = 0; // the size written: unzoomed size times the label's serial scale
    bool bold = false;
    bool italic = false;
    bool border = false;
    bool opaque = false;
    vb::Integer alignment = kCenter;
    vb::Integer displacement = 0;
    vb::Long backColor = 0;
    vb::Long foreColor = 0;
};

// The serial string of look. Characters of the content that would end the content, the
// attributes or the label ("[", "]", "~") are written as "(", ")" and "-".
QString write(const LabelLook &look);

// What a serial string read from a label list holds (outside input): how far it could
// be read and what was found up to there. A number that is absent, or outside the range
// of the field it sets (font sizes 1 to 2160, a 16-bit gap, 32-bit colours), is left
// unset; a number out of range adds a line to refused.
struct ReadLabel {
    enum Stage {
        Unchanged,    // the text "0": the label stays as it is
        MissingColon, // nothing was read
        MissingOpen,  // no "[": nothing was read
        MissingClose, // no "]": the content was read
        MissingFont,  // no ";" before "]": the content was read
        Complete,     // everything was read
    };
    Stage stage = Unchanged;
    // The number before the first ":" (0 when none), as far as it forms one; NaN when it
    // is too large to be read.
    double position = 0;
    QString content;
    QString attributes; // the text between "[" and "]"
    QString fontName;
    std::optional<double> fontSize;
    bool bold = false;
    bool italic = false;
    bool border = false;
    bool opaque = false;
    vb::Integer alignment = kCenter;
    std::optional<vb::Integer> displacement;
    std::optional<vb::Long> foreColor;
    std::optional<vb::Long> backColor;
    QStringList refused;
};

// Reads a serial string. Keywords and numbers are looked for, without regard to case,
// only behind the ";" that ends the font name, so a font whose name holds a keyword keeps
// its own attributes.
ReadLabel read(const QString &text);

// The text of a fault, as the label logs it.
QString faultText(ReadLabel::Stage stage, const QString &text, const QString &attributes);

} // namespace kvdesign::labelserial
