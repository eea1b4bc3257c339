/*
 * Ties a form to its record in the list of helpers, from registration through pinning and
 * activation to unloading. m_helper and m_helpers are set and cleared together, and are null while
 * nothing is registered. Both add functions call remove() first, so an entry stands for at most
 * one record.
 */
#include "design/palettes/HelperEntry.h"

#include "design/palettes/HelperCaption.h"
#include "design/palettes/cHelperWindow.h"
#include "foundation/FormPosition.h"

#include <QWidget>

namespace kvdesign {

void HelperEntry::add(colHelperWindows &helpers, HelperForm &form) {
    remove();
    m_helper = &helpers.newHelper(form);
    m_helpers = &helpers;
    m_helper->setNoMove(false);
}

cHelperWindow &HelperEntry::addNumbered(colHelperWindows &helpers, HelperForm &form, int index) {
    remove();
    m_helper = &helpers.newHelper(form, index);
    m_helpers = &helpers;
    m_helper->UniquePosition();
    return *m_helper;
}

void HelperEntry::remove() {
    if (m_helpers && m_helper)
        m_helpers->removeHelper(*m_helper);
    m_helper = nullptr;
    m_helpers = nullptr;
}

HelperCaption *HelperEntry::addCaption(QWidget &form, HelperForm &helperForm) {
    auto *strip = new HelperCaption(&form);
    strip->onClose = [&form] { form.close(); };
    // m_helper is looked up at the click, so the strip may be made before the form is registered.
    // The lambda holds this, so the entry must outlive the strip's clicks.
    strip->onPushpin = [this] {
        if (m_helper)
            m_helper->setNoMove(!m_helper->booNoMove());
    };
    strip->onRollup = [&helperForm] { helperForm.setRolledUp(!helperForm.booRolledUp()); };
    return strip;
}

void HelperEntry::activationChanged(const QWidget &form) {
    if (!m_helper)
        return;
    if (form.isActiveWindow())
        m_helper->Activate();
    else
        m_helper->Deactivate();
}

void HelperEntry::unloaded(const QWidget &form, std::function<void()> &onUnload,
                           const std::function<void(QWidget *)> &focusOnNext) {
    remove();
    kv::SaveFormPosition(form);
    // onUnload is emptied before the call, so a second unload started from within it cannot run it
    // again.
    if (const auto unload = std::exchange(onUnload, {}))
        unload();
    if (focusOnNext)
        focusOnNext(nullptr);
}

} // namespace kvdesign
