// PaletteDrops.h - what a device palette does with what is dropped on it: devices from
// another palette item, the device database tree and the suggestion list (added, or put
// in the place of the device they are dropped on), devices dragged off a sheet, and
// pictures (from the picture browser, files and picture data) dropped on a device.
#pragma once

#include "platform/controls/ControlDrag.h"
#include "platform/vb/Conversions.h"

#include <QImage>
#include <QString>
#include <functional>

class QMimeData;

namespace kvdesign {

class cDevicePalette;
class cScreenObject;

// What the drops read of the windows drags come from. Each may be left unset: that
// source then gives nothing.
struct PaletteDropSources {
    // A palette item's drag: the ActiveDevice of the palette it came from.
    std::function<cScreenObject *(const controls::ControlDrag &)> paletteDevice;
    // The text of the device database tree's selected node, or of the suggestion list's
    // selected entry.
    std::function<QString(const controls::ControlDrag &)> sourceText;
    // The picture browser's picture.
    std::function<QImage(const controls::ControlDrag &)> droppedPicture;
    // The active item of the sheet whose selection is being dragged (DragSourceForm);
    // nullptr when no sheet of this program started the drag.
    std::function<cScreenObject *()> sheetDragItem;
    // The remembered answer to "Do you want to update this picture?", shared with the
    // drawing canvas (0 ask, 6 yes, 7 no).
    vb::Integer *intUpdatePictureAnswer = nullptr;
};

class PaletteDrops {
public:
    PaletteDrops(cDevicePalette &palette, PaletteDropSources sources);

    // Control drags (the program's own drags between its windows).
    void dropOnEmpty(const controls::ControlDrag &drag);
    void dropOnItem(cScreenObject &target, const controls::ControlDrag &drag);

    // Drags with data (a sheet's devices, files, pictures): the effect offered while the
    // data is over the empty area or a device (entering: just came in), and the drop. A
    // picture dropped on a device is read as bytes, unless a drag of this program made
    // the data (madeHere): an image it holds is then taken as it is.
    Qt::DropAction oleOverEmpty(const QMimeData &data, bool entering);
    Qt::DropAction oleDropOnEmpty(const QMimeData &data);
    Qt::DropAction oleOverItem(const QMimeData &data, Qt::DropAction proposed);
    Qt::DropAction oleDropOnItem(cScreenObject &target, const QMimeData &data, bool madeHere = false);

    // A new picture for an item, after the question (or its remembered answer).
    void UpdatePicture(cScreenObject &item, const QImage &picture);

    // Whether the data holds the format of devices dragged off a sheet.
    static bool hasSheetDevice(const QMimeData &data);
    // Whether a device of the palette may take the data: devices dragged off a sheet,
    // files, picture data.
    static bool cellMayTake(const QMimeData &data);
    // Whether a file name ends in one of the picture types a device takes.
    static bool isPictureFileName(const QString &fileName);

private:
    enum class Source { PaletteItem, DeviceDatabase, SuggestionList, PictureBrowser, OtherList, Other };
    static Source sourceOf(const controls::ControlDrag &drag);
    void addFrom(Source source, const controls::ControlDrag &drag, cScreenObject *paletteItem);
    void copyItem(cScreenObject &item);
    void showStatus(int text) const;
    void toBaseState() const;

    cDevicePalette &m_palette;
    PaletteDropSources m_sources;
};

} // namespace kvdesign
