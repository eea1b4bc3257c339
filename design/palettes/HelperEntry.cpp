#include "design/palettes/HelperEntry.h"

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

void HelperEntry::remove() {
    if (m_helpers && m_helper)
        m_helpers->removeHelper(*m_helper);
    m_helper = nullptr;
    m_helpers = nullptr;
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
    if (const auto unload = std::exchange(onUnload, {}))
        unload();
    if (focusOnNext)
        focusOnNext(nullptr);
}

} // namespace kvdesign
