// DeviceMorphCommands.cpp - clone, convert and member replacement of devices.
#include "design/canvas/DeviceMorphCommands.h"

#include "design/canvas/CanvasContext.h"
#include "design/canvas/FrozenForm.h"
#include "design/model/ItemActual.h"
#include "design/model/KVXMDPub.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cMediaSegment.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/SheetNeighbours.h"
#include "design/sheet/WholeAction.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/WindowPlacement.h"
#include "foundation/modResource.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KFWLog.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/ResumeNext.h"
#include "platform/vb/VbError.h"

#include <algorithm>

namespace kvdesign {

namespace {

// The constructor stores the commands object on the form under this dynamic property name and of()
// reads it back, so both must use the same constant.
constexpr const char *kMorphCommandsProperty = "kvDeviceMorphCommands";
// Must not exceed the number of entries in kCloneLetters: the alphabetic naming reads
// kCloneLetters[i - 1] without a check, so 10 copies use indexes 0 to 9 of the 11 letters.
constexpr int kMostCopies = 10;

// The letters of the alphabetic clone names, by text number.
constexpr int kCloneLetters[] = {2489, 2490, 2175, 2505, 2506, 2507, 2508, 2260, 2509, 2510, 2511};

// The fields a converted device keeps when asked to.
constexpr const char *kPreservedFields[] = {"UserLocation", "OperatingSystem", "DiskType",      "DiskSize",
                                            "RAMInstalled", "Processor",       "ProcessorClock"};

// The member value goes through vb::CStr, so callers can compare and join members as text whatever
// type they are stored as.
QString memberText(const ItemActual &actual, const char *name) {
    return vb::CStr(actual.Member(QLatin1String(name)));
}

// The dynamic_cast gives nullptr when the item has no parent or its parent is not a sheet window,
// so the result needs a check before use.
cSheetWindow *windowOfItem(const cScreenObject &item) {
    return dynamic_cast<cSheetWindow *>(item.Parent());
}

// Gives nullptr for an item whose actual object is not a cSurrogateDevice, a combined device for
// instance. The cast also takes a missing actual object, so callers need not test for that first.
kvf::DevicePtr frameworkDeviceOf(const cScreenObject &item) {
    auto *surrogate = dynamic_cast<cSurrogateDevice *>(item.objActual());
    return surrogate ? surrogate->KFWDevice() : nullptr;
}

void showLogged(const QString &text) {
    kv::LogMessage(text);
    kv::MsgBox(text);
}

// What a drop hands over, as the conversion commands read it.
MorphDefinition definitionOf(const DroppedDevice &dropped) {
    // The control name is tested before the palette pointer, so a drop from the tree or the
    // suggestion list counts as such even if it also carries a palette device. A drop that fits
    // none of the three keeps the default source of MorphDefinition. The row id is copied in each
    // case, but the palette source is read through its pointer.
    MorphDefinition definition;
    definition.rowId = dropped.rowId;
    if (dropped.source.control == QLatin1String("msDvcDbase")) {
        definition.from = MorphDefinition::From::DatabaseTree;
    } else if (dropped.source.control == QLatin1String("lstResults")) {
        definition.from = MorphDefinition::From::SuggestionList;
    } else if (dropped.paletteDevice) {
        definition.from = MorphDefinition::From::Palette;
        definition.paletteDevice = dropped.paletteDevice;
    }
    return definition;
}

// Bridges the DeviceReplacer interface to the commands object of the form that received the drop.
// It holds no state and looks the commands up on each call, so one instance can serve several
// forms; a form without commands ignores the drop.
class FormDeviceReplacer : public DeviceReplacer {
public:
    void dvc_morph_choice(frmChild &form, const DroppedDevice &dropped, cScreenObject &target, vb::Single X,
                          vb::Single Y) override {
        if (DeviceMorphCommands *commands = DeviceMorphCommands::of(form))
            commands->dvc_morph_choice(definitionOf(dropped), target, X, Y);
    }
    void agg_morph_choice(frmChild &form, const DroppedDevice &dropped, cScreenObject &target, vb::Single X,
                          vb::Single Y) override {
        if (DeviceMorphCommands *commands = DeviceMorphCommands::of(form))
            commands->agg_morph_choice(definitionOf(dropped), target, X, Y);
    }
};

} // namespace

// The replacer is a function-local static, built on the first call and kept until the program
// ends, so callers may hold the reference but must not delete it.
DeviceReplacer &formDeviceReplacer() {
    static FormDeviceReplacer replacer;
    return replacer;
}

// The form becomes the QObject parent, which ties this object's lifetime to the form. That matters
// because the registered lambdas capture this and are kept by the form, as is the pointer in the
// property.
DeviceMorphCommands::DeviceMorphCommands(frmChild &form) : QObject(&form), m_form(form) {
    form.setProperty(kMorphCommandsProperty, QVariant::fromValue<QObject *>(this));
    form.addCommand(QStringLiteral("miDeviceClone_Click"), [this] { miDeviceClone_Click(); });
    form.addCommand(QStringLiteral("miMorphAdd_Click"), [this] { miMorphAdd_Click(); });
    form.addIndexedCommand(QStringLiteral("miMorphReplaceComboChoice_Click"),
                           [this](int index) { miMorphReplaceComboChoice_Click(index); });
}

// The property holds a plain QObject pointer, hence the cast back. A form on which no commands
// were constructed has no such property; the empty variant yields nullptr and so does the cast, so
// callers must check the result.
DeviceMorphCommands *DeviceMorphCommands::of(const frmChild &form) {
    return dynamic_cast<DeviceMorphCommands *>(form.property(kMorphCommandsProperty).value<QObject *>());
}

// --- clone ---

void DeviceMorphCommands::miDeviceClone_Click() {
    // Copies the active item by handing it to NewDeviceFromPalette as if it were a palette device,
    // then gives each copy its place, size, name and zoom. Without a window, an active item or an
    // actual object behind it the command does nothing.
    KV_TRACE(u"MDICHILD", u"+miDeviceClone_Click");
    cSheetWindow *window = m_form.SheetWindow;
    cScreenObject *item = window ? window->objActiveItem() : nullptr;
    if (!item || !item->objActual())
        return;
    SheetContext &context = window->context();
    ShellServices &shell = context.shell();
    States &states = context.states();
    try {
        shell.ShowStatusMessage(kv::GetResString(2503));
        // The answer is capped, so a request for 25 makes 10 copies. Zero or a negative answer
        // ends with text 2513 and never enters the cloning state.
        const int n = std::min(context.model.dialogs.HowMany(*item->Control()), kMostCopies);
        kv::LogTrace(QStringLiteral("they asked for %1 copies...").arg(n));
        if (n < 1) {
            shell.ShowStatusMessage(kv::GetResString(2513));
        } else {
            states.SetState(ST_Cloning);
            const kv::ProgramSettings &settings = kv::settings();
            // The distance between neighbouring copies, scaled with the form's zoom so that the
            // spacing looks alike at each zoom. A tightness of 0 gives 240 at zoom 1; a tightness
            // of 2 gives 720 at zoom 1 and 360 at zoom 0.5.
            const vb::Single d = vb::Single(settings.intCloneTightness * 240 + 240) * m_form.sngZoomFactor();
            const FrozenForm frozen(m_form);
            const QString identifier = memberText(*item->objActual(), "deviceIdentifier");
            for (int i = 1; i <= n; ++i) {
                const vb::Single cx = vb::Single(kv::AdjustedCenterX(item->Left(), item->Width()));
                const vb::Single cy = vb::Single(kv::AdjustedCenterY(item->Top(), item->Height()));
                // Offsets are measured from the original and not from the previous copy: with d at
                // 240 the third copy lies 720 away along each axis the layout uses.
                const vb::Single step = d * vb::Single(i);
                vb::Single x = cx, y = cy;
                // Layout 1 changes y alone, 2 changes x alone, 3 lowers x while raising y, and any
                // other value raises both, so an unknown setting still gives a diagonal row rather
                // than copies on top of each other.
                switch (settings.intCloneLayout) {
                case 1:
                    y += step;
                    break;
                case 2:
                    x += step;
                    break;
                case 3:
                    x -= step;
                    y += step;
                    break;
                default:
                    x += step;
                    y += step;
                    break;
                }
                cScreenObject *copy = window->NewDeviceFromPalette(*item, x, y);
                // A copy that could not be made is passed over, but its number and place stay
                // used. If the second of three fails, the third is still placed at three steps and
                // named as number 3.
                if (!copy)
                    continue;
                // The copy takes the original's width and height with its own top left corner
                // kept, which can shift its middle. Center must therefore come after Move to bring
                // the middle back to x, y.
                copy->Move({copy->Left(), copy->Top(), item->Width(), item->Height()});
                copy->Center(x, y);
                QString name;
                // Option 0 repeats the original's identifier, 2 adds the copy's number and 3 a
                // letter, so the first copy under option 3 takes text 2489. Any other value leaves
                // name empty, and that empty text is then written over whatever identifier the new
                // copy came with.
                switch (settings.intCloneNameOption) {
                case 0:
                    name = identifier;
                    break;
                case 2:
                    name = kv::GetResString(2504, {identifier, i});
                    break;
                case 3:
                    name = kv::GetResString(2504, {identifier, kv::GetResString(kCloneLetters[i - 1])});
                    break;
                default:
                    break;
                }
                copy->objActual()->SetMember(QStringLiteral("deviceIdentifier"), name);
                copy->setZoomFactor(m_form.sngZoomFactor());
                window->intAddToSelectedItems(copy, false);
                // Progress is a percentage of the copies asked for: with n = 4 the bar goes
                // through 25, 50, 75 and 100.
                shell.ShowProgress(int(vb::CLng(double(i) * 100 / n)));
            }
            window->intAddToSelectedItems(nullptr, false, false, true);
            if (m_form.Arranger)
                m_form.Arranger->UpdateSelect();
            shell.ShowStatusMessage(kv::GetResString(2512, {n}));
            shell.ShowProgress(0);
        }
    } catch (...) {
        kvTrace.handleError();
    }
    // Placed after the catch so that a clone that failed midway and was handled there leaves the
    // cloning state just like a finished one.
    states.ResetToBaseState();
}

// --- conversion of devices ---

void DeviceMorphCommands::MultiListAdd(cScreenObject &item, bool selected) {
    // Adds one line to the list offered by Query_MultiDevice. An item without a framework device
    // or outside a sheet window is passed over silently, since it could not be converted.
    auto *surrogate = dynamic_cast<cSurrogateDevice *>(item.objActual());
    const kvf::DevicePtr device = surrogate ? surrogate->KFWDevice() : nullptr;
    cSheetWindow *window = windowOfItem(item);
    if (!device || !window)
        return;
    // The line reads like "[Sheet 1]: pc7 MAC: ... IP: ...", and an address that is empty is left
    // out together with its label. The sheet title tells apart devices of the same name on
    // different sheets.
    QString text =
        u'[' + window->Title() + QStringLiteral("]: ") + memberText(*surrogate, "deviceIdentifier");
    if (const QString mac = surrogate->FirstAddress(3); !mac.isEmpty())
        text += QStringLiteral(" MAC: ") + mac;
    if (const QString ip = surrogate->FirstAddress(1); !ip.isEmpty())
        text += QStringLiteral(" IP: ") + ip;
    // The entry keeps the device's ID and not a pointer to its screen object; dvc_morph_choice
    // looks the object up again when its turn comes.
    m_entries.append({text, device->ID(), selected});
}

// Collects the devices that could be converted together with target, lets the user choose, and
// returns how many were chosen. The target comes first and is preselected; other devices with the
// same DeviceName, ignoring case, follow from each sheet of the design, preselected when selected
// on their own sheet. The answer is left in m_entries and m_preserve for dvc_morph_choice.
int DeviceMorphCommands::Query_MultiDevice(cScreenObject &target) {
    m_entries.clear();
    MultiListAdd(target, true);
    cSheetWindow *window = windowOfItem(target);
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    const QString name = memberText(*target.objActual(), "DeviceName");
    if (design)
        for (const std::shared_ptr<cSheetWindow> &sheet : design->SheetWindows)
            for (const std::shared_ptr<cScreenObject> &item : sheet->ScreenObjects)
                if (item.get() != &target && item->intType() == sotDevice && item->objActual() &&
                    memberText(*item->objActual(), "DeviceName").compare(name, Qt::CaseInsensitive) == 0)
                    MultiListAdd(*item, sheet->booCheckSelected(item.get()));
    const QString kind = kv::GetResString(2164, {memberText(*target.objActual(), "ManufacturerTag"),
                                                 memberText(*target.objActual(), "DeviceName")});
    // Text 2486 is used when there is a single candidate, 2485 otherwise.
    const QString caption = kv::GetResString(m_entries.size() == 1 ? 2486 : 2485, {kind});
    const MultiSelectAnswer answer = window->context().model.dialogs.MultiSelect(caption, m_entries);
    // The flags held the preselection until now; from here they hold the user's answer, which is
    // what the conversion loop reads.
    for (MultiSelectEntry &entry : m_entries)
        entry.selected = answer.chosen.contains(entry.deviceId);
    m_preserve = answer.preserveDynamicProperties;
    return int(answer.chosen.size());
}

// Makes the replacement in the window of the old device and centred on it, so that it covers the
// same spot before the media are moved over. Returns nullptr for a source it cannot use, which the
// caller treats as a failed conversion.
cScreenObject *DeviceMorphCommands::newDeviceBeside(const MorphDefinition &source, cScreenObject &old) {
    cSheetWindow *window = windowOfItem(old);
    if (!window)
        return nullptr;
    const vb::Single x = old.CenterX(), y = old.CenterY();
    switch (source.from) {
    case MorphDefinition::From::DatabaseTree:
    case MorphDefinition::From::SuggestionList:
        return window->AddNewDeviceByRowID(source.rowId, x, y);
    case MorphDefinition::From::Palette:
        return source.paletteDevice ? window->NewDeviceFromPalette(*source.paletteDevice, x, y) : nullptr;
    default:
        return nullptr;
    }
}

// Puts replacement in the place of old: identity first, then the media ends, and last the removal
// of the old framework device and its screen object. Call it after Uplift has returned 0, since
// the old device is deleted here; old should be taken as gone when it returns.
void DeviceMorphCommands::takeOver(cScreenObject &old, cScreenObject &replacement, bool preserve) {
    cSheetWindow *window = windowOfItem(old);
    ItemActual &from = *old.objActual();
    ItemActual &to = *replacement.objActual();
    to.SetMember(QStringLiteral("deviceIdentifier"), from.Member(QStringLiteral("deviceIdentifier")));
    // Each field is copied under its own ResumeNext, so a field that cannot be read or written is
    // skipped and the remaining ones are still carried over.
    if (preserve)
        for (const char *field : kPreservedFields)
            vb::ResumeNext([&] { to.SetMember(QLatin1String(field), from.Member(QLatin1String(field))); });
    // The ends are redirected while old still exists, because they are found by comparing with its
    // address. Both ends are tested separately, as a segment may have old at either or both, and
    // it is redrawn once in either case. A redraw that fails does not stop the segments after it.
    for (cMediaSegment *segment : window->mediaSegments()) {
        bool moved = false;
        if (segment->ObjTerminus1() == &old) {
            segment->setObjTerminus1(replacement);
            moved = true;
        }
        if (segment->ObjTerminus2() == &old) {
            segment->setObjTerminus2(replacement);
            moved = true;
        }
        if (moved)
            vb::ResumeNext([&] { segment->Redraw(false); });
    }
    if (const kvf::DevicePtr device = frameworkDeviceOf(old))
        device->Delete();
    window->RemoveObject(&old, true);
}

void DeviceMorphCommands::dvc_morph_choice(const MorphDefinition &source, cScreenObject &target, vb::Single,
                                           vb::Single) {
    // Replaces the devices chosen in Query_MultiDevice one after another by new ones made from
    // source. The drop position is not used, since each replacement takes the centre of the device
    // it replaces.
    KV_TRACE(u"MDICHILD", u"+dvc_morph_choice");
    cSheetWindow *window = m_form.SheetWindow;
    if (!window)
        return;
    SheetContext &context = window->context();
    States &states = context.states();
    try {
        const int chosen = Query_MultiDevice(target);
        // Leaving here is harmless to the state machine: ST_Morph is set further down, so there is
        // nothing to reset.
        if (chosen < 1)
            return;
        states.SetState(ST_Morph);
        // The active item is let go before the loop because takeOver removes screen objects, and
        // the active one may be among them.
        window->setObjActiveItem(nullptr);
        window->intAddToSelectedItems(nullptr, true);
        if (m_form.Arranger)
            m_form.Arranger->UpdateSelect();
        cDesignSheet *design = window->DesignSheet();
        // The loop works on its own copy, so a new query that refills m_entries while a message
        // box is open cannot change the list being walked.
        const QList<MultiSelectEntry> entries = m_entries;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!entries[i].selected)
                continue;
            // Looked up afresh by ID for each entry; a device that is no longer in the design or
            // has no screen object is passed over.
            const kvf::DevicePtr device = design->KFWDevices->FindByID(entries[i].deviceId);
            cScreenObject *old = device ? design->GetScreenObject(device) : nullptr;
            if (!old)
                continue;
            // Stands for "not converted" until Uplift answers. It stays -1 when no replacement
            // could be made, when the replacement has no framework device or when a VbError is
            // thrown, and takeOver runs for 0 alone.
            int r = -1;
            vb::Err::current().Clear();
            cScreenObject *replacement = nullptr;
            try {
                replacement = newDeviceBeside(source, *old);
                // Uplift with no device would upgrade the old device in place instead.
                if (const kvf::DevicePtr made = replacement ? frameworkDeviceOf(*replacement) : nullptr)
                    r = device->Uplift(made);
            } catch (const vb::VbError &e) {
                vb::Err::current().set(e);
            }
            if (r != 0) {
                showLogged(kv::GetResString(2484, {r}));
            } else {
                takeOver(*old, *replacement, m_preserve);
            }
            if (replacement)
                replacement->setZoomFactor(m_form.sngZoomFactor());
            context.shell().ShowProgress(int(vb::CLng(double(i + 1) * 100 / chosen)));
        }
    } catch (...) {
        kvTrace.handleError();
    }
    context.shell().ShowProgress(0);
    states.ResetToBaseState();
}

// --- members of a combined device ---

void DeviceMorphCommands::agg_morph_choice(const MorphDefinition &source, cScreenObject &target, vb::Single,
                                           vb::Single) {
    // Changes no device itself. It remembers source and target, offers the members of the combined
    // device as menu choices and opens the menu; miMorphReplaceComboChoice_Click or
    // miMorphAdd_Click then does the work from MorphSource and MorphTarget.
    auto *aggie = dynamic_cast<cSurrogateAggie *>(target.objActual());
    if (!aggie || !aggie->KFWDevice())
        return;
    ShellServices &shell = m_form.context().shell();
    MorphSource = source;
    MorphTarget = &target;
    const kvf::FrameworkObjectList members = aggie->KFWDevice()->Objects(1);
    for (int i = 0; i < members.ObjectCount(); ++i) {
        const auto device = std::dynamic_pointer_cast<kvf::FrameworkDevice>(members.Item(i));
        if (!device)
            continue;
        shell.AddMorphChoice(device->deviceIdentifier() + u' ' +
                             device->Member(QStringLiteral("ManufacturerTag")).toString() + u' ' +
                             device->DeviceName());
    }
    // The target's centre is relative to the work area while the menu is placed relative to the
    // form, so the work area's position is added: a centre of 100, 50 in a work area at 20, 60
    // gives 120, 110.
    const QPointF area = m_form.picWorkarea->pos();
    shell.Popup(PopupMenu::mnuMorph, &m_form, float(vb::CLng(target.CenterX() + area.x())),
                float(vb::CLng(target.CenterY() + area.y())));
}

// Makes the framework device for a new member, without a screen object of its own, and returns it
// not yet joined to the aggregate; the caller adds it. Returns nullptr when there is no design or
// target, or when the source is neither the database tree nor a usable palette device. Unlike
// newDeviceBeside it does not accept the suggestion list.
std::shared_ptr<kvf::FrameworkDevice> DeviceMorphCommands::newMemberDevice(const MorphDefinition &source) {
    cSheetWindow *window = m_form.SheetWindow;
    cDesignSheet *design = window ? window->DesignSheet() : nullptr;
    if (!design || !design->KFWDevices || !MorphTarget)
        return nullptr;
    // Whole or taken back: a failure on the way leaves no device of it, nor its picture.
    const WholeAction action(*window);
    kvf::DevicePtr device;
    std::shared_ptr<cItemPicture> picture;
    if (source.from == MorphDefinition::From::DatabaseTree) {
        device = design->KFWDevices->CreateFromRowId(source.rowId);
        // A picture the design cannot store leaves the member without one, naming no picture
        // row, as it leaves a device placed from the device database.
        vb::ResumeNext([&] {
            const vb::Long icon = device->DisplayIcon();
            // The design's own pictures are searched by icon number first, so a picture it already
            // holds is shared and the device database is read just for a new one.
            picture = design->FindPicture({icon, {}, {}, {}});
            if (!picture)
                picture = design->AddDevicePicture(
                    window->context().model.devicePictures.getPix(kv::settings().strDeviceDatabasePath, icon),
                    {icon, {}, {}, {}});
        });
    } else if (source.from == MorphDefinition::From::Palette && source.paletteDevice) {
        // The picture first: a copy names the palette's picture row until it is given its
        // own, and a picture that cannot be stored leaves no such copy behind.
        picture = design->TakePicture(source.paletteDevice->ItemPicture()
                                          ? source.paletteDevice->ItemPicture()->Picture()
                                          : pictures::ShownPicture());
        device = design->KFWDevices->CopyDevice(frameworkDeviceOf(*source.paletteDevice));
    } else {
        return nullptr;
    }
    // Built from the category and the new device's ID, so a device of category "Router" with ID 57
    // is called "Router 57" and members of one category stay distinguishable.
    device->SetMember(QStringLiteral("deviceIdentifier"),
                      device->Member(QStringLiteral("DeviceCategory")).toString() + u' ' +
                          QString::number(device->ID()));
    // Marks the member with the ID of the combined device's screen object.
    device->setExtraData(MorphTarget->ID);
    // The member names the row of the design's stored picture, which replaces the icon number it
    // was created with. Without a picture or a valid row it gets 0.
    device->SetMember(QStringLiteral("DisplayIcon"),
                      picture && picture->DMIndex.isValid() ? picture->DMIndex : QVariant(0));
    // Must follow the last write: a rollback becomes an exception here, so the caller is never
    // handed a device that has been taken back.
    action.raiseIfRolledBack();
    return device;
}

// MorphTarget is a plain pointer to a screen object that may be removed later, so it is not kept
// beyond the command. Once both fields are empty, a late menu choice finds no target and returns.
void DeviceMorphCommands::clearMorphFields() {
    MorphSource.reset();
    MorphTarget = nullptr;
}

void DeviceMorphCommands::miMorphReplaceComboChoice_Click(int Index) {
    // Swaps the member picked in the menu for a device made from MorphSource. It relies on
    // agg_morph_choice having filled the two fields, and Index addresses the same Objects(1) list
    // the menu was built from.
    KV_TRACE(u"MDICHILD", u"+miMorphReplaceComboChoice_Click");
    cSheetWindow *window = m_form.SheetWindow;
    auto *aggie = MorphTarget ? dynamic_cast<cSurrogateAggie *>(MorphTarget->objActual()) : nullptr;
    if (Index == -1 || !window || !aggie || !MorphSource)
        return;
    SheetContext &context = window->context();
    ShellServices &shell = context.shell();
    States &states = context.states();
    try {
        shell.ShowStatusMessage(kv::GetResString(2544));
        const kvf::AggregatePtr aggregate = aggie->KFWDevice();
        const auto old = std::dynamic_pointer_cast<kvf::FrameworkDevice>(aggregate->Objects(1).Item(Index));
        if (!old)
            vb::raise(vb::Err::Subscript, QStringLiteral("The combined device has no such member."));
        kv::LogTrace(
            QStringLiteral("item %1 is <%2 %3>").arg(Index).arg(old->deviceIdentifier(), old->DeviceName()));
        states.SetState(ST_Morph);
        // Declared outside the inner try so that the failure branch can still delete a device that
        // was made but could not be uplifted.
        kvf::DevicePtr made;
        int r = -1;
        // The failure text shows the number and description of the current error. Without
        // clearing, a refusal that Uplift merely returns, without throwing, would be shown with
        // the details of some earlier error.
        vb::Err::current().Clear();
        try {
            made = newMemberDevice(*MorphSource);
            // A source that yields no member ends the command without a message. The state and
            // fields are reset here because the return skips the lines at the end that do so.
            if (!made) {
                states.ResetToBaseState();
                clearMorphFields();
                return;
            }
            r = old->Uplift(made);
        } catch (const vb::VbError &e) {
            vb::Err::current().set(e);
        }
        if (r != 0) {
            const vb::ErrObject &err = vb::Err::current();
            showLogged(kv::GetResString(2546, {r, err.Number, err.Description}));
            // The device made for the member belongs to nothing now.
            if (made)
                vb::ResumeNext([&] { made->Delete(); });
        } else {
            shell.ShowStatusMessage(kv::GetResString(2545));
            // The primary role passes on while the old device is still a member, so the aggregate
            // does not lose the member its primary refers to.
            if (aggie->PrimaryDevice() == old)
                aggie->setPrimaryDevice(made);
            // The new member joins before the old one leaves, so a combined device with a single
            // member goes from one to two and back to one, and is never empty in between.
            aggregate->AddObject(made);
            aggregate->RemoveObject(old);
            // The deletion is logged before Delete, while the record still stands as it was.
            if (cDesignSheet *design = window->DesignSheet(); design && design->KFWLog)
                design->KFWLog->DeleteDevice(old.get(), QString());
            old->Delete();
        }
        // Runs after success and after a reported failure alike, so the combined device ends up
        // selected and active in both cases.
        cSheetWindow *targetWindow = windowOfItem(*MorphTarget);
        if (targetWindow) {
            targetWindow->intAddToSelectedItems(MorphTarget, true);
            targetWindow->setObjActiveItem(MorphTarget);
        }
        if (m_form.Arranger)
            m_form.Arranger->UpdateSelect();
    } catch (...) {
        kvTrace.handleError();
    }
    clearMorphFields();
    states.ResetToBaseState();
}

void DeviceMorphCommands::miMorphAdd_Click() {
    // Adds a device made from MorphSource as a further member; no existing member is replaced, so
    // there is no Uplift and no change of state.
    KV_TRACE(u"MDICHILD", u"+miMorphAdd_Click");
    auto *aggie = MorphTarget ? dynamic_cast<cSurrogateAggie *>(MorphTarget->objActual()) : nullptr;
    if (!aggie || !MorphSource || !m_form.SheetWindow)
        return;
    try {
        // The member and its joining are one action: a member that cannot join goes.
        const WholeAction action(*m_form.SheetWindow);
        const kvf::DevicePtr made = newMemberDevice(*MorphSource);
        if (!made) {
            kv::LogMessage(QStringLiteral("in miMorphAdd_Click... unsure what to do."));
            return;
        }
        aggie->KFWDevice()->AddObject(made);
        // Checked before the status text, so that success is not announced for a member that was
        // rolled back.
        action.raiseIfRolledBack();
        m_form.context().shell().ShowStatusMessage(kv::GetResString(2543, {made->DeviceName()}));
    } catch (...) {
        kvTrace.handleError();
    }
    clearMorphFields();
}

} // namespace kvdesign
