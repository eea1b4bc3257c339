// Tests of the label serial string on its own: what is written for each look, what is
// read from well-formed and broken texts, the numbers refused, and that every string
// written reads back the same.
#include "design/model/LabelSerial.h"

#include <gtest/gtest.h>

namespace kvdesigntest {

using namespace kvdesign::labelserial;

// Exercises the text form of a label's look, "position:content[font; attributes]", through write,
// read and faultText. The look built here is the baseline that the writing cases alter one piece
// at a time. The reading cases check which stage a text reaches, what was gathered up to there,
// and which numbers were refused. A last test sends generated looks through write, read and write
// again and compares the two texts.
LabelLook arialLook() {
    LabelLook look;
    look.position = 6;
    look.content = QStringLiteral("<0>");
    look.fontName = QStringLiteral("Arial");
    look.fontSize = 8;
    look.bold = true;
    look.alignment = kCenter;
    look.displacement = 0;
    look.backColor = 16777215;
    look.foreColor = 0;
    return look;
}

// Flags come in a fixed order, and the alignment is written even when no flag is set. Square
// brackets and tildes in the content become round brackets and hyphens, which keeps the content
// apart from the bracketed attributes.
TEST(LabelSerialString, WritesEachPieceInItsPlace) {
    struct Case {
        const char *name;
        std::function<void(LabelLook &)> change;
        const char *written;
    } cases[] = {
        {"the example", [](LabelLook &) {}, "6:<0>[Arial; S=8 BOLD CENTER D=0 B=16777215 F=0]"},
        {"every flag in order",
         [](LabelLook &l) {
             // Bold is still set from the baseline, so all four flags appear together.
             l.italic = l.border = l.opaque = true;
             l.alignment = kLeft;
         },
         "6:<0>[Arial; S=8 BOLD ITALIC BORDER OPAQUE LEFT D=0 B=16777215 F=0]"},
        {"right, no flags",
         [](LabelLook &l) {
             l.bold = false;
             l.alignment = kRight;
             l.position = -1;
             l.displacement = 3;
             l.foreColor = 255;
         },
         "-1:<0>[Arial; S=8 RIGHT D=3 B=16777215 F=255]"},
        {"a colon and a line break in the content",
         [](LabelLook &l) { l.content = QStringLiteral("Port: <1>%N<4>"); },
         "6:Port: <1>%N<4>[Arial; S=8 BOLD CENTER D=0 B=16777215 F=0]"},
        {"brackets and tildes of the content are replaced",
         [](LabelLook &l) { l.content = QStringLiteral("[rack ~3]<0>"); },
         "6:(rack -3)<0>[Arial; S=8 BOLD CENTER D=0 B=16777215 F=0]"},
        {"negative colours", [](LabelLook &l) { l.backColor = -2147483633; },
         "6:<0>[Arial; S=8 BOLD CENTER D=0 B=-2147483633 F=0]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh baseline, so no change leaks into the next one.
        LabelLook look = arialLook();
        c.change(look);
        EXPECT_EQ(write(look), QLatin1String(c.written));
    }
}

// The first colon ends the position and later ones belong to the content: "3:a:b[" gives position
// 3 and content "a:b". Keywords and number prefixes are accepted in lower case too.
TEST(LabelSerialString, ReadsWhatWasWrittenAndFindsKeywordsWithoutRegardToCase) {
    const ReadLabel r = read(QStringLiteral("6:<0>[Arial; S=8 BOLD CENTER D=0 B=16777215 F=0]"));
    EXPECT_EQ(r.stage, ReadLabel::Complete);
    EXPECT_EQ(r.position, 6);
    EXPECT_EQ(r.content, QStringLiteral("<0>"));
    EXPECT_EQ(r.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(r.fontSize, 8.0);
    EXPECT_TRUE(r.bold);
    EXPECT_FALSE(r.italic || r.border || r.opaque);
    EXPECT_EQ(r.alignment, kCenter);
    EXPECT_EQ(r.displacement, 0);
    EXPECT_EQ(r.backColor, 16777215);
    EXPECT_EQ(r.foreColor, 0);
    EXPECT_TRUE(r.refused.isEmpty());

    const ReadLabel lower =
        read(QStringLiteral("3:a:b[Courier New; s=10 italic border opaque right d=2 b=5 f=7]"));
    EXPECT_EQ(lower.stage, ReadLabel::Complete);
    EXPECT_EQ(lower.content, QStringLiteral("a:b"));
    EXPECT_EQ(lower.fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(lower.fontSize, 10.0);
    // Bold is the one flag left out of this text, so it has to read as false.
    EXPECT_TRUE(lower.italic && lower.border && lower.opaque && !lower.bold);
    EXPECT_EQ(lower.alignment, kRight);
    EXPECT_EQ(lower.displacement, 2);
    EXPECT_EQ(lower.backColor, 5);
    EXPECT_EQ(lower.foreColor, 7);
}

// Everything up to the semicolon is the font name, and only what follows counts as attributes.
// "Arial Bold; S=9 CENTER" is therefore not bold.
TEST(LabelSerialString, AFontNameHoldingKeywordsKeepsItsOwnAttributes) {
    struct Case {
        const char *text;
        bool bold, italic, border;
        vb::Integer alignment;
        // Empty where the only S= stands inside the font name, as in "Border Opaque S=12;".
        std::optional<double> size;
    } cases[] = {
        {"0:x[Arial Bold; S=9 CENTER D=0 B=0 F=0]", false, false, false, kCenter, 9},
        {"0:x[Gill Sans Italic Left; S=9 RIGHT D=0 B=0 F=0]", false, false, false, kRight, 9},
        {"0:x[Border Opaque S=12; CENTER D=0 B=0 F=0]", false, false, false, kCenter, std::nullopt},
        {"0:x[Arial Bold; S=9 BOLD ITALIC BORDER LEFT D=0 B=0 F=0]", true, true, true, kLeft, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ReadLabel r = read(QLatin1String(c.text));
        ASSERT_EQ(r.stage, ReadLabel::Complete);
        EXPECT_EQ(r.bold, c.bold);
        EXPECT_EQ(r.italic, c.italic);
        EXPECT_EQ(r.border, c.border);
        EXPECT_EQ(r.alignment, c.alignment);
        EXPECT_EQ(r.fontSize, c.size);
    }
}

// The parts are looked for from left to right and reading stops at the first one missing, so the
// stage tells how much can be used. The single text "0" is a case of its own: it has no colon, yet
// it counts as unchanged and gives no fault.
TEST(LabelSerialString, BrokenTextsStopWhereTheyBreak) {
    struct Case {
        const char *text;
        ReadLabel::Stage stage;
        const char *content;
        const char *fault;
    } cases[] = {
        {"0", ReadLabel::Unchanged, "", ""},
        {"", ReadLabel::MissingColon, "", "incorrectly formatted serial string -- missing colon: "},
        {"<0>[Arial; S=8]", ReadLabel::MissingColon, "",
         "incorrectly formatted serial string -- missing colon: <0>[Arial; S=8]"},
        {"2:<0>Arial; S=8]", ReadLabel::MissingOpen, "",
         "incorrectly formatted serial string -- missing open bracket: 2:<0>Arial; S=8]"},
        {"2:<0>[Arial; S=8", ReadLabel::MissingClose, "<0>",
         "incorrectly formatted serial string -- missing close bracket: 2:<0>[Arial; S=8"},
        {"2:<0>[Arial S=8 BOLD]", ReadLabel::MissingFont, "<0>",
         "incorrectly formatted serial string -- cannot find font name: Arial S=8 BOLD"},
        {"2:<0>]x[Arial; S=8]", ReadLabel::Complete, "<0>]x", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QLatin1String(c.text);
        const ReadLabel r = read(text);
        EXPECT_EQ(r.stage, c.stage);
        // The content is known once the open bracket is found, so it is kept for a missing close
        // bracket or font but empty for a missing open one. A close bracket ahead of the open one
        // is plain content.
        EXPECT_EQ(r.content, QLatin1String(c.content));
        // A missing font is reported with the attribute text alone, the other faults with the
        // whole string.
        EXPECT_EQ(faultText(r.stage, text, r.attributes), QLatin1String(c.fault));
    }
}

TEST(LabelSerialString, ATextReadAgainReadsAsItDidFirst) {
    // The labels of a design mostly share their text; it is read once for each label.
    struct Case {
        // The order of the cases matters: one text comes twice in a row and again after others,
        // and the last differs from an earlier one only by its close bracket. Anything carried
        // over from a previous read would show up here.
        const char *text;
        ReadLabel::Stage stage;
        const char *content;
        double fontSize;
        bool bold;
    } cases[] = {
        {"2:<0>%N<1>[Arial; S=8 CENTER D=0 B=16777215 F=0]", ReadLabel::Complete, "<0>%N<1>", 8, false},
        {"2:<0>%N<1>[Arial; S=8 CENTER D=0 B=16777215 F=0]", ReadLabel::Complete, "<0>%N<1>", 8, false},
        {"", ReadLabel::MissingColon, "", 0, false},
        {"3:x[Courier; S=10 BOLD D=2]", ReadLabel::Complete, "x", 10, true},
        {"2:<0>%N<1>[Arial; S=8 CENTER D=0 B=16777215 F=0]", ReadLabel::Complete, "<0>%N<1>", 8, false},
        {"", ReadLabel::MissingColon, "", 0, false},
        {"3:x[Courier; S=10 BOLD D=2", ReadLabel::MissingClose, "x", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const ReadLabel r = read(QLatin1String(c.text));
        EXPECT_EQ(r.stage, c.stage);
        EXPECT_EQ(r.content, QLatin1String(c.content));
        // An unset size is compared as 0, which no accepted size can be, since S=0 is refused.
        EXPECT_EQ(r.fontSize.value_or(0), c.fontSize);
        EXPECT_EQ(r.bold, c.bold);
    }
}

// The position is a double, so "2.5" keeps its fraction. Text without a number and an empty
// position both read as 0.
TEST(LabelSerialString, PositionsAreReadAsFarAsTheyFormANumber) {
    struct Case {
        const char *text;
        double position;
    } cases[] = {{"6:x[A; S=8]", 6}, {"-1:x[A; S=8]", -1}, {"abc:x[A; S=8]", 0},  {":x[A; S=8]", 0},
                 {"9:x[A; S=8]", 9}, {"-2:x[A; S=8]", -2}, {"2.5:x[A; S=8]", 2.5}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read(QLatin1String(c.text)).position, c.position);
    }
    // A number too large for a double reads as NaN, which equals nothing, not even itself, and so
    // cannot stand in the table above.
    EXPECT_TRUE(std::isnan(read(QStringLiteral("1e999:x[A; S=8]")).position));
}

// Refused and absent numbers both leave the field unset; only the list of refusals tells them
// apart. The text still reads as complete, and one bad number does not stop the others from being
// read.
TEST(LabelSerialString, NumbersOutsideTheirFieldsAreRefusedAndAbsentOnesStayUnset) {
    struct Case {
        const char *attributes;
        std::optional<double> size;
        // The gap is a 16-bit integer: -32768 is its lowest value and is taken, 40000 is above
        // 32767 and refused.
        std::optional<vb::Integer> gap;
        // Colours are 32-bit: 2147483647 and -2147483648 are taken, -2147483649 is one too low and
        // 4294967296 far too high. Hexadecimal in the &H form is read as well, so &HFF gives 255.
        std::optional<vb::Long> back, fore;
        int refused;
    } cases[] = {
        {"A; S=8 D=2 B=3 F=4", 8, 2, 3, 4, 0},
        {"A; CENTER", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0},
        {"A; S=0", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1},
        {"A; S=-4", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1},
        {"A; S=99999", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1},
        {"A; S=1e999", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1},
        {"A; S=8.25", 8.25, std::nullopt, std::nullopt, std::nullopt, 0},
        {"A; D=40000 B=4294967296 F=-2147483649", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3},
        {"A; D=-32768 B=2147483647 F=-2147483648", std::nullopt, -32768, 2147483647, -2147483647 - 1, 0},
        {"A; B=&HFF", std::nullopt, std::nullopt, 255, std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attributes);
        const ReadLabel r = read(QStringLiteral("1:x[") + QLatin1String(c.attributes) + u']');
        ASSERT_EQ(r.stage, ReadLabel::Complete);
        // Comparing the optionals themselves keeps an unset field distinct from one that holds
        // zero.
        EXPECT_EQ(r.fontSize, c.size);
        EXPECT_EQ(r.displacement, c.gap);
        EXPECT_EQ(r.backColor, c.back);
        EXPECT_EQ(r.foreColor, c.fore);
        EXPECT_EQ(r.refused.size(), c.refused);
    }
}

// Four contents, four fonts and three alignments make 48 looks. The contents and fonts include
// keywords, brackets and number prefixes that could be mistaken for attributes.
TEST(LabelSerialString, EveryStringWrittenReadsBackTheSame) {
    const QString contents[] = {QStringLiteral("<0>"), QStringLiteral("Rack [3] ~ row 2: <1>%N<4>"),
                                QStringLiteral(""), QStringLiteral("Bold Italic Left S=9 D=1")};
    const QString fonts[] = {QStringLiteral("Arial"), QStringLiteral("Arial Bold Italic"),
                             QStringLiteral("Noto Sans CJK JP"), QStringLiteral("ＭＳ Ｐゴシック")};
    int n = 0;
    for (const QString &content : contents)
        for (const QString &font : fonts)
            for (vb::Integer alignment : {kLeft, kRight, kCenter}) {
                LabelLook look;
                // Runs from -1 to 8, so the negative position is covered as well.
                look.position = vb::Integer(n % 10 - 1);
                look.content = content;
                look.fontName = font;
                look.fontSize = 6 + n % 30;
                // The flags repeat every 2, 3, 5 and 7 rounds, so they fall into changing
                // combinations rather than switching together.
                look.bold = n % 2;
                look.italic = n % 3 == 0;
                look.border = n % 5 == 0;
                look.opaque = n % 7 == 0;
                look.alignment = alignment;
                look.displacement = vb::Integer(n % 4 - 1);
                look.backColor = n % 2 ? 16777215 : -2147483633;
                look.foreColor = 255 * n;
                ++n;
                const QString written = write(look);
                SCOPED_TRACE(written.toStdString());
                const ReadLabel r = read(written);
                ASSERT_EQ(r.stage, ReadLabel::Complete);
                LabelLook again;
                again.position = vb::Integer(r.position);
                again.content = r.content;
                again.fontName = r.fontName;
                // The optionals can be dereferenced because the written text carries S, D, B and
                // F, and the stage was asserted before.
                again.fontSize = vb::Long(*r.fontSize);
                again.bold = r.bold;
                again.italic = r.italic;
                again.border = r.border;
                again.opaque = r.opaque;
                again.alignment = r.alignment;
                again.displacement = *r.displacement;
                again.backColor = *r.backColor;
                again.foreColor = *r.foreColor;
                // The texts are compared and not the looks, because writing replaces characters:
                // "Rack [3] ~ row 2" comes back as "Rack (3) - row 2", which then writes the same
                // again.
                EXPECT_EQ(write(again), written);
            }
}

} // namespace kvdesigntest
