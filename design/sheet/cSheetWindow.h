// cSheetWindow.h - one window of a design: the top sheet (window "1") or the sheet of a
// collection nested in it. It owns what the user sees on that sheet: the items, media
// segments and shapes, the selection with the active item and the active media segment,
// and its drawing form; and it holds its framework collection record, on which its own
// settings are kept as named properties.
//
// Item geometry is in twips of the drawing area at the window's zoom; the framework
// objects keep unzoomed values. The sheet's unzoomed size is the size of the drawing
// form's hidden image imgHidden, and the drawing area is that size times the zoom.
#pragma once

#include "design/model/ItemParent.h"
#include "design/model/MediaWindow.h"
#include "design/model/SheetParts.h"
#include "design/model/cShape.h"
#include "design/sheet/cDesignSheet.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QMultiHash>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vb {
class VbError;
}

namespace controls {
class PaintingHold;
} // namespace controls

namespace kvdesign {

class ItemActual;
class SheetContext;
class WholeAction;
class cMediaSegment;
class cMetaMedia;
class cScreenObject;
class cMetaMedia;
class cSurrogateAggie;
class cSurrogateColl;
struct AggOptsAnswer;
class cSurrogateDevice;
class frmChild;
class SpreadsheetView;

// The view a sheet window shows.
enum asActiveState : vb::Integer { asDesignSheet = 0, asSpreadSheet = 1 };

class cSheetWindow : public ItemParent, public MediaWindow {
public:
    explicit cSheetWindow(SheetContext &context);
    ~cSheetWindow() override;
    cSheetWindow(const cSheetWindow &) = delete;
    cSheetWindow &operator=(const cSheetWindow &) = delete;

    SheetContext &context() const { return m_context; }
    // The number of live windows of the program.
    static int liveCount();

    // --- public variables ---
    bool booInitComplete = false;      // the sheet size was restored; NotifySize writes from then on
    bool booFirstSaveComplete = false; // the sheet size was written to the record once
    vb::Collection<std::shared_ptr<cScreenObject>> ScreenObjects; // by item ID, in z-order
    vb::Collection<cScreenObject *> SelectedItems;                // items of ScreenObjects, by item ID
    vb::Collection<std::shared_ptr<cShape>> ShapesCollection;     // by shape ID, the last on top
    vb::Collection<std::shared_ptr<SheetSegment>> Medias;         // by segment ID
    vb::Collection<std::shared_ptr<cSheetWindow>> CollectionWindows;
    kvf::CollectionRecordPtr KFWDevice;
    cScreenObject *AssociatedScreenObject = nullptr; // the collection item on the parent window
    vb::Single sngSelLeft = 0, sngSelTop = 0, sngSelRight = 0, sngSelBottom = 0;
    QString SaveMapInfo;
    bool UseLineSegmentsforMediaLength = false;
    bool UsePtToPtforMediaLength = false;
    vb::Integer FudgePercentforMediaLength = 0;
    QString strScaleUnits;
    vb::Integer intScaleUnits = 0;
    int NavigatorNode = 0;
    bool booSnapToGrid = false;
    QString shtPrtHeaderLeft, shtPrtHeaderCenter, shtPrtHeaderRight;
    QString shtPrtFooterLeft, shtPrtFooterCenter, shtPrtFooterRight;
    bool shtPrtForceLandscape = false, shtPrtCenterOutput = false, shtPrtExpandToFill = false,
         shtPrtBorderAround = false;
    vb::Integer shtPrtPageBorder = 0;
    QString shtPrtHeaderFontname, shtPrtHeaderFontsize;
    bool shtPrtHeaderFontBold = false, shtPrtHeaderFontItalic = false, shtPrtHeaderFontUnderline = false;
    bool booSelectedContainsAggie = false;

    // --- lifecycle and accessors ---
    // The window ID: the record key as text, "1" for the top sheet; the key of the
    // window in its design's SheetWindows and its parent's CollectionWindows.
    QString ID() const override { return m_id; } // of ItemParent and MediaWindow
    void setID(const QString &id) { m_id = id; }
    // The design that owns the window.
    cDesignSheet *DesignSheet() override { return m_design; }
    cDesignSheet *DesignSheet() const { return m_design; }
    void setDesignSheet(cDesignSheet *design) { m_design = design; }
    // Builds the window's drawing form; called once, after ID, DesignSheet and KFWDevice.
    void InitForm(const QString &strKey, int NewWindowState);
    QString Title() const override { return m_title; }
    // The title as the frame, the navigator and the items' collection name show it: cut
    // to a length no frame shows in full, never inside a character.
    QString DisplayTitle() const override;
    void setTitle(const QString &title);
    // Nothing on the top sheet, whatever was set.
    cSheetWindow *ParentWindow() const;
    void setParentWindow(cSheetWindow *window) { m_parent = window; }
    vb::Single zoomFactor() const; // 1 without a drawing form
    // The sheet's unzoomed size in twips, at every zoom. The let is ignored while a
    // background picture is loaded.
    vb::Single SheetWidth() const override;
    vb::Single SheetHeight() const override;
    void setSheetWidth(vb::Single width);
    void setSheetHeight(vb::Single height);
    // Makes this window the current sheet of the program and of the navigator.
    void Activate();
    // The version-2 cross-reference: the item of each object index of a version-2 sheet.
    // Indexes outside 0..32767 are refused: the get logs and gives nullptr, the set
    // raises error 9.
    cScreenObject *ver2Xref(vb::Integer index) const;
    void setVer2Xref(vb::Integer index, cScreenObject *item);
    frmChild *DesignForm() const;
    // The spreadsheet form, made on the first switch to that view; nullptr before and
    // once it is gone.
    SpreadsheetView *SpreadsheetForm() const;
    int ActiveState() const override { return m_activeState; }
    // The form of the active view.
    QWidget *ActiveForm() const;
    // Shows the form of the active view: restored when minimised, visible, focused.
    void Show();
    // The form of the active view in the normal state at the main window's top left
    // corner, filling its inner size, shown and focused.
    void ShowForm();
    // Toggles the active view. The other form takes this one's place, size, state and
    // caption; the selection is cleared. While printing only ActiveState changes and
    // nothing is shown; a minimised view does not switch (text 2203).
    void SwitchState();
    // Unloads the drawing form and lets go of everything the window holds.
    void UnloadSheet();

    // --- the window's settings ---
    // Writes the unzoomed sheet size to the record where it changed (not before
    // booInitComplete).
    void NotifySize();
    // The stored size on the drawing area, after which NotifySize writes; SheetSize sets
    // the size (not while a background is loaded).
    void RestoreSize();
    void SheetSize(vb::Single sngWidth, vb::Single sngHeight);
    // The page settings from the program's defaults; to and from the record, each written
    // only when it changed.
    void InitPrintSettingsFromDefault();
    void NotifyPrintSettings();
    void RestorePrintSettings();
    bool booShowGrid() const { return m_showGrid; }
    // In the drawing view the grid is drawn or cleared at once; the value is not stored.
    void setBooShowGrid(bool show);
    bool booScaleLoaded() const { return m_scaleLoaded; }
    // Sets the flag and stores the scale; without a scale, the lengths of the media drawn
    // from the scale go back to 0.
    void setBooScaleLoaded(bool loaded);
    // The scale bar from the record's scale text; a text without "=" is no scale (logged).
    void RestoreScale();
    // Twips of the current zoom per scale unit: the scale bar's width over the number at
    // the start of its caption; 0 without a scale or for a caption of 0 or less.
    vb::Single SheetScale() const;
    // The unit name of the scale caption (after its first blank); "" without a scale.
    QString SheetScaleUnits() const;
    // The stored background picture, map text and wired view, through the background
    // neighbour; a failure is reported and leaves the window without background.
    void RestoreBackground();
    void WriteMapInfo();
    void ReadMapInfo();
    // "ShowAsWired" of the record (False when missing or unreadable); the let redraws the
    // media.
    bool booShowAsWired() const override;
    void setBooShowAsWired(bool wired);
    // The sheet notes ("SheetNotes" of the record); the let shows the notes mark in the
    // drawing view when there are notes.
    QString strSheetNotes() const;
    void setStrSheetNotes(const QString &notes);

    // --- items ---
    // The basic factory of image items: the control given, or a new one from the form.
    std::shared_ptr<cScreenObject> NewScreenDevice(controls::Control *ctlControl = nullptr,
                                                   vb::Long intType = 0);
    std::shared_ptr<cScreenObject> NewPicture();
    std::shared_ptr<cScreenObject> NewLabel();
    // Devices from the device database by row and by manufacturer tag and part number,
    // and an empty combined device. nullptr (and texts 2199, 2200 shown) when the
    // framework cannot make the device.
    cSurrogateDevice *CreateDeviceFromDBRow(vb::Long lngRowId, bool varVisible,
                                            std::optional<vb::Single> varSize = {});
    cSurrogateDevice *CreateDeviceFromDBMTPN(const QString &strManTag, const QString &strPartNo,
                                             bool varVisible, std::optional<vb::Single> varSize = {});
    cSurrogateAggie *CreateAggregate(bool varVisible);
    // A copy (varNewActual True, with its own framework object) or a move of a device or
    // combined device of another window or palette; the new item's surrogate, nullptr
    // for another kind.
    ItemActual *CloneDevice(ItemActual &Source, bool varNewActual, bool varVisible);
    // A palette device dropped at a point.
    cScreenObject *NewDeviceFromPalette(cScreenObject &Source, vb::Single sngX, vb::Single sngY);
    // A new item on this window that takes over the item's surrogate and framework object.
    std::shared_ptr<cScreenObject> CopyScreenDevice(cScreenObject &objSource);

    // While one lives, the devices this window adds are painted a moment later, with
    // those that follow within that moment (controls::PaintingHold): another program adds
    // devices one call at a time. They are there at once for every other purpose.
    class ShowAddedLater {
    public:
        explicit ShowAddedLater(cSheetWindow &window);
        ~ShowAddedLater();
        ShowAddedLater(const ShowAddedLater &) = delete;
        ShowAddedLater &operator=(const ShowAddedLater &) = delete;

    private:
        std::unique_ptr<controls::PaintingHold> m_hold;
    };
    // Paints the devices whose painting waits now.
    void showAddedNow();

    // The automation entry points: nullptr while an automation client holds the program
    // locked or when the device cannot be made.
    cScreenObject *AddNewDeviceByRowID(vb::Long lngRowId, vb::Single X, vb::Single Y,
                                       std::optional<vb::Single> varSize = {});
    cScreenObject *AddNewDevice(const QString &strDeviceMfg, const QString &strDevicePart, vb::Single X,
                                vb::Single Y, std::optional<vb::Single> varSize = {});
    bool IsDeviceOnSheet(const QString &deviceIdentifier, const QString &macAddress,
                         const QString &ipAddress);
    cScreenObject *GetDeviceOnSheet(const QString &deviceIdentifier, const QString &macAddress,
                                    const QString &ipAddress);

    // --- removing and copying items (SheetRemoval.cpp) ---
    // Takes an item off the window (its framework object stays unless the caller deletes
    // it); with RemoveActual the item lets go of its surrogate too.
    void RemoveObject(cScreenObject *objWhatever, bool RemoveActual = false);
    // Opens the item's own dialog, which may take it off the window (Un-combine): the
    // item while this window still shows it afterwards, else nullptr.
    cScreenObject *editItem(cScreenObject &item);
    // Delete the framework objects of a device (logged in the work order), a combined
    // device, a media (on every window), and a collection with every window, item, media
    // and record inside it and every connector leading into it.
    void DeleteDevice(cSurrogateDevice &dvc);
    void DeleteAggie(cSurrogateAggie &agg);
    void DeleteMedia(cMediaSegment &med);
    void DeleteCollection(cSurrogateColl &coll);
    // A copy (or with booMove a move) of an item of any window onto this one, centred at
    // the point; nullptr for kinds that are not copied so.
    cScreenObject *CloneScreenObject(cScreenObject &Source, vb::Single sngX, vb::Single sngY, bool booMove);

    // --- collections and combined devices (SheetCollections.cpp, SheetCombine.cpp) ---
    // A new collection under this window with its item here; in the normal interaction
    // state the selected items move into it. Failures show text 2208; nullptr when no
    // window could be made.
    // With at, the item is centred there instead (before the media are drawn to it).
    cSheetWindow *newCollectionWindow(const QString &strName, const QString &strType, const QString &strNotes,
                                      vb::Integer intIconIndex, std::optional<QPointF> at = {});
    // The automation entry point: an empty collection (it takes the selection) centred at
    // X, Y; nullptr (logged) while locked or on failure.
    cScreenObject *AddNewCollection(const QString &strCollName, vb::Single X, vb::Single Y);
    // Asks for a design sheet file and imports it as a collection of this window.
    bool Import();
    // The window and item of an imported collection record.
    cSheetWindow *importCollectionWindow(const QString &strName, const kvf::CollectionRecordPtr &myKFWCollie);
    // Writes this collection window to a design sheet file the user chooses; an existing
    // file is replaced only by a complete export.
    bool Export();
    // The selected devices and combined devices made one combined device, after the
    // combine dialog was accepted with answer.
    void CreateAggieFromSelected(const AggOptsAnswer &answer);

    // --- the selection ---
    // Adds an item (nullptr: only refreshes the bounds) and returns the number selected.
    vb::Integer intAddToSelectedItems(cScreenObject *objItem, bool booClearFirst,
                                      bool AllowOffpageSelect = false, bool LockUpdates = true,
                                      bool ReSelect = false);
    vb::Integer intRemoveFromSelectedItems(cScreenObject *objItem);
    bool booCheckSelected(const cScreenObject *objItem) const;
    void HideSelectedItems(bool booVal);
    cScreenObject *objActiveItem() const { return m_activeItem; }
    void setObjActiveItem(cScreenObject *item);
    SheetSegment *ActiveMedia() const { return m_activeMedia.get(); }
    void setActiveMedia(const std::shared_ptr<SheetSegment> &segment);

    // --- ItemParent ---
    bool isSheetWindow() const override { return true; }
    float sngZoomFactor() const override;
    controls::PictureBox *workArea() override;
    controls::Shape *NewMarker(controls::Control &itemControl) override;
    controls::Label *NewLabelControl() override;
    // The stacking applied to the controls (shapes at the back, then media, then items in
    // ScreenObjects' order, the notes mark on top) and each shape's and item's place stored
    // as "ZIndex" (the shapes' not while the draw tool is active); Quick only puts the
    // shapes back behind everything and stores nothing.
    void Reorder() override;
    void Reorder(bool Quick);
    // The order rebuilt from the places read while populating: numbered items first, in
    // their order, then those without a usable place.
    void RestoreZOrder();
    // Each item's place written as "ZIndex" where it changed.
    void storeZOrder();
    // Each shape's place written as "ZIndex" where it changed (shapes not yet saved have
    // no record and are left out).
    void storeShapeZOrder();
    // Puts ShapesCollection in the order of the places read while populating; false (and
    // the order left) when a shape has no place or shares one.
    bool restoreShapeOrder();
    QList<ConnectedSegment *> connectedSegments() override;
    std::unique_ptr<ItemTracker> NewTracker(cScreenObject &item) override;
    bool isActiveItem(const cScreenObject &item) const override { return &item == m_activeItem; }
    ItemConnections *Connections() override { return m_design; }

    // --- MediaWindow ---
    vb::Single workAreaWidth() const override;
    cScreenObject *itemOfControl(const controls::Control *control) const override;
    QList<cMediaSegment *> mediaSegments() const override;
    MediaControlFactory &mediaControls() override;
    MediaLengthOptions lengthOptions() const override;
    WiringRoutes *wiringRoutes() const override;
    void reorderShapes() override;

    // --- media segments across windows (MediaSegments.cpp) ---
    // Draws a media on this window, the common parent of its ends, and on every window
    // below it that one of its ends lies in: screenObj1 and screenObj2 are the items to
    // join here or further down, realSob1 and realSob2 the real ends. A window below
    // gets a segment from its end item (or the collection item on the way down) to an
    // offpage connector that leads to the window of the other real end. Returns the
    // segment drawn on this window. Errors reach the caller (a media that already has
    // its segment "1", for one).
    cMediaSegment *CreateMediaSegment(cScreenObject &screenObj1, cScreenObject &screenObj2,
                                      cMetaMedia &ParentMedia, cScreenObject &realSob1,
                                      cScreenObject &realSob2);
    // The child-media record of a media on sheet; with Create, a new record (naming
    // sheet and media) when there is none, else nullptr.
    kvf::ForeignObjectPtr find_kfwChildMedia(const cSheetWindow &sheet, const cMetaMedia &meta,
                                             bool Create) const;
    // The item that stands for objScrn on this window: objScrn itself, or the collection
    // item through which its window is reached; nullptr (logged) for an item of another
    // design.
    cScreenObject *local_avatar(cScreenObject &objScrn, cMetaMedia *medMeta);

    // --- offpage records (OffpageIcons) ---
    // The record of the offpage connector on shtFrom that leads to shtTo; nullptr for none.
    kvf::ForeignObjectPtr find_oldOffpage(const cSheetWindow &shtFrom, const cSheetWindow &shtTo) const;
    // A new record for that pair.
    kvf::ForeignObjectPtr find_kfwOffpage(const cSheetWindow &shtFrom, const cSheetWindow &shtTo) const;

private:
    struct PageFields;
    PageFields pageFields();
    // The scale record and media-length options to the record, or an empty scale.
    void NotifyScale();
    frmChild &form() const; // error 91 without one
    // The halves of SwitchState.
    void switchToSpreadsheet(bool printing);
    void switchToDrawing(bool printing);
    void clearSelectionForSwitch();
    std::shared_ptr<cScreenObject> newItem(vb::Long kind, controls::Control *control);
    cScreenObject *FindSheetDevices(const QString &deviceIdentifier, const QString &macAddress,
                                    const QString &ipAddress);
    // A device made from the device database by make, dressed as the database factories
    // dress it; nullptr after the framework refused (with the message already shown).
    cSurrogateDevice *createDatabaseDevice(const std::function<kvf::DevicePtr()> &make,
                                           const std::function<QString(const vb::VbError &)> &failure,
                                           bool byRow, bool varVisible, std::optional<vb::Single> varSize);
    // Centres a new device at X, Y (snapped to the grid when the program snaps), gives it
    // the default device labels and shows it.
    void showNewDevice(cScreenObject &item, vb::Single X, vb::Single Y);
    // showNewDevice for a device the automation entries made; nullptr (logged) for none.
    cScreenObject *placeNewDevice(cSurrogateDevice *surrogate, vb::Single X, vb::Single Y);
    // The framework copy of a combined device for a clone, its primary device mapped; an
    // empty combined device when the framework refuses (text 2540 is shown).
    std::shared_ptr<kvf::FrameworkRecord> cloneAggregate(cSurrogateAggie &source, cSurrogateAggie &target);
    // A new device or combined device copied from Source within action, with its picture,
    // not shown yet; nullptr for another kind of item (logged), or when the action was taken
    // back because the picture could not be stored (told). The error of a rollback of
    // SQLite's own on the way (WholeAction::raiseIfRolledBack).
    std::shared_ptr<cScreenObject> newCopyOf(ItemActual &Source, WholeAction &action);
    void removeItem(const std::shared_ptr<cScreenObject> &item);
    // CreateMediaSegment with the depth of windows walked so far (a guard against
    // windows whose parents run in a circle).
    cMediaSegment *createMediaSegmentAt(cScreenObject &screenObj1, cScreenObject &screenObj2,
                                        cMetaMedia &ParentMedia, cScreenObject &realSob1,
                                        cScreenObject &realSob2, int depth);
    // One end lies on this window (here) and the other (away) on another: the segment on
    // the common parent, and the stub towards the other real end on the away end's window
    // (or, when the away end lies on the top sheet, on this one).
    cMediaSegment *drawFromAwayEnd(cScreenObject &away, cScreenObject &here, cMetaMedia &ParentMedia,
                                   cScreenObject &realAway, cScreenObject &realHere, int depth);
    // Case A of CreateMediaSegment: both items lie on this window.
    cMediaSegment *drawSegmentHere(cScreenObject &screenObj1, cScreenObject &screenObj2,
                                   cMetaMedia &ParentMedia, cScreenObject &realSob2);
    // The collapse: the selected items moved into w (media to redraw noted, or all).
    void moveSelectionInto(cSheetWindow &w, const QList<cScreenObject *> &selected, QPointF box,
                           QSet<cMetaMedia *> &noted, bool &allMedia);
    cScreenObject *moveCollectionItem(cScreenObject &source, cSheetWindow &into, vb::Single left,
                                      vb::Single top);
    // The logical media by the framework devices at their ends, and those with an end at
    // a device or combined device item.
    QMultiHash<qint64, cMetaMedia *> mediaByEndDevice() const;
    void noteMediaOf(cScreenObject &item, const QMultiHash<qint64, cMetaMedia *> &ends,
                     QSet<cMetaMedia *> &noted) const;
    void redrawNotedMedia(const QSet<cMetaMedia *> &media, bool all);
    // The last pointer position, stepped 32 pixels down and right past every item whose
    // centre lies within 16 pixels of it.
    QPointF freeCollectionPoint(const cScreenObject &newItem) const;
    // A device taken into a combined device with its media; another combined device's
    // members and media moved into one.
    void absorbDevice(cSurrogateAggie &into, cScreenObject &device);
    void mergeAggregate(cSurrogateAggie &into, cSurrogateAggie &other);
    // Keeps the bounds and moves shpSelected to them.
    void setSelectionBounds(vb::Single left, vb::Single top, vb::Single right, vb::Single bottom);
    // The bounds of the selected items, starting from an empty box at the drawing
    // area's far corner.
    void boundsOfSelection(vb::Single &left, vb::Single &top, vb::Single &right, vb::Single &bottom) const;

    SheetContext &m_context;
    QString m_id;
    cDesignSheet *m_design = nullptr;
    cSheetWindow *m_parent = nullptr;
    QPointer<frmChild> m_form;
    // The spreadsheet form and, to see it go, its widget.
    SpreadsheetView *m_grid = nullptr;
    QPointer<QWidget> m_gridForm;
    asActiveState m_activeState = asDesignSheet;
    QString m_title;
    std::shared_ptr<SheetSegment> m_activeMedia;
    cScreenObject *m_activeItem = nullptr;
    bool m_scaleLoaded = false;
    bool m_showGrid = false;
    std::vector<cScreenObject *> m_ver2Xref;
};

} // namespace kvdesign
