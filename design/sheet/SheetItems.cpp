// SheetItems.cpp - the items a sheet window makes: image items, free pictures and texts,
// devices from the device database, combined devices, copies and moves of devices from
// other windows and palettes; the automation entry points that add devices; and the
// lookup of a device on the sheet.
#include "design/model/ItemActual.h"
#include "design/model/ItemLabel.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/WholeAction.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/controls/Label.h"
#include "platform/controls/PaintingHold.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

namespace kvdesign {

namespace {

// "The device was not added, because its picture could not be stored ..."
constexpr int kDropTakenBack = 4271;

// Reads a member by its name, so devices and combined devices can share the code that names them.
QString textOf(const ItemActual &actual, const char *member) {
    return actual.Member(QLatin1String(member)).toString();
}

} // namespace

// --- the basic factories ---

std::shared_ptr<cScreenObject> cSheetWindow::newItem(vb::Long kind, controls::Control *control) {
    auto item = std::make_shared<cScreenObject>(m_context.model);
    // The item's ID is derived from its control and is also the key under which the callers file
    // it in ScreenObjects.
    item->ID = KVXMDPub::ControlKey(control);
    item->setParent(this);
    // A kind of 0 leaves the type unset; any other kind gives the item its actual object, which
    // the callers use straight away.
    if (kind != 0)
        item->setIntType(kind);
    item->setControl(control);
    // The tag carries the ID, so the item can be looked up again from its control.
    if (control)
        control->setTag(item->ID);
    return item;
}

std::shared_ptr<cScreenObject> cSheetWindow::NewScreenDevice(controls::Control *ctlControl,
                                                             vb::Long intType) {
    // A caller may bring its own control; otherwise the drawing form makes a new image for the
    // item.
    controls::Control *control = ctlControl ? ctlControl : form().NewImage();
    std::shared_ptr<cScreenObject> item = newItem(intType, control);
    ScreenObjects.Add(item, item->ID);
    if (intType == sotPicture)
        item->objActual()->setBooInitComplete(true);
    return item;
}

std::shared_ptr<cScreenObject> cSheetWindow::NewPicture() {
    auto item = std::make_shared<cScreenObject>(m_context.model);
    item->setParent(this);
    item->setIntType(sotPicture); // the free picture makes its own control and ID
    // Filed only now, because the ID that serves as key does not exist before the type is set.
    ScreenObjects.Add(item, item->ID);
    // While a file is being loaded the picture is not yet marked as complete here.
    if (m_context.states().st_state != ST_LoadingFile)
        item->objActual()->setBooInitComplete(true);
    return item;
}

std::shared_ptr<cScreenObject> cSheetWindow::NewLabel() {
    auto item = std::make_shared<cScreenObject>(m_context.model);
    item->setParent(this);
    item->setIntType(sotText); // the free text makes its own label control and ID
    if (auto *label = dynamic_cast<controls::Label *>(item->Control())) {
        label->setAutoSize(true);
        label->setWordWrap(true);
        label->setCaption(QString());
        label->setWidth(1000);
    }
    ScreenObjects.Add(item, item->ID);
    return item;
}

void cSheetWindow::removeItem(const std::shared_ptr<cScreenObject> &item) {
    // The item must be held by a pointer outside ScreenObjects, as the callers here do with a
    // local one, because Remove drops the collection's share and Clear still needs the item.
    if (ScreenObjects.Contains(item->ID))
        ScreenObjects.Remove(item->ID);
    // An error while clearing is passed over, so it cannot take the place of the failure that led
    // here.
    vb::ResumeNext([&] { item->Clear(false, true); });
}

// --- devices from the device database ---

cSurrogateDevice *
cSheetWindow::createDatabaseDevice(const std::function<kvf::DevicePtr()> &make,
                                   const std::function<QString(const vb::VbError &)> &failure, bool byRow,
                                   bool varVisible, std::optional<vb::Single> varSize) {
    // Common path of the two database factories, which differ in how they make the device, word a
    // failure and number the name. Up to setKFWDevice a failure undoes the item; after that each
    // step may fail alone and the device is still returned.
    std::shared_ptr<cScreenObject> item = NewScreenDevice(nullptr, sotDevice);
    auto *surrogate = static_cast<cSurrogateDevice *>(item->objActual());
    kvf::DevicePtr device;
    try {
        // Tested here, inside the try, so that the factories' make functions can use
        // m_design->KFWDevices without a test and a missing set is reported like any other
        // failure.
        if (!m_design || !m_design->KFWDevices)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no device set."));
        device = make();
        surrogate->setKFWDevice(device);
    } catch (const vb::VbError &e) {
        const QString text = failure(e);
        kv::LogMessage(text);
        kv::MsgBox(text, kv::vbOKOnly);
        // An item without a framework object has nothing to show or save.
        removeItem(item);
        // The user has already been told, so callers need only stop on nullptr.
        return nullptr;
    }
    // From here on a partly dressed device still reaches the caller.
    vb::ResumeNext([&] { device->setExtraData(item->ID); });
    vb::ResumeNext([&] {
        if (textOf(*surrogate, "deviceIdentifier").isEmpty()) {
            // A device made by row takes the number of its framework object, one made by part
            // number takes the count of items, this one included. On a sheet that held two items,
            // a category of Switch gives "Switch 3".
            const QString number =
                byRow ? QString::number(device->ID()) : QString::number(ScreenObjects.Count());
            surrogate->SetMember(QStringLiteral("deviceIdentifier"),
                                 textOf(*surrogate, "DeviceCategory") + u' ' + number);
        }
    });
    // Stays false when a step below raises before the picture is known, so the reset further down
    // also covers a failed lookup.
    bool pictured = false;
    vb::ResumeNext([&] {
        PictureKey key;
        key.DBIndex = surrogate->DisplayIcon();
        // The design is asked first, so the picture is fetched from the device database only when
        // the design does not hold it under this key.
        std::shared_ptr<cItemPicture> picture = m_design->FindPicture(key);
        if (!picture)
            picture = m_design->AddDevicePicture(
                m_context.model.devicePictures.getPix(kv::settings().strDeviceDatabasePath,
                                                      surrogate->DisplayIcon()),
                key);
        pictured = picture != nullptr;
        item->setItemPicture(picture);
    });
    // Without a picture the device names no picture row: the device database's number would
    // name another row of the design, or none.
    if (!pictured)
        vb::ResumeNext([&] { surrogate->setDisplayIcon(0); });
    // The proportions come from the picture, so this follows it, and the optional size is applied
    // to the corrected shape.
    vb::ResumeNext([&] { item->ResetAspectRatio(); });
    if (varSize)
        vb::ResumeNext([&] { item->Resize(*varSize); });
    vb::ResumeNext([&] { item->setVisible(varVisible); });
    return surrogate;
}

// Makes a device from its row in the device database. It passes true for byRow, so an unnamed
// device is numbered by its framework ID.
cSurrogateDevice *cSheetWindow::CreateDeviceFromDBRow(vb::Long lngRowId, bool varVisible,
                                                      std::optional<vb::Single> varSize) {
    return createDatabaseDevice([&] { return m_design->KFWDevices->CreateFromRowId(lngRowId); },
                                [&](const vb::VbError &e) {
                                    return kv::GetResString(2199, {lngRowId, e.number(), e.description()});
                                },
                                true, varVisible, varSize);
}

// Makes a device from manufacturer and part number. An unnamed device is numbered by the count of
// items on the sheet.
cSurrogateDevice *cSheetWindow::CreateDeviceFromDBMTPN(const QString &strManTag, const QString &strPartNo,
                                                       bool varVisible, std::optional<vb::Single> varSize) {
    return createDatabaseDevice(
        [&] { return m_design->KFWDevices->CreateFromPartNumber(strManTag, strPartNo); },
        [&](const vb::VbError &e) {
            return kv::GetResString(2200, {strManTag, strPartNo, e.number(), e.description()});
        },
        false, varVisible, varSize);
}

// Unlike the database factories this one shows no message: a failure removes the half-made item
// and goes on to the caller, so the result is never nullptr.
cSurrogateAggie *cSheetWindow::CreateAggregate(bool varVisible) {
    std::shared_ptr<cScreenObject> item = NewScreenDevice(nullptr, sotAggie);
    auto *surrogate = static_cast<cSurrogateAggie *>(item->objActual());
    try {
        if (!m_design || !m_design->KFWAggies)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no set of combined devices."));
        surrogate->setKFWDevice(m_design->KFWAggies->Create());
    } catch (...) {
        removeItem(item);
        throw;
    }
    item->setVisible(varVisible);
    // A name the new aggregate already has is kept; otherwise it is built from the category and
    // the item count, which includes this item.
    if (textOf(*surrogate, "deviceIdentifier").isEmpty())
        surrogate->SetMember(QStringLiteral("deviceIdentifier"), textOf(*surrogate, "DeviceCategory") + u' ' +
                                                                     QString::number(ScreenObjects.Count()));
    return surrogate;
}

// --- copies and moves ---

namespace {

// The position of device in the aggregate's device list (from 0); 0 when it is not there.
int memberIndex(const kvf::FrameworkAggregate &aggregate, const kvf::DevicePtr &device) {
    const kvf::FrameworkObjectList members = aggregate.Objects(1);
    for (int i = 0; i < members.ObjectCount(); ++i)
        if (members.Item(i) == device)
            return i;
    return 0;
}

} // namespace

// Serves both moves and copies. With varNewActual false the new item takes over the source's own
// actual object; with true a separate framework object is made by newCopyOf. It returns nullptr
// when the copy is of an unsupported kind or its picture could not be stored; other failures are
// raised.
ItemActual *cSheetWindow::CloneDevice(ItemActual &Source, bool varNewActual, bool varVisible) {
    kv::LogTrace(QStringLiteral("entering clonedevice with varnewactual = ") +
                 (varNewActual ? QStringLiteral("True") : QStringLiteral("False")));
    std::shared_ptr<cScreenObject> item;
    if (!varNewActual) {
        // A move needs the item that shows the source, because its place and picture come from
        // there.
        if (!Source.objScreenObject)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The item to move has no item."));
        item = CopyScreenDevice(*Source.objScreenObject);
    } else {
        // Covers the making of the copy only; it ends with this block, before the item is shown.
        WholeAction action(*this, kDropTakenBack);
        item = newCopyOf(Source, action);
        if (!item)
            return nullptr;
    }
    // A copy that cannot be shown is still returned, whereas in a move the error reaches the
    // caller.
    if (varNewActual)
        vb::ResumeNext([&] { item->setVisible(varVisible); });
    else
        item->setVisible(varVisible);
    return item->objActual();
}

// Makes the item, then its framework object, then its picture, all under the caller's action. It
// returns nullptr for an unsupported kind or a refused picture, and raises when the framework copy
// fails. NewDeviceFromPalette and CloneDevice share it.
std::shared_ptr<cScreenObject> cSheetWindow::newCopyOf(ItemActual &Source, WholeAction &action) {
    const sotType kind = Source.kind();
    if (kind != sotDevice && kind != sotAggie) {
        kv::LogMessage(QStringLiteral("don't support cloning of objects with type %1").arg(kind));
        return nullptr;
    }
    std::shared_ptr<cScreenObject> item = NewScreenDevice(nullptr, kind);
    // Told to the action at once, before any step that can fail, so that the action knows which
    // item to take back.
    action.made(*item);
    std::shared_ptr<kvf::FrameworkRecord> copy;
    try {
        if (!m_design)
            vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The window has no design."));
        if (kind == sotDevice) {
            // The cast holds because the kind was narrowed to device or combined device above; the
            // same goes for the new item, which was made with that kind.
            auto &source = static_cast<cSurrogateDevice &>(Source);
            if (!source.KFWDevice())
                vb::raise(vb::Err::ObjectNotSet,
                          QStringLiteral("The device to copy has no framework device."));
            kvf::DevicePtr device = m_design->KFWDevices->CopyDevice(source.KFWDevice());
            static_cast<cSurrogateDevice *>(item->objActual())->setKFWDevice(device);
            copy = device;
        } else {
            copy = cloneAggregate(static_cast<cSurrogateAggie &>(Source),
                                  *static_cast<cSurrogateAggie *>(item->objActual()));
        }
    } catch (...) {
        removeItem(item); // an item without a framework object has nothing to show
        throw;
    }
    try {
        // A copy whose back reference cannot be written is still usable, so the error is only
        // logged.
        copy->setExtraData(item->ID);
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("error setting extradata... %1: %2").arg(e.number()).arg(e.description()));
    }
    // A rollback in a step passed over is told as itself, not as the picture refused after it.
    action.raiseIfRolledBack();
    const cScreenObject *sourceItem = Source.objScreenObject;
    try {
        // A source without an item or a picture hands over an empty picture, so both cases take
        // the same path.
        action.givePicture(*item, sourceItem && sourceItem->ItemPicture()
                                      ? sourceItem->ItemPicture()->Picture()
                                      : pictures::ShownPicture());
    } catch (const PictureNotStored &e) {
        // Undoes the whole drop, the item included, so the caller gets nullptr and must not touch
        // the copy.
        action.takeBack(e);
        return nullptr;
    }
    vb::ResumeNext([&] { item->ResetAspectRatio(); });
    // Asked again because the step just above passes errors over and could have hidden a rollback.
    action.raiseIfRolledBack();
    return item;
}

std::shared_ptr<kvf::FrameworkRecord> cSheetWindow::cloneAggregate(cSurrogateAggie &source,
                                                                   cSurrogateAggie &target) {
    // Stays empty if copying fails. The user is then told and the target gets a new, empty
    // combined device, so the caller receives a framework object or an exception.
    kvf::AggregatePtr copy;
    {
        // The copy runs in the select state without a word or pointer of its own.
        StateOverride selecting(m_context.states(), ST_Select);
        try {
            copy = m_design->KFWAggies->CopyAggregate(source.KFWDevice());
        } catch (const vb::VbError &e) {
            copy.reset();
            kv::MsgBox(kv::GetResString(2540, {e.number(), e.description()}), kv::vbOKOnly);
        }
    }
    if (!copy) {
        target.setKFWDevice(m_design->KFWAggies->Create());
        return target.KFWDevice();
    }
    target.setKFWDevice(copy);
    // The copy has devices of its own, so the primary one is found by position: if it is third in
    // the source, index 2 is taken from the copy's list. This relies on the copy keeping the order
    // of its devices.
    const int i = memberIndex(*source.KFWDevice(), source.PrimaryDevice());
    const kvf::FrameworkObjectList members = copy->Objects(1);
    // An empty list gives index 0 with a count of 0, and the primary device is then left unset.
    if (i < members.ObjectCount())
        target.setPrimaryDevice(std::static_pointer_cast<kvf::FrameworkDevice>(members.Item(i)));
    return copy;
}

// Moves rather than copies: the new item shares the source's actual object, and the source is
// hidden but not removed here. Whoever moves a device must still deal with the old item.
std::shared_ptr<cScreenObject> cSheetWindow::CopyScreenDevice(cScreenObject &objSource) {
    controls::Image *control = form().NewImage();
    objSource.setVisible(false);
    // The zoom is taken off and the place written back while the actual object still belongs to
    // the source item, before the relinking below.
    objSource.setZoomFactor(1);
    objSource.Move({objSource.Left(), objSource.Top()}); // its framework object keeps its unzoomed place
    auto item = std::make_shared<cScreenObject>(m_context.model);
    item->ID = KVXMDPub::ControlKey(control);
    item->setParent(this);
    // The shared actual object is put in place before the type is set, the reverse of the
    // factories above, where setting the type supplies a new one.
    item->setObjActual(objSource.objActualPtr());
    item->setIntType(objSource.intType());
    item->setControl(control);
    control->setTag(item->ID);
    if (ItemActual *actual = item->objActual()) {
        // From here the actual object answers for the new item, though the source item still holds
        // a pointer to it.
        actual->objScreenObject = item.get();
        actual->ID = item->ID;
        // The back reference names the item that shows the object now.
        if (const std::shared_ptr<kvf::FrameworkRecord> record = actual->frameworkRecord())
            vb::ResumeNext([&] { record->setExtraData(item->ID); });
    }
    // The picture is entered in this window's design, which may differ from the design the source
    // came from.
    if (m_design)
        item->setItemPicture(m_design->TakePicture(
            objSource.ItemPicture() ? objSource.ItemPicture()->Picture() : pictures::ShownPicture()));
    ScreenObjects.Add(item, item->ID);
    return item;
}

// Drops a palette item on the sheet as a new device centred at the given point. It returns nullptr
// when the copy was refused and its drop taken back, or when the kind cannot be copied.
cScreenObject *cSheetWindow::NewDeviceFromPalette(cScreenObject &Source, vb::Single sngX, vb::Single sngY) {
    ItemActual *actual = Source.objActual();
    if (!actual)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The palette item has no device."));
    // The copy and what dresses it are one drop, whole or taken back.
    WholeAction action(*this, kDropTakenBack);
    const std::shared_ptr<cScreenObject> copied = newCopyOf(*actual, action);
    if (!copied)
        return nullptr;
    cScreenObject *item = copied.get();
    ItemActual *surrogate = item->objActual();
    // Kept hidden while it is named and placed; showNewDevice shows it at the end.
    vb::ResumeNext([&] { item->setVisible(false); });
    const std::shared_ptr<kvf::FrameworkRecord> record = surrogate->frameworkRecord();
    // The name copied from the palette is replaced by category and framework ID, and by 0 without
    // a record. It must be set before showNewDevice, which makes the labels.
    surrogate->SetMember(QStringLiteral("deviceIdentifier"), textOf(*surrogate, "DeviceCategory") + u' ' +
                                                                 QString::number(record ? record->ID() : 0));
    showNewDevice(*item, sngX, sngY);
    // A last look before the item is handed out, since steps passed over on the way may have
    // hidden a rollback.
    action.raiseIfRolledBack();
    return item;
}

// The order counts: snapping shifts the centred item onto the grid, labels are made at its final
// place, and only then is it shown. With snapping on, the centre can therefore end a little off X
// and Y. The item must have a control.
void cSheetWindow::showNewDevice(cScreenObject &item, vb::Single X, vb::Single Y) {
    item.Center(X, Y);
    if (kv::settings().snapGrid)
        KVXMDPub::SnapToGrid(*item.Control(), zoomFactor());
    if (m_context.model.labels)
        m_context.model.labels->SerializeLabels(item, kv::settings().defaultDeviceLabel);
    item.setVisible(true);
}

// Holds back painting of the work area for as long as this object lives; a window without a form
// passes no scene.
cSheetWindow::ShowAddedLater::ShowAddedLater(cSheetWindow &window)
    : m_hold(std::make_unique<controls::PaintingHold>(window.m_form ? window.m_form->picWorkarea->scene()
                                                                    : nullptr)) {}

cSheetWindow::ShowAddedLater::~ShowAddedLater() = default;

// Paints what has been held back so far, for a caller that wants to show progress during a long
// run of additions; without a form it does nothing.
void cSheetWindow::showAddedNow() {
    if (m_form)
        controls::PaintingHold::paintHeldNow(m_form->picWorkarea->scene());
}

// --- automation ---

cScreenObject *cSheetWindow::placeNewDevice(cSurrogateDevice *surrogate, vb::Single X, vb::Single Y) {
    // Takes the factory's result as it is, so nullptr after a reported failure ends in a log line
    // and nullptr.
    cScreenObject *item = surrogate ? surrogate->objScreenObject : nullptr;
    if (!item) {
        kv::LogMessage(QStringLiteral("unable to create new device..."));
        return nullptr;
    }
    showNewDevice(*item, X, Y);
    return item;
}

namespace {
// True means the caller must stop; the reason is already in the log.
bool lockedByAutomation(const SheetContext &context) {
    if (!context.shell().GetLocked())
        return false;
    kv::LogMessage(QStringLiteral("Application has been locked by OLE Automation."));
    return true;
}
} // namespace

// The lock is tested before the factory runs, so a locked program gets no item that would have to
// be removed again. The result is nullptr when locked or when the row gives no device.
cScreenObject *cSheetWindow::AddNewDeviceByRowID(vb::Long lngRowId, vb::Single X, vb::Single Y,
                                                 std::optional<vb::Single> varSize) {
    if (lockedByAutomation(m_context))
        return nullptr;
    return placeNewDevice(CreateDeviceFromDBRow(lngRowId, true, varSize), X, Y);
}

// Same path as AddNewDeviceByRowID, but the device is found by manufacturer and part number.
cScreenObject *cSheetWindow::AddNewDevice(const QString &strDeviceMfg, const QString &strDevicePart,
                                          vb::Single X, vb::Single Y, std::optional<vb::Single> varSize) {
    if (lockedByAutomation(m_context))
        return nullptr;
    return placeNewDevice(CreateDeviceFromDBMTPN(strDeviceMfg, strDevicePart, true, varSize), X, Y);
}

// --- lookups ---

cScreenObject *cSheetWindow::FindSheetDevices(const QString &deviceIdentifier, const QString &macAddress,
                                              const QString &ipAddress) {
    // The three search values are alternatives, not joint conditions: the first device in
    // collection order that matches one of them is returned. A device with another name but the
    // wanted IP address is a hit.
    for (const std::shared_ptr<cScreenObject> &item : ScreenObjects) {
        if (item->intType() == sotAggie) {
            kv::LogMessage(QStringLiteral("not searching for attributes in aggies yet"));
            continue;
        }
        if (item->intType() != sotDevice)
            continue;
        auto *surrogate = dynamic_cast<cSurrogateDevice *>(item->objActualPtr().get());
        const kvf::DevicePtr device = surrogate ? surrogate->KFWDevice() : nullptr;
        if (!device)
            continue;
        // An empty search value matches nothing, so a device without a name is not found by
        // leaving the name out. Case is ignored here and for the addresses below.
        if (!deviceIdentifier.isEmpty() &&
            deviceIdentifier.compare(device->deviceIdentifier(), Qt::CaseInsensitive) == 0)
            return item.get();
        // With only a name to look for, the walk over the ports is spared.
        if ((macAddress + ipAddress).isEmpty())
            continue;
        // One port is enough, by either address, so a device with several ports is found through
        // whichever one matches.
        for (int n = 0; n < device->GetCountOfEveryPort(); ++n) {
            const kvf::PortPtr port = device->AnyPort(n);
            if ((!ipAddress.isEmpty() && ipAddress.compare(port->IP(), Qt::CaseInsensitive) == 0) ||
                (!macAddress.isEmpty() && macAddress.compare(port->Mac(), Qt::CaseInsensitive) == 0))
                return item.get();
        }
    }
    kv::LogTrace(QStringLiteral("FindSheetDevices returning no object found."));
    return nullptr;
}

// Follows the same rules as the search, so leaving all three values empty gives false.
bool cSheetWindow::IsDeviceOnSheet(const QString &deviceIdentifier, const QString &macAddress,
                                   const QString &ipAddress) {
    return FindSheetDevices(deviceIdentifier, macAddress, ipAddress) != nullptr;
}

cScreenObject *cSheetWindow::GetDeviceOnSheet(const QString &deviceIdentifier, const QString &macAddress,
                                              const QString &ipAddress) {
    return FindSheetDevices(deviceIdentifier, macAddress, ipAddress);
}

} // namespace kvdesign
