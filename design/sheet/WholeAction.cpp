// WholeAction.cpp - the items and pictures of an action, taken back whole.
#include "design/sheet/WholeAction.h"

#include "design/model/cItemPicture.h"
#include "design/model/cScreenObject.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"

#include <exception>

namespace kvdesign {

WholeAction::WholeAction(cSheetWindow &window, int words)
    : m_window(window), m_design(window.DesignSheet()), m_exceptions(std::uncaught_exceptions()),
      m_words(words), m_picturesBefore(m_design ? m_design->PictureCount() : 0),
      m_rows(m_design ? m_design->KVDesignSheet() : nullptr) {}

WholeAction::~WholeAction() {
    if (m_takenBack || std::uncaught_exceptions() <= m_exceptions)
        return; // m_rows ends the action whole
    try {
        takeBackQuietly(QStringLiteral("an error ended it"));
    } catch (...) {
        // The error under way is the one to report.
    }
}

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
    takeBackQuietly(QStringLiteral("%1: %2").arg(why.number()).arg(why.description()));
    kv::MsgBox(kv::GetResString(m_words, {why.description()}), kv::vbOKOnly | kv::vbExclamation);
}

void WholeAction::takeBackQuietly(const QString &why) {
    m_takenBack = true;
    kv::LogMessage(QStringLiteral("an action is taken back -- ") + why);
    // The rows first: the items' records raise error 91 from then on, which letting go of
    // an item passes over.
    m_rows.takeBack();
    removeItemsPast(0, m_picturesBefore);
}

void WholeAction::removeItemsPast(qsizetype kept, qsizetype picturesKept) {
    while (m_items.size() > kept) {
        // Never shown to the user as a thing of its own: gone, not kept for Undo.
        const QString id = m_items.takeLast();
        if (const std::shared_ptr<cScreenObject> item = m_window.ScreenObjects.Find(id).value_or(nullptr))
            m_window.RemoveObject(item.get(), true);
    }
    // Their rows are gone: a picture left in the cache would be handed to the next item
    // that shows it, naming no row.
    if (m_design)
        m_design->ForgetPicturesPast(picturesKept);
}

WholeAction::Part::Part(WholeAction &action)
    : m_action(action), m_exceptions(std::uncaught_exceptions()), m_itemsBefore(action.m_items.size()),
      m_picturesBefore(action.m_design ? action.m_design->PictureCount() : 0),
      m_rows(action.m_design ? action.m_design->KVDesignSheet() : nullptr) {}

WholeAction::Part::~Part() {
    if (m_action.m_takenBack || std::uncaught_exceptions() <= m_exceptions)
        return; // m_rows ends the part, its rows now the action's
    try {
        m_rows.takeBack();
        m_action.removeItemsPast(m_itemsBefore, m_picturesBefore);
    } catch (...) {
        // The error under way is the one to report.
    }
}

} // namespace kvdesign
