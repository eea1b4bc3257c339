// WholeAction.cpp - the items and pictures of an action, taken back whole.
#include "design/sheet/WholeAction.h"

#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"

namespace kvdesign {

WholeAction::WholeAction(cSheetWindow &window, int words)
    : m_window(window), m_design(window.DesignSheet()), m_words(words), m_whole(*this) {}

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
    m_whole.takeBack();
    kv::MsgBox(kv::GetResString(m_words, {why.description()}), kv::vbOKOnly | kv::vbExclamation);
}

void WholeAction::raiseIfRolledBack() const {
    m_whole.raiseIfRolledBack();
}

WholeAction::Part::Part(WholeAction &action)
    : m_action(action), m_itemsBefore(action.m_items.size()),
      m_picturesBefore(action.m_design ? action.m_design->PictureCount() : 0),
      m_rows(action.m_design ? action.m_design->KVDesignSheet() : nullptr) {}

WholeAction::Part::~Part() {
    if (m_takenBack || !m_rows.errorLeaves())
        return; // m_rows ends the part whole, its rows now those of what it is part of
    try {
        takeBack();
    } catch (...) {
        // The error under way is the one to report.
    }
}

void WholeAction::Part::takeBack() {
    m_takenBack = true;
    // The rows first: the items' records raise error 91 from then on, which letting go of
    // an item passes over.
    m_rows.takeBack();
    while (m_action.m_items.size() > m_itemsBefore) {
        // Never shown to the user as a thing of its own: gone, not kept for Undo.
        const QString id = m_action.m_items.takeLast();
        if (const std::shared_ptr<cScreenObject> item =
                m_action.m_window.ScreenObjects.Find(id).value_or(nullptr))
            m_action.m_window.RemoveObject(item.get(), true);
    }
    // Their rows are gone: a picture left in the cache would be handed to the next item
    // that shows it, naming no row.
    if (m_action.m_design)
        m_action.m_design->ForgetPicturesPast(m_picturesBefore);
}

} // namespace kvdesign
