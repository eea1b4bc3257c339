// HeaderCodes.h - the codes of a page header or footer part and the logo's place on the
// page: what "&S", "&F", "&D", "&T" and "&L" stand for, how big a logo of a given size text
// prints and which margin it raises. Pure text and arithmetic in twips.
#pragma once

#include <QRectF>
#include <QString>

namespace kvdesign::modPrint {

// What the codes of one sheet window stand for.
struct HeaderValues {
    QString Title;    // "&S"
    QString FileName; // "&F"
    QString Date;     // "&D"
    QString Time;     // "&T"
};

// The file name without its folder.
QString FileNameOnly(const QString &path);
// Today's date in the short form of the system's locale, and the time in 12-hour hours and
// minutes with the AM/PM designator.
QString ShortDateText();
QString ShortTimeText();

// True when the part holds the logo code, in any case.
bool HasLogoCode(const QString &text);
// The first occurrence (any case) of "&S", then "&F", "&D" and "&T" replaced by its value;
// a code inside a value put in before is found too. "%d" stays for the page number.
QString ExpandCodes(const QString &text, const HeaderValues &values);

// The per cent at the start of a size text, rounded; 0 for none.
int LogoPercent(const QString &sizeText);
// Twips each screen pixel of the logo prints as: the per cent over 5, halves to even.
int LogoFactor(int percent);

// The logo's rectangle on the page for a header or footer part (0 to 5) and the margin it
// leaves on its side of the page.
struct LogoPlace {
    QRectF Rect;
    bool Header = true; // the top margin changes, else the bottom margin
    double Margin = 720;
};

struct LogoPage {
    double Width = 0, Height = 0;
    double Left = 0, Right = 0;
};

// pictureTwips: the picture's size on the screen in twips; twipsPerPixelX/Y: the screen's.
LogoPlace PlaceLogo(int position, int percent, QSizeF pictureTwips, double twipsPerPixelX,
                    double twipsPerPixelY, const LogoPage &page);

} // namespace kvdesign::modPrint
