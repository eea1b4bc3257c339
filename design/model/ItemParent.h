// ItemParent.h - what an item reaches of the window that holds it (a sheet window, or a
// device palette) through small interfaces that the sheet window, the palettes and the
// canvas fill: the window itself, the design's picture cache, the selection tracker and
// the media segments that end on the item.
#pragma once

#include "platform/pictures/Picture.h"
#include "platform/vb/Conversions.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QVariant>
#include <memory>

namespace controls {
class Control;
class Label;
class PictureBox;
class Shape;
} // namespace controls
namespace pictures {
class ShownPicture;
}
namespace kvf {
class FrameworkDesignSheet;
class FrameworkMedia;
class FrameworkPort;
class FrameworkRecord;
} // namespace kvf

namespace kvdesign {

class cItemPicture;
class cScreenObject;

// Keys of a cached picture: the database picture number, the handle of the picture
// (ShownPicture::cacheKey), the index in the sheet's picture table, the number in a
// version-2 sheet. Unset keys are not compared.
struct PictureKey {
    QVariant DBIndex;
    QVariant GDIRef;
    QVariant DMIndex;
    QVariant ver2Index;
};

// The picture cache of a design or palette (Parent.DesignSheet): pictures shared by the
// items that show them.
class PictureCache {
public:
    virtual ~PictureCache();
    // The first cached picture that matches any given key; nullptr for none.
    virtual std::shared_ptr<cItemPicture> FindPicture(const PictureKey &key) = 0;
    // A new cached picture; without a DMIndex it is stored in the sheet's picture table:
    // its own bytes unchanged where it carries them, else whole.
    virtual std::shared_ptr<cItemPicture> AddPicture(const pictures::ShownPicture &picture,
                                                     const PictureKey &key) = 0;
    // The framework design sheet behind the cache; nullptr where there is none.
    virtual kvf::FrameworkDesignSheet *KVDesignSheet() = 0;
    // Draws the picture a cached stand-in stands for afterwards, without holding the
    // window, and shows it in every item that shows the stand-in.
    virtual void DrawLater(const std::shared_ptr<cItemPicture> &picture) = 0;
    // How its items keep a picture for their boxes: a sheet's items stretch it over theirs
    // (covered), a palette's cells fit it inside theirs.
    virtual pictures::PictureFit ItemPictureFit() const = 0;

    // The cache's picture for a picture handed on from an item (a drop, a paste, a morph):
    // the one it holds of the same identity, else a new one, stored as its own bytes; a
    // stand-in's picture is drawn later. No picture: the default device picture.
    std::shared_ptr<cItemPicture> TakePicture(const pictures::ShownPicture &picture);
    // The picture of row index of the sheet's picture table, read for box as ItemPictureFit
    // says: the one the cache holds, else read. One its open leaves for later is shown by a
    // stand-in and drawn later; one past its open's memory, or one that cannot be shown at
    // all, by a stand-in that names its row. Errors of PictureByIndex but its refusals (a
    // row the table lacks).
    std::shared_ptr<cItemPicture> StoredPicture(int index, const QSize &box);
    // A device's picture from a database (DevicePictureSource::getPix), added; one its open
    // left for later is drawn later.
    std::shared_ptr<cItemPicture> AddDevicePicture(const pictures::ShownPicture &picture,
                                                   const PictureKey &key);
};

// What an item asks of its design to connect (the design sheet document fills it).
class ItemConnections {
public:
    virtual ~ItemConnections();
    // The whole connection of two ports; True when a logical media was made.
    virtual bool ConnectPorts(const std::shared_ptr<kvf::FrameworkPort> &port1,
                              const std::shared_ptr<kvf::FrameworkPort> &port2, int mediaType,
                              int mediaSubtype) = 0;
    // A new framework media of the design, not yet joined.
    virtual std::shared_ptr<kvf::FrameworkMedia> CreateFrameworkMedia() = 0;
    // Joins two ports by a media the caller made (media code: type x 1000 + subtype).
    virtual bool KFWConnectEm(const std::shared_ptr<kvf::FrameworkMedia> &media,
                              const std::shared_ptr<kvf::FrameworkPort> &port1,
                              const std::shared_ptr<kvf::FrameworkPort> &port2, vb::Long lngMed1000) = 0;
    // The item that shows a framework device or aggregate; nullptr for none.
    virtual cScreenObject *GetScreenObject(const std::shared_ptr<kvf::FrameworkRecord> &target) = 0;
};

// The selection tracker of an item (its handles).
class ItemTracker {
public:
    virtual ~ItemTracker();
    virtual void Position() = 0; // follows the item's control
    // Show makes the handles (on first use), places them and shows them; Hide hides them.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Follows the visibility of the item.
    virtual void setVisible(bool visible) = 0;
    virtual void setMultiplesSelected(bool multiples) = 0;
};

// A media segment as an item sees it: the controls at its two ends.
class ConnectedSegment {
public:
    virtual ~ConnectedSegment();
    virtual controls::Control *Terminus1() const = 0;
    virtual controls::Control *Terminus2() const = 0;
    virtual void Redraw(bool highlight) = 0;
    virtual void setVisible(bool visible) = 0;
};

// The window that holds an item (Parent).
class ItemParent {
public:
    virtual ~ItemParent();
    // A sheet window (true) or a device palette (false).
    virtual bool isSheetWindow() const = 0;
    // The window's ID ("1" for the top sheet) and title.
    virtual QString ID() const = 0;
    virtual QString Title() const = 0;
    // The title as the window's frame and its items' collection name show it: the whole
    // title, unless the window cuts a long one.
    virtual QString DisplayTitle() const { return Title(); }
    // The zoom of the window's drawing form (sngZoomFactor); 0 means not set yet.
    virtual float sngZoomFactor() const = 0;
    // The design's (or palette's) picture cache; nullptr where there is none.
    virtual PictureCache *DesignSheet() = 0;
    // The drawing form's work area (picWorkarea), where free texts and pictures make
    // their controls.
    virtual controls::PictureBox *workArea() = 0;
    // A new colour marker behind the item's control (the drawing form's NewMarker).
    virtual controls::Shape *NewMarker(controls::Control &itemControl) = 0;
    // A new visible Label control on the work area, with the form's label font (the
    // drawing form's NewLabel): the control of a label or free text.
    virtual controls::Label *NewLabelControl() = 0;
    // 0 the drawing view is shown, 1 the spreadsheet view.
    virtual int ActiveState() const = 0;
    // Puts the window's stacking order back.
    virtual void Reorder() = 0;
    // The window's media segments (Medias).
    virtual QList<ConnectedSegment *> connectedSegments() = 0;
    // A new selection tracker for the item; nullptr where items have none.
    virtual std::unique_ptr<ItemTracker> NewTracker(cScreenObject &item) = 0;
    // Whether the item is the window's active item (objActiveItem).
    virtual bool isActiveItem(const cScreenObject &item) const = 0;
    // The design's connection services; nullptr where items are not connected (palettes).
    virtual ItemConnections *Connections() { return nullptr; }
};

} // namespace kvdesign
