// PrintedPicture.h - the pixels a printout records of an item's picture: as many as the
// print surface records for where it is printed (print::RecordedPictureSize, of the
// picture read at 600 dots an inch of its printed size and never past its own), made from
// the pixels its window keeps when they are enough, else read again from the picture's
// bytes. A stand-in is read as the picture it stands for; one that cannot be read prints as
// it shows.
#pragma once

#include "platform/pictures/ShownPicture.h"

#include <QImage>
#include <QRectF>

namespace kvdesign::modPrint {

// The dots an inch that a picture is printed with at the most: a printer's finer dots show
// nothing more of a picture.
inline constexpr double kPrintedDotsPerInch = 600;

// The pixels the printout records of the picture printed into target (twips of the page).
QImage printedPicture(const pictures::ShownPicture &picture, const QRectF &target);

} // namespace kvdesign::modPrint
