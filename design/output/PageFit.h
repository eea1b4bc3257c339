// PageFit.h - where the drawing area of a sheet lands on a printed page: one scale for
// both axes, the page offsets of its top-left corner, and the centring. Pure arithmetic in
// twips, so that the rules are checked without a printer.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>

namespace kvdesign::modPrint {

// A page in twips: its size and its margins as they stand after the header, footer and
// logo were set.
struct PageBox {
    double Width = 0, Height = 0;
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
};

// What a sheet asks of the fit: the drawing area as shown (zoomed twips), the page
// settings, and how far items reach left of and above the area's origin (LowX, LowY, at
// most 0).
struct FitRequest {
    double ViewWidth = 0, ViewHeight = 0;
    bool ExpandToFill = false;
    bool CenterOutput = false;
    double LowX = 0, LowY = 0;
};

struct SheetFit {
    vb::Single ScaleX = 100, ScaleY = 100; // per cent of each axis that fits
    vb::Single Scale = 100;                // the one used for both
    vb::Single OffsetX = 0, OffsetY = 0;   // the drawing area's origin on the page
};

// The scale: 100 when the area and the margins fit the page, else the per cent that fits;
// Expand to Fill always fits, so a small sheet is enlarged. The offsets: the margins, moved
// right and down by as much as items reach past the origin, or centred across the axis
// that has room (both when equal).
SheetFit FitSheet(const PageBox &page, const FitRequest &request);

// A shrink below 95 per cent needs the user's consent; exactly 95 does not.
bool ShrinkNeedsConsent(vb::Single scale);
// The scale as the question shows it ("94.9").
QString ScaleText(vb::Single scale);

} // namespace kvdesign::modPrint
