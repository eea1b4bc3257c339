// cClipboard.cpp - copying items into the internal clipboard and its private sheet.
#include "design/canvas/cClipboard.h"

#include "design/model/States.h"
#include "design/model/cItemPicture.h"
#include "design/model/cLabel.h"
#include "design/model/cScreenObject.h"
#include "design/model/cSurrogateAggie.h"
#include "design/model/cSurrogateDevice.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "foundation/Log.h"
#include "platform/controls/Label.h"
#include "platform/controls/Shape.h"
#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/KFWCollection.h"
#include "platform/framework/KVFramework.h"
#include "platform/framework/SheetRecords.h"
#include "platform/vb/VbError.h"

#include <optional>

namespace kvdesign {

namespace {

// The index of device among the members of a combined device (0 when it is none).
int primaryMemberOf(cSurrogateAggie &aggie) {
    // Either of these is missing when the combined device has no framework record or no primary;
    // the answer is then 0, which is also the first member's index, so callers cannot tell the two
    // apart.
    const kvf::AggregatePtr aggregate = aggie.KFWDevice();
    const kvf::DevicePtr primary = aggie.PrimaryDevice();
    if (!aggregate || !primary)
        return 0;
    const kvf::FrameworkObjectList members = aggregate->Objects(1);
    // Members are matched by ID, not by pointer, and empty entries are skipped.
    for (int i = 0; i < members.ObjectCount(); ++i)
        if (members.Item(i) && members.Item(i)->ID() == primary->ID())
            return i;
    return 0;
}

} // namespace

void cClipItem::SaveText(cScreenObject &item) {
    const auto *text = dynamic_cast<const cLabel *>(item.objActual());
    // An item whose actual object is not a cLabel leaves the text fields at their defaults.
    if (!text)
        return;
    textCaption = text->Caption();
    textAlignment = text->Alignment();
    textBackStyle = text->BackStyle();
    textBackColor = text->BackColor();
    textForeColor = text->ForeColor();
    textWidth = vb::Single(text->Width());
    textHeight = vb::Single(text->Height());
    fontName = text->FontName();
    fontSize = text->FontSize();
    fontBold = text->FontBold();
    fontItalic = text->FontItalic();
}

void cClipItem::RestoreText(cScreenObject &item) const {
    auto *text = dynamic_cast<cLabel *>(item.objActual());
    if (!text)
        return;
    text->setCaption(textCaption);
    text->setAlignment(textAlignment);
    text->setBackStyle(textBackStyle);
    text->setBackColor(textBackColor);
    text->setForeColor(textForeColor);
    text->setFontBold(fontBold);
    text->setFontItalic(fontItalic);
    text->setFontName(fontName);
    item.setFontSize(fontSize);
    // The size is set last, so it overrides any resizing the caption or font caused. The label
    // keeps its own left and top, since placing the pasted item is left to the caller; without a
    // label control the saved size is not used.
    if (controls::Label *label = text->labelControl())
        label->setGeometry(QRectF(label->Left(), label->Top(), textWidth, textHeight));
}

cClipboard::cClipboard(kvf::KVFramework &framework) : m_framework(framework) {}

cClipboard::~cClipboard() {
    // The clip items hold records that live in the private sheet, so they are let go before it
    // closes.
    m_items.clear();
    if (m_sheet) {
        // An exception leaving a destructor would end the program, so a failed close is only
        // logged.
        try {
            m_sheet->CloseSheet(false);
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("closing the clipboard's sheet -- %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
        }
    }
}

kvf::FrameworkDesignSheet &cClipboard::sheet() {
    if (!m_sheet) {
        m_sheet = m_framework.NewSheet();
        m_sheet->setIsInternal(true);
    }
    return *m_sheet;
}

void cClipboard::clear() {
    // The list is emptied before any record is deleted, so Count() is 0 even when a deletion
    // fails.
    for (const cClipItem &item : std::exchange(m_items, {})) {
        if (!item.KFWDevice)
            continue;
        try {
            // One Delete need not finish the job, so it is repeated until the record reports
            // itself destroyed. An error ends the loop for this record only; it is logged and the
            // next item is taken.
            while (item.KFWDevice->deletionState() != kvf::DeletionState::Destroyed)
                item.KFWDevice->Delete();
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("clearing the clipboard -- %1: %2").arg(e.number()).arg(e.description()));
        }
    }
    sngClipboardExtentsX = 0;
    sngClipboardExtentsY = 0;
}

vb::Integer cClipboard::ClipScreenObject(cScreenObject *sobDevice, bool booClearFirst) {
    // Clearing comes before the null check, so a call with nullptr and true simply empties the
    // clipboard.
    if (booClearFirst)
        clear();
    if (!sobDevice)
        return Count();
    // The parent may be something other than a sheet window; window and selection are then null,
    // and the steps below that need them are skipped or use 0.
    auto *window = dynamic_cast<cSheetWindow *>(sobDevice->Parent());
    const controls::Shape *selection =
        window && window->DesignForm() ? window->DesignForm()->shpSelected : nullptr;
    cClipItem clip;
    clip.intType = sobDevice->intType();
    bool kept = true;
    switch (sobDevice->intType()) {
    case sotDevice:
        // A device without a framework record is still clipped, with KFWDevice left null, so
        // whoever reads the clip must check it.
        if (auto *device = dynamic_cast<cSurrogateDevice *>(sobDevice->objActual());
            device && device->KFWDevice())
            clip.KFWDevice = sheet().DeviceSet().CopyDevice(device->KFWDevice());
        break;
    case sotAggie:
        if (auto *aggie = dynamic_cast<cSurrogateAggie *>(sobDevice->objActual());
            aggie && aggie->KFWDevice()) {
            clip.primaryMember = primaryMemberOf(*aggie);
            // Declared outside the if so that the ST_Select override, once made, lasts through the
            // CopyAggregate call and ends with this block. Without a window there are no states to
            // override.
            std::optional<StateOverride> selecting;
            if (window)
                selecting.emplace(window->context().states(), ST_Select);
            clip.KFWDevice = sheet().AggregateSet().CopyAggregate(aggie->KFWDevice());
        }
        break;
    // A free picture has no framework record to copy; its picture is taken below with that of the
    // devices.
    case sotPicture:
        break;
    case sotText:
        clip.SaveText(*sobDevice);
        break;
    default:
        if (window && window->context().Beep)
            window->context().Beep();
        // Nothing is added for this kind, but the extents below are still updated.
        kept = false;
        break;
    }
    if (kept) {
        // The picture itself, shared with the items that show it: its bytes are taken only
        // when their row would go, so that a paste after the design closed stores them too.
        if (clip.intType != sotText && sobDevice->ItemPicture())
            clip.ItemPicture = sobDevice->ItemPicture()->Picture().keptPastItsStore();
        clip.SerialString = sobDevice->SerialString();
        // Offsets are measured from the selection rectangle so that items copied one by one keep
        // their arrangement: an item at 1500 in a selection starting at 1200 gets 300. With no
        // rectangle the item's own position is stored.
        clip.sngX = sobDevice->Left() - vb::Single(selection ? selection->Left() : 0);
        clip.sngY = sobDevice->Top() - vb::Single(selection ? selection->Top() : 0);
        clip.sngWidth = sobDevice->Width();
        clip.sngHeight = sobDevice->Height();
        m_items.append(clip);
    }
    // Each call with a selection overwrites the extents, so copying several items leaves the
    // rectangle as it was at the last call; without one the former values stay.
    if (selection) {
        sngClipboardExtentsX = vb::Single(selection->Width());
        sngClipboardExtentsY = vb::Single(selection->Height());
    }
    return Count();
}

} // namespace kvdesign
