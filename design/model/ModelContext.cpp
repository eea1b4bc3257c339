// ModelContext.cpp - the shared state of the items.
#include "design/model/ModelContext.h"

#include "design/model/cScreenObject.h"
#include "foundation/modResource.h"

namespace kvdesign {

// The set answers whether an item is marked and the list keeps the order, so both must change
// together; null and repeated items change neither.
void MarkedObjects::add(cScreenObject *item) {
    if (!item || m_set.contains(item))
        return;
    m_set.insert(item);
    m_items.append(item);
}

void MarkedObjects::remove(cScreenObject *item) {
    if (m_set.remove(item))
        m_items.removeOne(item);
}

void MarkedObjects::clear() {
    m_items.clear();
    m_set.clear();
}

void MarkedObjects::ClearMarkedObjects() {
    const QList<cScreenObject *> items = m_items; // setColor(0) leaves the list alone
    for (cScreenObject *item : items) {
        // Because setColor(0) does not take the item off the list, clear() has to follow the loop.
        item->setColor(0);
        item->setToolTipText(QString());
    }
    clear();
}

// The four references are kept, not copied, so their objects must outlive the context.
ModelContext::ModelContext(ShellServices &shell, ObjectDialogs &dialogs, DevicePictureSource &devicePictures,
                           States &states)
    : shell(shell), dialogs(dialogs), states(states), devicePictures(devicePictures), Media(shell),
      strNotAvailable(kv::GetResString(2988)) {}

} // namespace kvdesign
