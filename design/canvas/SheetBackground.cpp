// SheetBackground.cpp - loading, storing and painting a sheet's background picture, and
// the grid dots over it.
#include "design/canvas/SheetBackground.h"

#include "design/canvas/kvKDFBackground.h"
#include "design/sheet/SheetExtents.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/ErrorMessages.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/controls/Image.h"
#include "platform/controls/PictureBox.h"
#include "platform/framework/SheetRecords.h"
#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureOpen.h"
#include "platform/vb/VbError.h"
#include "platform/win/ScreenTwips.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

namespace kvdesign {

namespace {

// A floor plan may be large (5,000 x 4,000 pixels and more): its pictures get a wider
// limit than the pictures of items, still bounded.
constexpr int kBackgroundAllocationLimitMB = 256;

// Items may reach this far past the picture's right or bottom edge.
constexpr double kFitAllowanceTwips = 240;

// Outside input: a picture decoded by its content, never by the name's ending. Errors as
// pictures::LoadPicture's, with their reason: no file, a pipe or a device that would keep
// the reader waiting (never opened), no picture, cut short, too large.
QImage readBackgroundPicture(const QString &fileName) {
    // One picture the window waits for, whatever an open of the sheet has waited already.
    const pictures::OutsideOpens own;
    const QImage picture = pictures::LoadPicture(fileName, kBackgroundAllocationLimitMB);
    // A format the painter draws without converting on every repaint.
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

// The colour the grid dots take: the button face of the program's palette.
QColor gridDotColor() {
    return QApplication::palette().color(QPalette::Button);
}

} // namespace

int GridStep(vb::Single zoom, int gridSize) {
    const double exact = double(zoom == 0 ? 1 : zoom) * double(gridSize);
    return std::max(1, int(std::nearbyint(exact))); // the default rounding is to even
}

bool LoadSheetBackground(cSheetWindow &window, const QString &fileName) {
    frmChild *form = window.DesignForm();
    if (!form || !window.KFWDevice)
        return false;
    QImage picture;
    try {
        picture = readBackgroundPicture(fileName);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("unable to read background picture <%1>: %2")
                           .arg(fileName, kv::RefusalLogText(e)));
        kv::ShowUserErrorWithReason(166, kv::PictureRefusalWords(e), fileName);
        return false;
    }
    const double z = window.zoomFactor();
    const double pictureWidth = double(picture.width()) * win::TwipsPerPixelX();
    const double pictureHeight = double(picture.height()) * win::TwipsPerPixelY();
    // Measured from the sheet's origin to the farthest item, media segment or shape.
    const modPrint::SheetExtents extents = modPrint::GetSheetExtents(window, true, true);
    if (extents.Width > z * pictureWidth + kFitAllowanceTwips ||
        extents.Height > z * pictureHeight + kFitAllowanceTwips) {
        kv::MsgBox(kv::GetResString(4069));
        return false;
    }
    // The record first: a picture that cannot be kept in the sheet file is not shown.
    try {
        window.KFWDevice->StoreFile(QStringLiteral("SheetBackBitmap"), fileName);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("unable to store background picture <%1>: %2").arg(fileName, e.description()));
        kv::ShowUserError(166, fileName);
        return false;
    }
    window.KFWDevice->SetProperty(QStringLiteral("SheetBitmapPresent"), QStringLiteral("True"));
    form->imgHidden->setStretch(false);
    form->imgHidden->setPicture(picture); // the sheet takes the picture's size
    form->picWorkarea->Move(form->picWorkarea->Left(), form->picWorkarea->Top(), z * form->imgHidden->Width(),
                            z * form->imgHidden->Height());
    form->booBackgroundLoaded = true;
    DrawScreenGrid(*form, kv::settings().showGrid);
    form->picWorkarea_Resize();
    return true;
}

void DrawScreenGrid(frmChild &form, bool on) {
    controls::PictureBox &area = *form.picWorkarea;
    area.setBackColor(Qt::white);
    area.setDots(0, {});
    area.setPicture({});
    if (form.booBackgroundLoaded) {
        const double z = form.sngZoomFactor() == 0 ? 1 : form.sngZoomFactor();
        area.Move(area.Left(), area.Top(), z * form.imgHidden->Width(), z * form.imgHidden->Height());
        area.setPicture(form.imgHidden->Picture());
        area.setStretchPicture(true);
    }
    if (on)
        area.setDots(GridStep(form.sngZoomFactor(), kv::settings().gridSize), gridDotColor());
}

bool CanvasBackgrounds::LoadSheetBackground(cSheetWindow &window, const QString &path) {
    return kvdesign::LoadSheetBackground(window, path);
}

void CanvasBackgrounds::DrawScreenGrid(frmChild &form, bool on) {
    kvdesign::DrawScreenGrid(form, on);
}

void CanvasBackgrounds::reload_mapped_groundview(cSheetWindow &window) {
    kvKDFBackground::reload_mapped_groundview(window);
}

} // namespace kvdesign
