// PageSetupValues.cpp - the page settings between the dialog, a window and the defaults.
#include "design/output/PageSetupValues.h"

#include "design/sheet/cSheetWindow.h"
#include "foundation/Settings.h"

#include <QRegularExpression>
#include <cmath>

namespace kvdesign {

// Moves page settings between three holders: a sheet window, the program's defaults and the plain
// values a dialog edits. Reading fills a complete PageSetupValues from either source, while
// writing back to a window touches only the marked groups. The defaults are written from a window,
// not from the edited values, so edits must pass through commit_everything before commit_defaults
// can pick them up. Font sizes are text in the window and the defaults but a number in between,
// with sizeValue and FontSizeText converting.
PageSetupValues valuesOfWindow(const cSheetWindow &window) {
    PageSetupValues values;
    values.texts = {window.shtPrtHeaderLeft, window.shtPrtHeaderCenter, window.shtPrtHeaderRight,
                    window.shtPrtFooterLeft, window.shtPrtFooterCenter, window.shtPrtFooterRight};
    values.landscape = window.shtPrtForceLandscape;
    values.centerOutput = window.shtPrtCenterOutput;
    values.expandToFill = window.shtPrtExpandToFill;
    values.borderAround = window.shtPrtBorderAround;
    values.border = window.shtPrtPageBorder;
    values.fontName = window.shtPrtHeaderFontname;
    values.fontSize = sizeValue(window.shtPrtHeaderFontsize);
    values.bold = window.shtPrtHeaderFontBold;
    values.italic = window.shtPrtHeaderFontItalic;
    values.underline = window.shtPrtHeaderFontUnderline;
    return values;
}

PageSetupValues valuesOfDefaults(const kv::PrintLayout &defaults) {
    PageSetupValues values;
    // The order must match valuesOfWindow and the indexes in commit_everything, since only the
    // position tells a header part from a footer part.
    values.texts = {defaults.LeftHeader, defaults.CenterHeader, defaults.RightHeader,
                    defaults.LeftFooter, defaults.CenterFooter, defaults.RightFooter};
    values.landscape = defaults.Landscape;
    values.centerOutput = defaults.CenterOutput;
    values.expandToFill = defaults.ExpandToFill;
    values.borderAround = defaults.BorderAround;
    values.border = defaults.Borders;
    values.fontName = defaults.Font;
    values.fontSize = sizeValue(defaults.FontSize);
    values.bold = defaults.Bold;
    values.italic = defaults.Italic;
    values.underline = defaults.Underline;
    return values;
}

// Reads an optional sign and plain decimal digits after any leading blanks and ignores the rest,
// so ".5" gives 0.5 and "10,5" gives 10. An exponent is not read: "1e3" gives 1.
double sizeValue(const QString &text) {
    static const QRegularExpression leadingNumber(QStringLiteral(R"(^\s*([-+]?(\d+\.?\d*|\.\d+)))"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

// Keeps six significant digits, so 10.1234567 becomes "10.1235". The decimal sign is a point
// whatever the locale, which is the form sizeValue reads.
QString FontSizeText(double points) {
    return QString::number(points, 'g', 6);
}

void commit_everything(const PageSetupValues &values, const PageSetupMarks &marks, cSheetWindow &window,
                       bool &changeflag) {
    // Unmarked groups keep what the window holds, even where values differs from it.
    if (marks.font) { // commit_font_updates
        window.shtPrtHeaderFontname = values.fontName;
        window.shtPrtHeaderFontsize = FontSizeText(values.fontSize);
        window.shtPrtHeaderFontBold = values.bold;
        window.shtPrtHeaderFontItalic = values.italic;
        window.shtPrtHeaderFontUnderline = values.underline;
        changeflag = true;
    }
    if (marks.texts) { // commit_text_updates
        window.shtPrtHeaderLeft = values.texts[0];
        window.shtPrtHeaderCenter = values.texts[1];
        window.shtPrtHeaderRight = values.texts[2];
        window.shtPrtFooterLeft = values.texts[3];
        window.shtPrtFooterCenter = values.texts[4];
        window.shtPrtFooterRight = values.texts[5];
        changeflag = true;
    }
    if (marks.border) { // commit_border_updates
        window.shtPrtPageBorder = vb::Integer(values.border);
        changeflag = true;
    }
    if (marks.layout) { // commit_layout_updates
        window.shtPrtForceLandscape = values.landscape;
        window.shtPrtCenterOutput = values.centerOutput;
        window.shtPrtExpandToFill = values.expandToFill;
        window.shtPrtBorderAround = values.borderAround;
        changeflag = true;
    }
    // Comes after all groups, so the window reports its settings once and in their final state.
    // The flag is never cleared here; a caller that passes it in already set gets the notification
    // even with no group marked.
    if (changeflag)
        window.NotifyPrintSettings();
}

// Copies every setting, not just changed ones, and alters only the structure passed in; nothing is
// written to disk here.
void commit_defaults(const cSheetWindow &window, kv::PrintLayout &defaults) {
    defaults.LeftHeader = window.shtPrtHeaderLeft;
    defaults.CenterHeader = window.shtPrtHeaderCenter;
    defaults.RightHeader = window.shtPrtHeaderRight;
    defaults.LeftFooter = window.shtPrtFooterLeft;
    defaults.CenterFooter = window.shtPrtFooterCenter;
    defaults.RightFooter = window.shtPrtFooterRight;
    defaults.Landscape = window.shtPrtForceLandscape;
    defaults.CenterOutput = window.shtPrtCenterOutput;
    defaults.ExpandToFill = window.shtPrtExpandToFill;
    defaults.BorderAround = window.shtPrtBorderAround;
    defaults.Borders = window.shtPrtPageBorder;
    defaults.Font = window.shtPrtHeaderFontname;
    // Adding 0.5 before floor rounds halves up: 10.4 gives "10" and 10.5 gives "11", where
    // rounding halves to even would give "10". A size text without a number is stored as "0".
    defaults.FontSize = QString::number(std::floor(sizeValue(window.shtPrtHeaderFontsize) + 0.5), 'f', 0);
    defaults.Bold = window.shtPrtHeaderFontBold;
    defaults.Italic = window.shtPrtHeaderFontItalic;
    defaults.Underline = window.shtPrtHeaderFontUnderline;
}

} // namespace kvdesign
