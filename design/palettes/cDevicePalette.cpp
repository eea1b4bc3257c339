/*
 * Runs a device palette: a framework sheet holding the devices, and a two-column grid of images
 * with captions that shows them. init_DesignSheet must supply the sheet before devices can be
 * created or copied. New and cloned items then follow one path: register the item, give it a
 * framework device, attach a picture, fit it into a cell, add captions and show it. Picture
 * records are shared between items, and pictures that arrive later are fitted without marking the
 * palette changed. booCheck_Save guards closing, comparing the sheet with its last checkpoint.
 */
#include "design/palettes/cDevicePalette.h"

#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/PicturePixels.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cLabel.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/model/frmExtraResources.h"
#include "design/palettes/PaletteWindow.h"
#include "design/sheet/SheetNeighbours.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PathText.h"
#include "foundation/RecentFiles.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetAction.h"
#include "platform/vb/ResumeNext.h"
#include "platform/win/Paths.h"
#include "platform/win/ScreenTwips.h"

#include <cmath>

namespace kvdesign {

PaletteWindow::~PaletteWindow() = default;

namespace {

constexpr double kSlot = 960;        // twips: one cell of the palette's grid
constexpr double kPictureSide = 480; // twips: the picture area of a cell, imgDevice(0)'s size
// An item occupies a cell when its centre lies less than this many twips from the cell's centre on
// both axes.
constexpr double kSlotTolerance = 90;

// An unset key matches nothing, not even another unset key; otherwise records lacking a key would
// all look alike. The comparison is made on text, so the number 12 equals the string "12".
bool samePictureKey(const QVariant &wanted, const QVariant &held) {
    return wanted.isValid() && held.isValid() &&
           wanted.toString().compare(held.toString(), Qt::CaseInsensitive) == 0;
}

} // namespace

cDevicePalette::cDevicePalette(PaletteContext &context)
    : m_context(context), m_fileName(kv::GetResString(2121)),
      m_later({[](const cItemPicture &) { return CellPixels(); }, kItemPictureFit,
               [this](const std::shared_ptr<cItemPicture> &picture) { showArrived(picture); }}) {}

cDevicePalette::~cDevicePalette() {
    // The context's list holds plain pointers, so this one leaves it before the palette is taken
    // apart.
    m_context.colDevicePalettes.removeAll(this);
    for (const std::shared_ptr<cScreenObject> &item : ScreenObjects)
        item->Clear(true);
    if (m_sheet)
        vb::ResumeNext([&] { m_sheet->CloseSheet(false); });
}

// Raises instead of returning a null reference, so callers need no check of their own but must be
// ready for the error. CreateDeviceFromDBRow makes this call inside its try block for that reason.
kvf::KFWDevices &cDevicePalette::KFWDevices() const {
    if (!m_sheet)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The palette has no design sheet."));
    return m_sheet->DeviceSet();
}

kvf::KFWAggies &cDevicePalette::KFWAggies() const {
    if (!m_sheet)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The palette has no design sheet."));
    return m_sheet->AggregateSet();
}

// The full name is kept for saving and the recent list; the window caption shows the file name
// alone.
void cDevicePalette::setStrFileName(const QString &name) {
    m_fileName = name;
    if (m_form)
        m_form->showCaption(kv::FileNameOnly(name));
}

controls::PictureBox *cDevicePalette::workArea() {
    return m_form ? m_form->picContents() : nullptr;
}

controls::Label *cDevicePalette::NewLabelControl() {
    return m_form ? m_form->NewLabel(true) : nullptr;
}

void cDevicePalette::showStatus(const QString &text) const {
    m_context.model.shell.ShowStatusMessage(text);
}

void cDevicePalette::moveToRecent(const QString &name) const {
    kv::MoveToFront(name, kv::settings().strRecentPalettes);
}

// --- pictures

std::shared_ptr<cItemPicture> cDevicePalette::FindPicture(const PictureKey &key) {
    // One matching key is enough, and the first record in the list wins whichever key matched.
    // GDIRef is compared with the cache key of the picture the record holds now, which AddPicture
    // may have reduced.
    for (const std::shared_ptr<cItemPicture> &p : m_pictures) {
        if (samePictureKey(key.DBIndex, p->DBIndex) || samePictureKey(key.DMIndex, p->DMIndex) ||
            samePictureKey(key.ver2Index, p->ver2Index) ||
            (key.GDIRef.isValid() && key.GDIRef.toLongLong() == p->Picture().cacheKey()))
            return p;
    }
    return nullptr;
}

std::shared_ptr<cItemPicture> cDevicePalette::AddPicture(const pictures::ShownPicture &picture,
                                                         const PictureKey &key) {
    auto p = std::make_shared<cItemPicture>();
    p->DBIndex = key.DBIndex;
    p->ver2Index = key.ver2Index;
    pictures::ShownPicture kept = picture;
    // A given DMIndex means the picture already has a row in the sheet's table, so it is not
    // stored a second time.
    if (key.DMIndex.isValid()) {
        p->DMIndex = key.DMIndex;
    } else if (m_sheet) {
        // The sheet receives the picture as it came. Only the copy held in memory is limited to
        // the cell's pixels further down, and its source is set to the stored row.
        const int index = m_sheet->StorePicture(picture);
        p->DMIndex = index;
        kept = picture.withSource(m_sheet->PictureRow(index));
    }
    p->setPicture(keptNoLargerThan(kept, CellPixels()));
    m_pictures.append(p);
    return p;
}

void cDevicePalette::DrawLater(const std::shared_ptr<cItemPicture> &picture) {
    m_later.add(picture);
}

void cDevicePalette::showArrived(const std::shared_ptr<cItemPicture> &picture) {
    // Fitting an item to its picture stores its place: a palette unchanged before is
    // unchanged after, the picture being part of what it opened.
    const bool unchanged = m_sheet && !m_sheet->DirtySinceCheckpoint();
    // Several items can share one record, so the loop goes through all of them and compares the
    // pointers, not the contents.
    for (const std::shared_ptr<cScreenObject> &item : ScreenObjects) {
        if (item->ItemPicture() != picture)
            continue;
        item->showArrivedPicture();
        // The present centre is passed back in, so the item keeps its cell and only its size
        // follows the new proportions.
        vb::ResumeNext([&] { fitInCell(*item, {item->CenterX(), item->CenterY()}); });
    }
    // Done only when the sheet was clean at the start. A checkpoint on a sheet with real changes
    // would hide them from booCheck_Save, which would then close it without asking.
    if (unchanged)
        m_sheet->Checkpoint();
}

QSize cDevicePalette::CellPixels() {
    return PixelsShowing({kPictureSide, kPictureSide});
}

// The record that shows picture: one the palette holds already, else a new one stored
// in the sheet's picture table. A source without a picture of its own shows the default.
void cDevicePalette::showPictureOf(cScreenObject &item, const pictures::ShownPicture &shown) {
    item.setItemPicture(TakePicture(shown));
}

// --- the framework sheet

bool cDevicePalette::init_DesignSheet(const QString &strName) {
    booForceSaveAs = true;
    if (!strName.isEmpty()) {
        try {
            kvf::SheetPtr opened = m_context.framework.OpenSheetFile(strName, kvf::SheetFileRole::Palette);
            m_sheet = std::move(opened);
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("init_DesignSheet for palette %1 encountered error %2: %3")
                               .arg(strName)
                               .arg(e.number())
                               .arg(e.description()));
            // A failed open leaves the error here and shows no message, while a failed new sheet
            // reports itself in a message box. In both cases m_sheet is not replaced.
            m_pending = {e.number(), e.description()};
            return false;
        }
    } else {
        try {
            m_sheet = m_context.framework.NewSheet();
        } catch (const vb::VbError &e) {
            const QString text = kv::GetResString(2120, {e.number(), e.description()});
            kv::LogMessage(text);
            kv::MsgBox(text, kv::vbOKOnly);
            return false;
        }
    }
    // The records refer to rows in a sheet's picture table, and the row numbers of an earlier
    // sheet mean nothing in this one.
    m_pictures.clear();
    m_later.restart(QStringLiteral("Palette ") + strName);
    // The palette's sheet is never the sheet the program works in.
    vb::ResumeNext([&] { m_sheet->setIsInternal(true); });
    // The checkpoint marks the state just loaded as unchanged, so closing an untouched palette
    // asks nothing. A sheet that reports a needed upgrade gets no checkpoint.
    vb::ResumeNext([&] {
        if (m_sheet->NeedsUpgrade() == 0)
            m_sheet->Checkpoint();
    });
    return true;
}

// Without a sheet this returns at once and leaves items and caption as they are. Otherwise the
// late drawing stops first, then the sheet closes, and the items are cleared before the collection
// lets go of them.
bool cDevicePalette::clear_DesignSheet() {
    if (!m_sheet)
        return true;
    m_later.restart({}); // nothing of the closed sheet is drawn any more
    vb::ResumeNext([&] { m_sheet->CloseSheet(false); });
    m_sheet.reset();
    for (const std::shared_ptr<cScreenObject> &item : ScreenObjects)
        item->Clear();
    ScreenObjects.Clear();
    setStrFileName(kv::GetResString(2121));
    return true;
}

// --- the grid

QPointF cDevicePalette::slotCentre(int slot) {
    // Cells run left to right, then down. Slot 0 is centred at (480, 480), and slot 3, in column 1
    // of row 1, at (1440, 1440).
    return {kSlot / 2 + (slot % 2) * kSlot, kSlot / 2 + (slot / 2) * kSlot};
}

double cDevicePalette::contentsHeightFor(int count) {
    // Two items share a row, rounded up: five items need (5 - 1) / 2 + 1 = 3 rows, or 2880 twips,
    // plus one pixel. An empty palette keeps one row.
    return kSlot * ((std::max(count, 1) - 1) / 2 + 1) + win::TwipsPerPixelY();
}

void cDevicePalette::sizeContentsFor(int count) {
    if (!m_form)
        return;
    const double wanted = contentsHeightFor(count);
    // The contents only grow here. When they are already high enough, the resize handling is still
    // run directly.
    if (m_form->contentsHeight() < wanted)
        m_form->setContentsHeight(wanted);
    else
        m_form->picContents_Resize();
}

// The item to be placed must already be in ScreenObjects, since its count sets how many cells are
// tried. With three items, two of them in cells 0 and 1, the new one gets cell 2 at (480, 1440).
// If every tried cell is taken, the last one is used again.
QPointF cDevicePalette::NextFreePosition() {
    const int n = ScreenObjects.Count();
    sizeContentsFor(n);
    for (int k = 0; k < n; ++k) {
        const QPointF centre = slotCentre(k);
        bool taken = false;
        for (const std::shared_ptr<cScreenObject> &item : ScreenObjects) {
            // An item without a control has no place on the grid and blocks no cell.
            if (!item->Control())
                continue;
            if (std::abs(item->CenterX() - centre.x()) < kSlotTolerance &&
                std::abs(item->CenterY() - centre.y()) < kSlotTolerance) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return centre;
    }
    return slotCentre(std::max(n - 1, 0));
}

void cDevicePalette::placeOn(cScreenObject &item, std::optional<QPointF> at) {
    fitInCell(item, at ? *at : NextFreePosition());
}

// The picture should be set before this call, because its proportions decide the size. An aspect
// of 2 gives 480 by 240 twips; around the centre (480, 480) the image then starts at (240, 360).
void cDevicePalette::fitInCell(cScreenObject &item, QPointF centre) {
    const double aspect = item.OriginalAspect();
    QSizeF size(kPictureSide, kPictureSide);
    // Without a picture there are no proportions to keep: the image fills the area.
    if (aspect > 0 && std::isfinite(aspect))
        size = QSizeF(aspect, 1).scaled(size, Qt::KeepAspectRatio);
    item.Move({centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()});
}

// --- items

cScreenObject *cDevicePalette::NewScreenObject(vb::Long intType) {
    if (!m_form)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The palette has no window."));
    controls::Image *image = m_form->NewImage();
    auto item = std::make_shared<cScreenObject>(m_context.model);
    item->ID = KVXMDPub::ControlKey(image);
    item->setParent(this);
    item->setIntType(intType);
    item->setControl(image);
    image->setVisible(true);
    image->setTag(item->ID);
    if (ItemActual *actual = item->objActual()) {
        actual->objScreenObject = item.get();
        actual->ID = item->ID;
    }
    ScreenObjects.Add(item, item->ID);
    return item.get();
}

cScreenObject *cDevicePalette::item(const QString &id) const {
    return ScreenObjects.Contains(id) ? ScreenObjects.Item(id).get() : nullptr;
}

void cDevicePalette::forgetItem(cScreenObject &item) {
    // Copied because Remove can destroy the item, and its own ID with it. Callers must not use the
    // item after forgetItem.
    const QString id = item.ID;
    item.Clear(false, true);
    if (ScreenObjects.Contains(id))
        ScreenObjects.Remove(id);
}

// The record is deleted while the surrogate can still reach it; only then is the surrogate's
// device reference dropped and the item forgotten. Use forgetItem alone when there is no framework
// record to delete.
void cDevicePalette::removeDevice(cScreenObject &item) {
    if (ItemActual *actual = item.objActual())
        if (const std::shared_ptr<kvf::FrameworkRecord> record = actual->frameworkRecord())
            record->Delete();
    if (auto *device = dynamic_cast<cSurrogateDevice *>(item.objActual()))
        device->setKFWDevice(nullptr);
    else if (auto *aggie = dynamic_cast<cSurrogateAggie *>(item.objActual()))
        aggie->setKFWDevice(nullptr);
    forgetItem(item);
}

// A member that cannot be read gives an empty text, which makes the caption functions take their
// second choice.
QString cDevicePalette::itemMember(const cScreenObject &item, const char *name) {
    ItemActual *actual = item.objActualPtr().get();
    QString text;
    if (actual)
        vb::ResumeNext([&] { text = actual->Member(QLatin1String(name)).toString(); });
    return text;
}

QString cDevicePalette::upperCaption(const cScreenObject &item) {
    const QString identifier = itemMember(item, "deviceIdentifier");
    return identifier.isEmpty() ? itemMember(item, "ManufacturerTag") : identifier;
}

QString cDevicePalette::lowerCaption(const cScreenObject &item) {
    const QString alternate = itemMember(item, "AlternateIdentifier");
    return alternate.isEmpty() ? itemMember(item, "NickName") : alternate;
}

// Relies on the order in which addCaptions adds the labels: the first gets the upper text, the
// second the lower. A label of another type still uses up its turn, and further labels are left
// alone.
void cDevicePalette::refreshCaptions(cScreenObject &item) {
    const QString texts[] = {upperCaption(item), lowerCaption(item)};
    int i = 0;
    for (const std::shared_ptr<ItemLabel> &label : item.Labels) {
        if (i >= 2)
            break;
        if (auto *caption = dynamic_cast<cLabel *>(label.get()))
            caption->setCaption(texts[i]);
        ++i;
    }
}

void cDevicePalette::AddCaptionLabel(cScreenObject &item, vb::Integer position, const QString &text) {
    LabelServices *labels = m_context.model.labels;
    controls::Control *control = item.Control();
    if (!labels || !control)
        return;
    const std::shared_ptr<ItemLabel> label = labels->NewLabel(item, *control);
    if (auto *caption = dynamic_cast<cLabel *>(label.get())) {
        caption->setCaption(text);
        caption->setPosition(position);
    }
    // The caption and position are set before this, so the label is placed with its final values.
    label->MoveIntoPosition();
    item.Labels.Add(label, label->ID());
}

void cDevicePalette::addCaptions(cScreenObject &item) {
    AddCaptionLabel(item, 2, upperCaption(item));
    AddCaptionLabel(item, 6, lowerCaption(item));
}

cSurrogateDevice *cDevicePalette::CreateDeviceFromDBRow(vb::Long lngRowId) {
    cScreenObject *item = nullptr;
    vb::ResumeNext([&] { item = NewScreenObject(sotDevice); });
    auto *surrogate = item ? dynamic_cast<cSurrogateDevice *>(item->objActual()) : nullptr;
    if (!surrogate)
        return nullptr;
    // Failures up to here leave no device to show, so the user is told and the item is taken back.
    // The later steps each run under their own ResumeNext: a missing picture does not prevent
    // placing, captions or visibility.
    try {
        surrogate->setKFWDevice(KFWDevices().CreateFromRowId(lngRowId));
        if (!surrogate->KFWDevice())
            vb::raise(vb::Err::InvalidCall, QStringLiteral("The row gave no device."));
    } catch (const vb::VbError &e) {
        const QString text = kv::GetResString(2113, {lngRowId, e.number(), e.description()});
        kv::LogMessage(text);
        kv::MsgBox(text, kv::vbOKOnly);
        // An item without a device would show an empty picture that nothing can fill.
        forgetItem(*item);
        return nullptr;
    }
    vb::ResumeNext([&] {
        const vb::Long icon = surrogate->DisplayIcon();
        PictureKey key;
        key.DBIndex = icon;
        // The icon number is the key, so devices with the same icon share one record and getPix is
        // called only for an icon the palette does not hold yet.
        std::shared_ptr<cItemPicture> held = FindPicture(key);
        if (!held)
            held = AddDevicePicture(
                m_context.model.devicePictures.getPix(kv::settings().strDeviceDatabasePath, icon), key);
        item->setItemPicture(held);
    });
    // Follows the picture step because the fit reads the picture's proportions. No position is
    // given, so the next free cell is taken.
    vb::ResumeNext([&] { placeOn(*item, std::nullopt); });
    vb::ResumeNext([&] { addCaptions(*item); });
    vb::ResumeNext([&] { item->setVisible(true); });
    return surrogate;
}

// A copied item: the source's picture, the picture's proportions, its place, captions.
void cDevicePalette::showCopy(cScreenObject &item, const cScreenObject *from, std::optional<QPointF> at) {
    showPictureOf(item,
                  from && from->ItemPicture() ? from->ItemPicture()->Picture() : pictures::ShownPicture());
    // Must follow the picture, whose proportions the fit needs. A given position is used as the
    // centre without checking whether the cell is free.
    placeOn(item, at);
    addCaptions(item);
    item.setVisible(true);
}

cSurrogateDevice *cDevicePalette::CloneDevice(cSurrogateDevice &Source, std::optional<QPointF> at) {
    if (!Source.KFWDevice())
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The device to copy has no framework device."));
    // Whole or taken back, also where storing its picture committed the copy first.
    const kvf::SheetAction action(m_sheet.get());
    cScreenObject *item = NewScreenObject(sotDevice);
    auto *surrogate = static_cast<cSurrogateDevice *>(item->objActual());
    try {
        surrogate->setKFWDevice(KFWDevices().CopyDevice(Source.KFWDevice()));
        // The copy names the source's picture row until its own picture is stored here.
        showCopy(*item, Source.objScreenObject, at);
        // Stays inside the try block so that a rolled back action also removes the item from the
        // palette. The caller then receives the error, not a surrogate without a lasting record.
        action.raiseIfRolledBack();
    } catch (...) {
        removeDevice(*item);
        throw;
    }
    return surrogate;
}

namespace {
// The place of device among the members of aggregate; 0 when it is not one.
int memberPosition(const kvf::FrameworkAggregate &aggregate, const kvf::DevicePtr &device) {
    const kvf::FrameworkObjectList members = aggregate.Objects(1);
    // A null device skips the loop and gives 0, the same answer as a device that is not a member.
    for (int i = 0; device && i < members.ObjectCount(); ++i)
        if (members.Item(i) && members.Item(i)->ID() == device->ID())
            return i;
    return 0;
}
} // namespace

cSurrogateAggie *cDevicePalette::CloneAggie(cSurrogateAggie &Source, std::optional<QPointF> at) {
    const kvf::SheetAction action(m_sheet.get());
    cScreenObject *item = NewScreenObject(sotAggie);
    auto *surrogate = static_cast<cSurrogateAggie *>(item->objActual());
    {
        // The copy runs in the select state without a word or pointer of its own.
        StateOverride selecting(m_context.model.states, ST_Select);
        vb::ResumeNext([&] { surrogate->setKFWDevice(KFWAggies().CopyAggregate(Source.KFWDevice())); });
    }
    // Unlike CloneDevice, a failed copy of the aggregate is not raised: the surrogate stays
    // without a device, the item is dropped and the caller must handle nullptr.
    if (!surrogate->KFWDevice()) {
        forgetItem(*item);
        return nullptr;
    }
    vb::ResumeNext([&] {
        // The copy's primary device is found by position, which relies on the copy listing its
        // members in the source's order. If the source's primary is at index 2, member 2 of the
        // copy is taken; with too few members none is set.
        const int i = memberPosition(*Source.KFWDevice(), Source.PrimaryDevice());
        const kvf::FrameworkObjectList members = surrogate->KFWDevice()->Objects(1);
        if (i < members.ObjectCount())
            surrogate->setPrimaryDevice(std::static_pointer_cast<kvf::FrameworkDevice>(members.Item(i)));
    });
    try {
        showCopy(*item, Source.objScreenObject, at);
        action.raiseIfRolledBack(); // also a copy of the combined device that was passed over
    } catch (...) {
        removeDevice(*item); // a picture that cannot be stored adds nothing
        throw;
    }
    return surrogate;
}

// --- saving

bool cDevicePalette::Save() {
    m_context.model.states.SetState(ST_SavingPalette);
    showStatus(kv::GetResString(2108));
    bool saved = false;
    try {
        // A palette without a sheet counts as a failed save. Errors are logged and turned into
        // false, so callers need only test the result.
        saved = m_sheet && m_sheet->SaveSheet();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("Saving device palette %1 failed %2: %3")
                           .arg(m_fileName)
                           .arg(e.number())
                           .arg(e.description()));
    }
    if (!saved) {
        kv::LogMessage(QStringLiteral("Unable to save device palette!"));
        showStatus(kv::GetResString(2111));
        return false;
    }
    moveToRecent(m_fileName);
    showStatus(kv::GetResString(2109));
    return true;
}

bool cDevicePalette::SaveAs(const QString &strName) {
    m_context.model.states.SetState(ST_SavingPalette);
    showStatus(kv::GetResString(2108));
    bool saved = false;
    try {
        saved = m_sheet && m_sheet->SaveSheetAs(strName);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("Saving device palette as %1 failed %2: %3")
                           .arg(strName)
                           .arg(e.number())
                           .arg(e.description()));
    }
    if (!saved) {
        showStatus(kv::GetResString(2110));
        return false;
    }
    // The name changes only after a successful save; a failure leaves the palette under its former
    // name and the recent list untouched.
    setStrFileName(strName);
    moveToRecent(strName);
    showStatus(kv::GetResString(2109));
    return true;
}

QStringList paletteNameFilters() {
    // Text 2107 holds pairs of a description and a pattern, separated by "|".
    const QStringList parts = kv::GetResString(2107).split(u'|');
    QStringList filters;
    // The pair "Palettes (*.kdp)" and "*.kdp" becomes "Palettes (*.kdp)": the description is cut
    // at its first parenthesis so the pattern does not appear twice. A last part without a partner
    // is ignored.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i].section(u'(', 0, 0).trimmed(), parts[i + 1]));
    return filters;
}

SaveAsRequest paletteOpenRequest() {
    SaveAsRequest request;
    request.title = kv::GetResString(4002);
    request.folder = kv::settings().strPaletteDirectory;
    request.nameFilters = paletteNameFilters();
    request.defaultSuffix = QStringLiteral("kdp");
    request.mustExist = true;
    return request;
}

// Returns true when the caller must stop, and false when it may go on. On false the sheet has also
// been closed and the items cleared, unless dontClear is set.
bool cDevicePalette::booCheck_Save(bool dontClear) {
    if (!m_sheet)
        return false;
    bool dirty = true;
    try {
        dirty = m_sheet->DirtySinceCheckpoint();
    } catch (const vb::VbError &e) {
        // Unknown means changed: asking once too often loses nothing.
        kv::LogMessage(QStringLiteral("DM.DirtySinceCheckpoint returned error %1 (&H%2): %3\r\n\r\n"
                                      "Treating it as changed.")
                           .arg(e.number())
                           .arg(QString::number(e.number(), 16).toUpper())
                           .arg(e.description()));
    }
    if (!dirty) {
        if (!dontClear)
            clear_DesignSheet();
        return false;
    }
    bool cancel = false;
    switch (kv::MsgBox(kv::GetResString(2106, {kv::FileNameOnly(m_fileName)}),
                       kv::vbYesNoCancel | kv::vbQuestion)) {
    case kv::vbYes:
        if (booForceSaveAs) {
            SaveAsRequest request;
            request.title = kv::GetResString(3035);
            request.folder = kv::settings().strPaletteDirectory;
            request.fileName = m_fileName;
            request.nameFilters = paletteNameFilters();
            request.defaultSuffix = QStringLiteral("kdp");
            const std::optional<QString> chosen = m_form ? m_form->ShowSave(request) : std::nullopt;
            // A dismissed dialog, an empty name or a palette without a window all count as
            // cancelling, so nothing is closed.
            if (!chosen || chosen->isEmpty()) {
                showStatus(kv::GetResString(2092));
                cancel = true;
            } else {
                // A failed save counts as cancelling too; otherwise the clearing below would throw
                // away changes that reached no file.
                cancel = !SaveAs(*chosen);
            }
        } else {
            cancel = !Save();
        }
        break;
    // Leaves cancel false, so the sheet is closed below and its changes are dropped, unless
    // dontClear keeps it open.
    case kv::vbNo:
        kv::LogTrace(QStringLiteral("they said no save..."));
        break;
    // Every answer other than Yes or No is treated as Cancel, which keeps the sheet and its
    // changes.
    default:
        showStatus(kv::GetResString(2092));
        cancel = true;
        break;
    }
    if (!cancel && !dontClear)
        clear_DesignSheet();
    return cancel;
}

} // namespace kvdesign
