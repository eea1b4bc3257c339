// HeaderCodes.cpp - the codes of the header and footer parts and the logo's place.
#include "design/output/HeaderCodes.h"

#include "platform/vb/Conversions.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace kvdesign::modPrint {

namespace {

constexpr double kLeastMargin = 720;   // half an inch
constexpr double kLogoClearance = 144; // between the logo and the printed sheet

// Text without the code is left as it is, and a later repeat of the same code stays in the text.
void replaceFirst(QString &text, QLatin1String code, const QString &value) {
    const qsizetype at = text.indexOf(code, 0, Qt::CaseInsensitive);
    if (at >= 0)
        text.replace(at, code.size(), value);
}

} // namespace

QString FileNameOnly(const QString &path) {
    // lastIndexOf gives -1 for a separator that is absent, so a bare name is kept whole from
    // position 0. Both kinds may be mixed: in "C:\jobs/a.txt" they are at 2 and 7, and the name
    // starts at 8.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(cut + 1);
}

QString ShortDateText() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString ShortTimeText() {
    return QLocale::system().toString(QTime::currentTime(), QStringLiteral("h:mm AP"));
}

bool HasLogoCode(const QString &text) {
    return text.contains(QLatin1String("&L"), Qt::CaseInsensitive);
}

QString ExpandCodes(const QString &text, const HeaderValues &values) {
    QString result = text;
    // The order matters. A title of "Plan &D" put in here gets its "&D" replaced by the date two
    // steps later, but an "&S" inside the file name stays, as that step is over.
    replaceFirst(result, QLatin1String("&S"), values.Title);
    replaceFirst(result, QLatin1String("&F"), values.FileName);
    replaceFirst(result, QLatin1String("&D"), values.Date);
    replaceFirst(result, QLatin1String("&T"), values.Time);
    return result;
}

int LogoPercent(const QString &sizeText) {
    const double number = vb::Val(sizeText);
    // The limit keeps the conversion to int within range; a value beyond it counts as no size.
    if (!std::isfinite(number) || std::fabs(number) > 1e6)
        return 0;
    // A half goes to the even neighbour: 12.5 gives 12, and 13.5 gives 14.
    return int(vb::RoundHalfEven(number));
}

int LogoFactor(int percent) {
    // 100 gives 20 and 12 gives 2. A per cent of 2 or less gives 0 or below, so a tiny size can
    // leave no logo at all.
    return int(vb::RoundHalfEven(percent / 5.0));
}

LogoPlace PlaceLogo(int position, int percent, QSizeF pictureTwips, double twipsPerPixelX,
                    double twipsPerPixelY, const LogoPage &page) {
    // Twips over twips per pixel are screen pixels, each printed f twips wide. A picture 1500
    // twips wide at 15 twips per pixel has 100 pixels; at 100 per cent f is 20, so w is 2000
    // twips. A screen measure of 0 gives a size of 0 instead of a division by zero.
    const int f = LogoFactor(percent);
    const double w = twipsPerPixelX > 0 ? pictureTwips.width() * f / twipsPerPixelX : 0;
    const double h = twipsPerPixelY > 0 ? pictureTwips.height() * f / twipsPerPixelY : 0;
    double left = page.Left;
    // The remainder picks left, centre or right, and below 3 means header: position 4 is the
    // centre of the footer.
    switch (position % 3) {
    case 1:
        left = (page.Width - w) / 2;
        break;
    case 2:
        left = page.Width - page.Right - w;
        break;
    default:
        break;
    }
    LogoPlace place;
    place.Header = position < 3;
    // The logo sits on the very edge of the page; the margin on its side clears it.
    place.Rect = QRectF(left, place.Header ? 0 : page.Height - h, w, h);
    // A logo 1000 twips high needs a margin of 1144; up to a height of 576 the least margin of 720
    // holds.
    place.Margin = std::max(kLeastMargin, h + kLogoClearance);
    return place;
}

} // namespace kvdesign::modPrint
