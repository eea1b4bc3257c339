// cDevicePalette.h - a device palette: ready-made devices and combined devices that the
// user keeps at hand and drags onto sheets. It holds one framework sheet (the .kdp
// file) with the palette's devices, one item per device or combined device on a grid of
// two columns of 960-twip cells, the pictures the items share, and the file's name.
// Items are shown by its window (PaletteWindow), set once by whoever makes the palette.
#pragma once

#include "design/model/ItemParent.h"
#include "design/model/PicturesDrawnLater.h"
#include "design/model/cScreenObject.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/vb/Collection.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>

namespace kvf {
class KVFramework;
}

namespace kvdesign {

class ModelContext;
class PaletteWindow;
class SaveAsDialog;
class cDevicePalette;
class cSurrogateAggie;
class cSurrogateDevice;
struct SaveAsRequest;

// What every palette of the program shares: the model's services, the design manager,
// and the open palettes (colDevicePalettes).
struct PaletteContext {
    ModelContext &model;
    kvf::KVFramework &framework;
    QList<cDevicePalette *> colDevicePalettes;

    // The open palette other than `except` that shows the file (compared as canonical
    // paths), nullptr when none does; palettes without a file of their own are passed over.
    cDevicePalette *paletteShowing(const QString &fileName, const cDevicePalette *except = nullptr) const;
};

// The file dialogs' filter of palette files (text 2107).
QStringList paletteNameFilters();
// The open dialog of a palette file ("Load Device Palette", in the palette folder).
SaveAsRequest paletteOpenRequest();

class cDevicePalette : public ItemParent, public PictureCache {
public:
    explicit cDevicePalette(PaletteContext &context);
    ~cDevicePalette() override;
    cDevicePalette(const cDevicePalette &) = delete;
    cDevicePalette &operator=(const cDevicePalette &) = delete;

    PaletteContext &context() const { return m_context; }

    // The window number and "Palette"; the key in colDevicePalettes.
    QString ID() const override { return m_id; }
    void setID(const QString &id) { m_id = id; }
    vb::Collection<std::shared_ptr<cScreenObject>> ScreenObjects; // by item ID
    bool booForceSaveAs = false;                                  // the next save asks for a file name

    // The palette's framework sheet; nullptr before init_DesignSheet and after
    // clear_DesignSheet.
    kvf::FrameworkDesignSheet *KVDesignSheet() override { return m_sheet.get(); }
    kvf::SheetPtr sheet() const { return m_sheet; }
    kvf::KFWDevices &KFWDevices() const;
    kvf::KFWAggies &KFWAggies() const;

    PaletteWindow *PaletteForm() const { return m_form; }
    void setPaletteForm(PaletteWindow *form) { m_form = form; }
    // The file, or "[Empty]" / "[Error]"; a let shows the name without folder as the
    // window's caption.
    QString strFileName() const { return m_fileName; }
    void setStrFileName(const QString &name);

    // --- pictures shared by the items
    std::shared_ptr<cItemPicture> FindPicture(const PictureKey &key) override;
    // A cell keeps no more of a picture than the cell shows; the picture is stored whole.
    std::shared_ptr<cItemPicture> AddPicture(const pictures::ShownPicture &picture,
                                             const PictureKey &key) override;
    void DrawLater(const std::shared_ptr<cItemPicture> &picture) override;
    // Its cells fit a picture inside: in the open and when drawn later alike.
    static constexpr pictures::PictureFit kItemPictureFit = pictures::PictureFit::NoLargerThan;
    pictures::PictureFit ItemPictureFit() const override { return kItemPictureFit; }
    int pictureCount() const { return int(m_pictures.size()); }
    // The pixels of a cell's picture area.
    static QSize CellPixels();

    // --- saving
    // Asks about unsaved changes; True means cancelled: the caller must not close. Not
    // cancelled and without dontClear, the palette is closed.
    bool booCheck_Save(bool dontClear = false);
    bool SaveAs(const QString &strName);
    bool Save();

    // --- items
    // A new device item from a device database row, on the next free slot; nullptr (and
    // the message 2113) when the row gives no device.
    cSurrogateDevice *CreateDeviceFromDBRow(vb::Long lngRowId);
    // Copies in this palette's sheet, centred on at, else on the next free slot. A
    // combined device that cannot be copied gives nullptr; a device raises.
    cSurrogateDevice *CloneDevice(cSurrogateDevice &Source, std::optional<QPointF> at = {});
    cSurrogateAggie *CloneAggie(cSurrogateAggie &Source, std::optional<QPointF> at = {});
    // A new empty item of a kind (1 device, 6 combined device) on a new image.
    cScreenObject *NewScreenObject(vb::Long intType);
    // Takes the item out of the palette: its framework object deleted, the item cleared.
    void removeDevice(cScreenObject &item);
    // The item whose image has that ID; nullptr for none.
    cScreenObject *item(const QString &id) const;

    // --- opening
    bool LoadPalette(const QString &strFName);
    // -1 read, 0 failed, 1 not opened, 2 a version-2 file.
    int LoadVer3Palette(const QString &strFName);
    // -1 read, 0 failed, 1 no new sheet.
    int LoadVer2Palette(const QString &strFName);
    bool init_DesignSheet(const QString &strName = {});
    bool clear_DesignSheet();

    // A data member of an item's device as text; "" where the item has none.
    static QString itemMember(const cScreenObject &item, const char *name);
    // The caption texts of an item: the identifier (else the manufacturer tag) above,
    // the alternate identifier (else the nickname) below.
    static QString upperCaption(const cScreenObject &item);
    static QString lowerCaption(const cScreenObject &item);
    // The centre of grid slot k (from 0), two to a row; the contents' height for n items.
    static QPointF slotCentre(int slot);
    static double contentsHeightFor(int count);
    // Shows an item's captions again from its device.
    static void refreshCaptions(cScreenObject &item);
    // Sizes the item's image to its picture's proportions inside the picture area of a
    // cell (the model image's 480 twips square) and centres it at centre: a tall or wide
    // picture then leaves the captions above and below it, and the next cells, alone.
    static void fitInCell(cScreenObject &item, QPointF centre);

    // --- ItemParent
    bool isSheetWindow() const override { return false; }
    QString Title() const override { return m_fileName; }
    float sngZoomFactor() const override { return 1; }
    PictureCache *DesignSheet() override { return this; }
    controls::PictureBox *workArea() override;
    controls::Shape *NewMarker(controls::Control &) override { return nullptr; }
    controls::Label *NewLabelControl() override;
    int ActiveState() const override { return 0; }
    void Reorder() override {}
    QList<ConnectedSegment *> connectedSegments() override { return {}; }
    std::unique_ptr<ItemTracker> NewTracker(cScreenObject &) override { return nullptr; }
    bool isActiveItem(const cScreenObject &) const override { return false; }

private:
    struct PendingError {
        int number = 0;
        QString description;
    };
    QPointF NextFreePosition();
    void sizeContentsFor(int count);
    void AddCaptionLabel(cScreenObject &item, vb::Integer position, const QString &text);
    void addCaptions(cScreenObject &item);
    void showPictureOf(cScreenObject &item, const pictures::ShownPicture &picture);
    // Shows a picture drawn later in its items, fitted to its own proportions.
    void showArrived(const std::shared_ptr<cItemPicture> &picture);
    void placeOn(cScreenObject &item, std::optional<QPointF> at); // fitted, at the next free slot by default
    void showCopy(cScreenObject &item, const cScreenObject *from, std::optional<QPointF> at);
    void forgetItem(cScreenObject &item);
    void showStatus(const QString &text) const;
    void moveToRecent(const QString &name) const;

    PaletteContext &m_context;
    QString m_id;
    kvf::SheetPtr m_sheet;
    PaletteWindow *m_form = nullptr;
    QString m_fileName;
    QList<std::shared_ptr<cItemPicture>> m_pictures; // colPictures
    PendingError m_pending;                          // the error a step left for LoadPalette
    PicturesDrawnLater m_later;                      // the pictures its open left for later
};

} // namespace kvdesign
