/*
 * Turns drops on a device palette into new, replaced or re-pictured items. Drags between the
 * program's own controls are sorted by the window and control they come from, drags with data by
 * format: sheet devices first, then files, then picture data. The drop methods check the source,
 * ask the user, and set ST_PaletteUpdate before they add or remove devices; toBaseState ends that
 * state. What they need from other windows comes through the callbacks in m_sources, and the
 * palette itself makes the items. The over methods only choose the effect to offer and change no
 * item.
 */
#include "design/palettes/PaletteDrops.h"

#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/palettes/cDevicePalette.h"
#include "foundation/ClipboardFormats.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/frmAsk.h"
#include "foundation/modResource.h"
#include "platform/controls/Image.h"
#include "platform/pictures/Picture.h"
#include "platform/vb/ResumeNext.h"

#include <QApplication>
#include <QMimeData>
#include <QUrl>

namespace kvdesign {

namespace {

// "manufacturer tag device name", and for a combined device text 2387 around it.
QString paletteItemName(const cScreenObject &item, bool markCombined) {
    const QString name = cDevicePalette::itemMember(item, "ManufacturerTag") + u' ' +
                         cDevicePalette::itemMember(item, "DeviceName");
    return markCombined && item.intType() == sotAggie ? kv::GetResString(2387, {name}) : name;
}

// A sheet item as the OLE drops name it: a combined device by text 2311.
QString droppedSheetItemName(const cScreenObject &item) {
    if (item.intType() == sotAggie)
        return kv::GetResString(2311, {cDevicePalette::itemMember(item, "ManufacturerTag"),
                                       cDevicePalette::itemMember(item, "DeviceName")});
    return paletteItemName(item, false);
}

bool isPaletteDeviceKind(const cScreenObject *item) {
    return item && (item->intType() == sotDevice || item->intType() == sotAggie);
}

// The row travels as text. Its range is checked while it is still a wide integer, so a large
// number cannot wrap round to some other row: "17" gives 17, while "abc", "-3", "0" or a number
// past the range of vb::Long give 0.
vb::Long droppedRowOf(const controls::ControlDrag &drag) {
    bool ok = false;
    const qlonglong row = drag.item.toLongLong(&ok);
    return ok && row > 0 && row <= std::numeric_limits<vb::Long>::max() ? vb::Long(row) : 0;
}

// The first dropped file, "" for none.
QString firstDroppedFile(const QMimeData &data) {
    // A link that is not to a local file gives an empty name, which then fails isPictureFileName.
    const QList<QUrl> urls = data.urls();
    return urls.isEmpty() ? QString() : urls.first().toLocalFile();
}

// Picture data in the standard formats: the metafile, then the bitmaps, in the order the
// drop looks for them. Enhanced metafiles are not read: a drop that offers one beside a
// picture that can be read gives that picture, else it is refused.
const char *const kPictureTypes[] = {"image/x-wmf", "image/wmf",  "image/bmp", "image/x-bmp",
                                     "image/png",   "image/jpeg", "image/gif"};
const char *const kEnhancedMetafileTypes[] = {"image/x-emf", "image/emf"};

// Enhanced metafiles count as picture data although they are not read: the drop is then let
// through as far as oleDropOnItem, which tells the user why it is refused.
bool hasDroppedPictureData(const QMimeData &data) {
    for (const char *type : kEnhancedMetafileTypes)
        if (data.hasFormat(QLatin1String(type)))
            return true;
    for (const char *type : kPictureTypes)
        if (data.hasFormat(QLatin1String(type)))
            return true;
    return data.hasImage();
}

} // namespace

PaletteDrops::PaletteDrops(cDevicePalette &palette, PaletteDropSources sources)
    : m_palette(palette), m_sources(std::move(sources)) {}

void PaletteDrops::showStatus(int text) const {
    m_palette.context().model.shell.ShowStatusMessage(kv::GetResString(text));
}

void PaletteDrops::toBaseState() const {
    m_palette.context().model.states.ResetToBaseState();
}

bool PaletteDrops::hasSheetDevice(const QMimeData &data) {
    kv::RegisterClipboardFormats();
    return data.hasFormat(kv::ClipboardFormatMimeType(kv::intCFSingleDevice));
}

bool PaletteDrops::cellMayTake(const QMimeData &data) {
    // Files pass here whatever their kind; the ending is judged later, where a wrong one can be
    // answered with a message.
    return hasSheetDevice(data) || data.hasUrls() || hasDroppedPictureData(data);
}

bool PaletteDrops::isPictureFileName(const QString &fileName) {
    static const char *const endings[] = {".bmp", ".ico", ".wmf", ".gif", ".jpg", ".emf"};
    // The last four characters are compared, dot included: "Router.BMP" passes, while
    // "router.jpeg" yields "jpeg" and does not.
    const QString last = fileName.right(4);
    for (const char *ending : endings)
        if (last.compare(QLatin1String(ending), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The order of the tests matters. The window name outranks the control name, and lstResults has to
// be asked for before the bare prefix lst, or the suggestion list would count as OtherList.
PaletteDrops::Source PaletteDrops::sourceOf(const controls::ControlDrag &drag) {
    if (drag.window.compare(QLatin1String("frmPicChoice"), Qt::CaseInsensitive) == 0)
        return Source::PictureBrowser;
    if (drag.control.compare(QLatin1String("imgDevice"), Qt::CaseInsensitive) == 0)
        return Source::PaletteItem;
    if (drag.control.compare(QLatin1String("msDvcDbase"), Qt::CaseInsensitive) == 0)
        return Source::DeviceDatabase;
    if (drag.control.compare(QLatin1String("lstResults"), Qt::CaseInsensitive) == 0)
        return Source::SuggestionList;
    if (drag.control.startsWith(QLatin1String("lst"), Qt::CaseInsensitive))
        return Source::OtherList;
    return Source::Other;
}

void PaletteDrops::copyItem(cScreenObject &item) {
    // An item that is neither a device nor a combined device is passed over in silence, so callers
    // check with isPaletteDeviceKind first and give the message themselves.
    if (auto *device = dynamic_cast<cSurrogateDevice *>(item.objActual()))
        m_palette.CloneDevice(*device);
    else if (auto *aggie = dynamic_cast<cSurrogateAggie *>(item.objActual()))
        m_palette.CloneAggie(*aggie);
}

// A new item from the source, on the next free slot.
void PaletteDrops::addFrom(Source source, const controls::ControlDrag &drag, cScreenObject *paletteItem) {
    if (source == Source::PaletteItem) {
        if (paletteItem)
            copyItem(*paletteItem);
    } else {
        // The database tree and the suggestion list both carry a database row in the drag, so one
        // call serves them.
        m_palette.CreateDeviceFromDBRow(droppedRowOf(drag));
    }
}

void PaletteDrops::dropOnEmpty(const controls::ControlDrag &drag) {
    const Source source = sourceOf(drag);
    // Only a palette drag is looked up. An unset callback leaves nullptr, which
    // isPaletteDeviceKind turns down below just like an item of another kind.
    cScreenObject *item =
        source == Source::PaletteItem && m_sources.paletteDevice ? m_sources.paletteDevice(drag) : nullptr;
    QString name;
    int working = 0;
    switch (source) {
    case Source::PaletteItem:
        if (!isPaletteDeviceKind(item)) {
            showStatus(2307);
            toBaseState();
            return;
        }
        name = paletteItemName(*item, false);
        working = 2319;
        break;
    case Source::DeviceDatabase:
    case Source::SuggestionList:
        name = m_sources.sourceText ? m_sources.sourceText(drag) : QString();
        working = source == Source::DeviceDatabase ? 2320 : 2322;
        break;
    default:
        showStatus(2307);
        toBaseState();
        return;
    }
    // Nothing has changed up to here, so No needs no undoing; the state and the working message
    // are set only after Yes.
    if (kv::MsgBox(kv::GetResString(2318, {name}), kv::vbYesNo) == kv::vbYes) {
        m_palette.context().model.states.SetState(ST_PaletteUpdate);
        showStatus(working);
        addFrom(source, drag, item);
        // A copied palette item keeps message 2319 on the status line, while the two database
        // sources have theirs replaced by 2305.
        if (source != Source::PaletteItem)
            showStatus(2305);
    }
    toBaseState();
}

void PaletteDrops::dropOnItem(cScreenObject &target, const controls::ControlDrag &drag) {
    // Done ahead of the returns below, so the border style is back to 0 however the drop ends.
    if (auto *image = dynamic_cast<controls::Image *>(target.Control()))
        image->setBorderStyle(0);
    const Source source = sourceOf(drag);
    switch (source) {
    case Source::PictureBrowser: {
        // The state is set before the picture is fetched. With a null picture UpdatePicture, which
        // resets the state by itself, is not reached, so the reset below is needed.
        m_palette.context().model.states.SetState(ST_PaletteUpdate);
        const QImage picture = m_sources.droppedPicture ? m_sources.droppedPicture(drag) : QImage();
        if (!picture.isNull()) {
            UpdatePicture(target, picture);
            showStatus(2306);
        }
        toBaseState();
        return;
    }
    // Other lists are ignored without a word; an unknown source gets a message.
    case Source::OtherList:
        return;
    case Source::Other:
        showStatus(2307);
        return;
    default:
        break;
    }
    cScreenObject *item =
        source == Source::PaletteItem && m_sources.paletteDevice ? m_sources.paletteDevice(drag) : nullptr;
    QString name;
    if (source == Source::PaletteItem) {
        // An item dropped on itself ends here, before the question. On Yes the target is removed
        // before the source is copied, so the two must be different items.
        if (item == &target)
            return;
        if (!isPaletteDeviceKind(item)) {
            showStatus(2307);
            return;
        }
        name = paletteItemName(*item, true);
    } else {
        name = m_sources.sourceText ? m_sources.sourceText(drag) : QString();
        showStatus(2304);
    }
    switch (kv::MsgBox(kv::GetResString(2300, {name, paletteItemName(target, source == Source::PaletteItem)}),
                       kv::vbYesNoCancel)) {
    case kv::vbYes:
        m_palette.context().model.states.SetState(ST_PaletteUpdate);
        // The target goes before the new item is made, so the two are not in the palette together.
        // Nothing after this line uses target.
        m_palette.removeDevice(target);
        addFrom(source, drag, item);
        showStatus(2301);
        break;
    case kv::vbNo:
        // No means "add it as well": the target stays and the new item is put beside the others.
        m_palette.context().model.states.SetState(ST_PaletteUpdate);
        addFrom(source, drag, item);
        showStatus(source == Source::PaletteItem ? 2302 : 2305);
        break;
    default:
        // Cancel can return without toBaseState because no state has been set on this path.
        showStatus(2303);
        return;
    }
    toBaseState();
}

Qt::DropAction PaletteDrops::oleOverEmpty(const QMimeData &data, bool entering) {
    if (!hasSheetDevice(data))
        return Qt::IgnoreAction;
    // Asked for again on each call. Data in the right format with no item behind it, as when no
    // sheet of this program started the drag, is refused.
    cScreenObject *item = m_sources.sheetDragItem ? m_sources.sheetDragItem() : nullptr;
    if (!isPaletteDeviceKind(item)) {
        showStatus(2315);
        return Qt::IgnoreAction;
    }
    // Shown only on entry, so moving on over the palette does not repeat the message.
    if (entering)
        showStatus(2317);
    return Qt::CopyAction;
}

Qt::DropAction PaletteDrops::oleDropOnEmpty(const QMimeData &data) {
    if (!hasSheetDevice(data))
        return Qt::IgnoreAction;
    cScreenObject *item = m_sources.sheetDragItem ? m_sources.sheetDragItem() : nullptr;
    if (!isPaletteDeviceKind(item)) {
        // Two refusals are told apart: 2324 for a sheet item of a kind the palette does not take,
        // 2315 for no item at all.
        showStatus(item ? 2324 : 2315);
        return Qt::IgnoreAction;
    }
    if (kv::MsgBox(kv::GetResString(2323, {droppedSheetItemName(*item)}), kv::vbYesNo) != kv::vbYes)
        return Qt::IgnoreAction;
    m_palette.context().model.states.SetState(ST_PaletteUpdate);
    showStatus(2319);
    copyItem(*item);
    toBaseState();
    return Qt::CopyAction;
}

Qt::DropAction PaletteDrops::oleOverItem(const QMimeData &data, Qt::DropAction proposed) {
    if (hasSheetDevice(data))
        return oleOverEmpty(data, false);
    // A file without a picture ending keeps the effect the drag proposed instead of being refused,
    // so the drop can still arrive and be answered as unrecognized. The formats are tried in the
    // same order as in oleDropOnItem.
    if (data.hasUrls())
        return isPictureFileName(firstDroppedFile(data)) ? Qt::CopyAction : proposed;
    return hasDroppedPictureData(data) ? Qt::CopyAction : Qt::IgnoreAction;
}

Qt::DropAction PaletteDrops::oleDropOnItem(cScreenObject &target, const QMimeData &data, bool madeHere) {
    if (auto *image = dynamic_cast<controls::Image *>(target.Control()))
        image->setBorderStyle(0);
    const auto unrecognized = [this] {
        QApplication::beep();
        showStatus(2316);
        return Qt::IgnoreAction;
    };
    // A picture of a kind taken that cannot be shown: the words say why.
    const auto refusedFor = [this](const QString &why) {
        QApplication::beep();
        m_palette.context().model.shell.ShowStatusMessage(
            kv::MessageWithReason(kv::GetResString(2316), why, kv::MessageEnd::Phrase));
        return Qt::IgnoreAction;
    };
    // The log gets the technical text of the error, the status line its wording for the user.
    const auto refused = [&refusedFor](const vb::VbError &error) {
        kv::LogMessage(QStringLiteral("picture dropped on a palette cannot be shown: ") +
                       kv::RefusalLogText(error));
        return refusedFor(kv::PictureRefusalWords(error));
    };
    if (hasSheetDevice(data)) {
        cScreenObject *item = m_sources.sheetDragItem ? m_sources.sheetDragItem() : nullptr;
        if (!isPaletteDeviceKind(item)) {
            showStatus(2315);
            return Qt::IgnoreAction;
        }
        // The effect goes back to the drag's source: Yes and No both take the device and report a
        // copy, and only Cancel changes this to IgnoreAction.
        Qt::DropAction effect = Qt::CopyAction;
        switch (
            kv::MsgBox(kv::GetResString(2312, {droppedSheetItemName(*item), droppedSheetItemName(target)}),
                       kv::vbYesNoCancel)) {
        case kv::vbYes:
            m_palette.context().model.states.SetState(ST_PaletteUpdate);
            m_palette.removeDevice(target);
            copyItem(*item);
            showStatus(2301);
            break;
        case kv::vbNo:
            m_palette.context().model.states.SetState(ST_PaletteUpdate);
            copyItem(*item);
            showStatus(2302);
            break;
        default:
            showStatus(2303);
            effect = Qt::IgnoreAction;
            break;
        }
        toBaseState();
        return effect;
    }
    if (data.hasUrls()) {
        const QString file = firstDroppedFile(data);
        if (!isPictureFileName(file))
            return unrecognized();
        QImage picture;
        // The file is read before UpdatePicture is called, so a picture that cannot be shown is
        // refused without the user being asked about it.
        try {
            picture = pictures::LoadPicture(file);
        } catch (const vb::VbError &e) {
            return refused(e); // an enhanced metafile, or no picture that can be read
        }
        UpdatePicture(target, picture);
        return Qt::CopyAction;
    }
    // The first format on offer decides. If its bytes cannot be read the drop is refused there and
    // then, and later entries of the list are not tried: with image/x-wmf and image/png both
    // offered, the metafile is the one read.
    for (const char *type : kPictureTypes) {
        if (!data.hasFormat(QLatin1String(type)))
            continue;
        try {
            UpdatePicture(target, pictures::PictureFromData(data.data(QLatin1String(type))));
            return Qt::CopyAction;
        } catch (const vb::VbError &e) {
            return refused(e);
        }
    }
    // Reached only when none of the readable formats was offered, so an enhanced metafile beside a
    // bitmap does no harm.
    for (const char *type : kEnhancedMetafileTypes)
        if (data.hasFormat(QLatin1String(type)))
            return refusedFor(kv::PictureRefusalWords(pictures::RefusalReason::NotAPicture));
    if (data.hasImage()) {
        // Another program's image is bytes like the rest: Qt would decode it with its own
        // readers, Qt Svg among them.
        QImage picture;
        try {
            picture = madeHere
                          ? qvariant_cast<QImage>(data.imageData())
                          : pictures::PictureFromData(data.data(QStringLiteral("application/x-qt-image")));
        } catch (const vb::VbError &e) {
            return refused(e);
        }
        // A variant that holds no image converts to a null QImage without throwing, so this case
        // needs its own test.
        if (picture.isNull())
            return unrecognized();
        UpdatePicture(target, picture);
        return Qt::CopyAction;
    }
    return Qt::IgnoreAction;
}

void PaletteDrops::UpdatePicture(cScreenObject &item, const QImage &picture) {
    // 0 means that no answer is remembered, and also stands in when no place to remember one was
    // given; the question is then asked on each call.
    vb::Integer remembered = m_sources.intUpdatePictureAnswer ? *m_sources.intUpdatePictureAnswer : 0;
    int answer = remembered;
    if (answer == 0) {
        answer = kv::UserQuery(kv::GetResString(2308), kv::vbYesNo, QString(), true);
        // A negative result marks an answer to be kept. With Yes as 6, a result of -6 stores 6,
        // and later calls find it and skip the question. The local answer stays -6, which is why
        // the test below accepts both signs.
        if (answer < 0 && m_sources.intUpdatePictureAnswer)
            *m_sources.intUpdatePictureAnswer = vb::Integer(-answer);
    }
    if (answer == kv::vbYes || answer == -kv::vbYes) {
        // The centre is read before the picture changes, so that fitInCell can put the item back
        // around the place it had.
        const double x = item.CenterX();
        const double y = item.CenterY();
        item.setItemPicture(m_palette.TakePicture(picture));
        cDevicePalette::fitInCell(item, {x, y});
    }
    // Reached after No as well, so callers that set ST_PaletteUpdate beforehand are back in the
    // base state either way.
    toBaseState();
}

} // namespace kvdesign
