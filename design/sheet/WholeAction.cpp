// WholeAction.cpp - the items and pictures of an action, taken back whole.
#include "design/sheet/WholeAction.h"

#include "design/model/ItemActual.h"
#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "platform/framework/FrameworkRecord.h"
#include "platform/vb/ResumeNext.h"

namespace kvdesign {

WholeAction::WholeAction(cSheetWindow &window, int words)
    : m_window(window), m_design(window.DesignSheet()), m_words(words),
      m_picturesBefore(m_design ? m_design->PictureCount() : 0) {}

void WholeAction::made(const cScreenObject &item) {
    m_items.append(item.ID);
}

void WholeAction::givePicture(cScreenObject &item, const pictures::ShownPicture &picture) {
    if (!m_design)
        return;
    try {
        item.setItemPicture(m_design->TakePicture(picture));
    } catch (const vb::VbError &e) {
        throw PictureNotStored(e);
    }
}

void WholeAction::takeBack(const vb::VbError &why) {
    kv::LogMessage(
        QStringLiteral("an action is taken back -- %1: %2").arg(why.number()).arg(why.description()));
    for (auto id = m_items.crbegin(); id != m_items.crend(); ++id) {
        const std::shared_ptr<cScreenObject> item = m_window.ScreenObjects.Find(*id).value_or(nullptr);
        if (!item)
            continue;
        // Never shown to the user as a thing of its own: destroyed, not kept for Undo.
        if (const std::shared_ptr<kvf::FrameworkRecord> record =
                item->objActual() ? item->objActual()->frameworkRecord() : nullptr)
            vb::ResumeNext([&] {
                while (record->deletionState() != kvf::DeletionState::Destroyed)
                    record->Delete();
            });
        m_window.RemoveObject(item.get(), true);
    }
    m_items.clear();
    if (m_design)
        m_design->TakeBackPictures(m_picturesBefore);
    kv::MsgBox(kv::GetResString(m_words, {why.description()}), kv::vbOKOnly | kv::vbExclamation);
}

} // namespace kvdesign
