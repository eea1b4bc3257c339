// ViewerUi.h - what the viewer's commands need from the window around them: its
// dialogs, caption, toolbar states, the colour-reduced copy, the picture's mouse pointer, the rubber band of
// the zoom box, the progress bar and help. The window fills it with widgets; tests
// record it.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

namespace kvdxf {

class LoadProgress;

class ViewerUi {
public:
    virtual ~ViewerUi() = default;
    // The open dialog: a chosen file, or an empty text when cancelled.
    virtual QString chooseDxfFile(const QString &folder, const QString &title, const QString &filter) = 0;
    // The colour dialog: the chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> chooseColor(const QColor &current) = 0;
    virtual void setCaption(const QString &caption) = 0;
    // The toolbar buttons "MagNormal", "MagPlus" and "MagMinus".
    virtual void setZoomButtonsEnabled(bool enabled) = 0;
    // The toolbar button "MagPlus" shown pressed while the zoom box is armed.
    virtual void setMagPlusPressed(bool pressed) = 0;
    // The magnifier (or the default) mouse pointer over the picture.
    virtual void setMagnifierPointer(bool magnifier) = 0;
    // The zoom box over the picture, in its pixels; an empty rectangle hides it.
    virtual void showRubberBand(const QRect &box) = 0;
    // The progress bar that the reader moves.
    virtual LoadProgress *progress() = 0;
    // Shows the picture again after it was drawn on.
    virtual void refreshPicture() = 0;
    virtual void showHelp(const QString &helpFile, int context) = 0;
    // The save dialog of a bitmap file: the chosen name, or an empty text when cancelled.
    virtual QString chooseBitmapFile(const QString &title, const QString &filter) = 0;
    // `Gear1`: the colour-reduced copy over the picture, or hidden when nullptr.
    virtual void showReducedPicture(const QImage *image) = 0;
    // The check mark of the "Color Depth" items: on item `index` only.
    virtual void setReduceChecked(int index) = 0;
    // The picture has a new size: the view port follows it.
    virtual void pictureResized() = 0;
    // The modal dialogs: picture size, layers (filled from the drawing's layers), About.
    virtual void showSizeDialog() = 0;
    virtual void showLayerDialog() = 0;
    virtual void showAbout() = 0;
};

} // namespace kvdxf
