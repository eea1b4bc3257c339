// PageSetupValues.h - the page settings as the Page Setup dialog edits them: read from a
// sheet window or from the program's defaults, written back group by group (only the
// groups the user touched), and a window's settings made the defaults.
#pragma once

#include <QString>
#include <array>

namespace kv {
struct PrintLayout;
}

namespace kvdesign {

class cSheetWindow;

struct PageSetupValues {
    // Header left, centre, right, footer left, centre, right.
    std::array<QString, 6> texts;
    bool landscape = false, centerOutput = false, expandToFill = false, borderAround = false;
    int border = 0; // 0 none, 1 bottom, 2 top, 3 both, 4 all
    QString fontName;
    double fontSize = 0; // points
    bool bold = false, italic = false, underline = false;
};

// Which groups the dialog changed; only those are written.
struct PageSetupMarks {
    bool font = false, texts = false, border = false, layout = false;
};

PageSetupValues valuesOfWindow(const cSheetWindow &window);
PageSetupValues valuesOfDefaults(const kv::PrintLayout &defaults);

// The leading number of a size text ("10.5", "12 pt"); 0 when it has none.
double sizeValue(const QString &text);
// A size in points as the window keeps it: no trailing zeros (10 gives "10", 10.5 "10.5").
QString FontSizeText(double points);

// Writes the marked groups into the window, font, texts, border, layout in that order;
// each written group sets changeflag. When changeflag is then set (also from an earlier
// use), the framework's sheet record is told the new settings.
void commit_everything(const PageSetupValues &values, const PageSetupMarks &marks, cSheetWindow &window,
                       bool &changeflag);

// The window's settings become the defaults, the font size in whole points (10.5 gives 11).
void commit_defaults(const cSheetWindow &window, kv::PrintLayout &defaults);

} // namespace kvdesign
