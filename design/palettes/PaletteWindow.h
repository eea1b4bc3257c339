// PaletteWindow.h - what a device palette's window does for the palette it shows: the
// images and caption labels of its items, the contents picture they sit on, its caption,
// and its file dialog; and the reader of the devices of older palette files.
#pragma once

#include "platform/framework/KFWCollection.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class QWidget;

namespace controls {
class Image;
class Label;
class PictureBox;
} // namespace controls

namespace kvdesign {

struct SaveAsRequest;

class PaletteWindow {
public:
    virtual ~PaletteWindow();
    // The next element of imgDevice, in front of the others.
    virtual controls::Image *NewImage() = 0;
    // The next element of lblLocked, shown or hidden, in front of the others.
    virtual controls::Label *NewLabel(bool visible) = 0;
    // picContents, on which the items sit.
    virtual controls::PictureBox *picContents() = 0;
    // Its height in twips; a new height runs picContents_Resize.
    virtual double contentsHeight() const = 0;
    virtual void setContentsHeight(double twips) = 0;
    // Redraws the grid lines for the contents' height and scrolls back to the top.
    virtual void picContents_Resize() = 0;
    // lblCaption, and cmdDockedName after it.
    virtual void showCaption(const QString &caption) = 0;
    // Paints now, and then holds painting off while a palette loads.
    virtual void Refresh() {}
    virtual void setDrawingLocked(bool) {}
    // CommonDialog1: the file chosen, nothing when the user cancelled.
    virtual std::optional<QString> ShowSave(const SaveAsRequest &request) = 0;
    virtual std::optional<QString> ShowOpen(const SaveAsRequest &request) = 0;
};

} // namespace kvdesign
