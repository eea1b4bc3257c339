// ControlArray.cpp - loading and unloading the elements of a control array.
#include "platform/controls/ControlArray.h"

#include "platform/vb/VbError.h"

#include <algorithm>

namespace controls {

namespace {

constexpr int kHighestIndex = 32767;

[[noreturn]] void noSuchElement(int index) {
    vb::raise(vb::Err::ControlArrayElementMissing,
              QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

} // namespace

ControlArrayBase::ControlArrayBase(const QString &name, Control *container, QObject *parent)
    : QObject(parent), m_container(container), m_hasContainer(container != nullptr) {
    setObjectName(name);
}

ControlArrayBase::~ControlArrayBase() {
    // The elements belong to their container; they only lose their array.
    for (Control *c : m_slots)
        if (c && c != reservedSlot())
            c->m_array = nullptr;
}

QList<int> ControlArrayBase::indexes() const {
    QList<int> loaded;
    loaded.reserve(m_count);
    for (int i = std::max(m_lowest, 0); i < int(m_slots.size()); ++i)
        if (m_slots[size_t(i)])
            loaded.append(i);
    return loaded;
}

void ControlArrayBase::place(int index, Control *control) {
    if (index >= int(m_slots.size()))
        m_slots.resize(size_t(index) + 1, nullptr);
    m_slots[size_t(index)] = control;
    ++m_count;
    if (m_lowest < 0 || index < m_lowest)
        m_lowest = index;
}

void ControlArrayBase::vacate(int index) {
    m_slots[size_t(index)] = nullptr;
    --m_count;
    while (!m_slots.empty() && !m_slots.back())
        m_slots.pop_back();
    if (m_count == 0) {
        m_lowest = -1;
    } else if (index == m_lowest) {
        while (!m_slots[size_t(m_lowest)])
            ++m_lowest;
    }
}

Control *ControlArrayBase::reservedSlot() {
    // Never read through: it only tells a reserved slot from a control's and an empty one.
    static char mark;
    return reinterpret_cast<Control *>(&mark);
}

Control *ControlArrayBase::element(int index) const {
    Control *c = at(index);
    if (!c || c == reservedSlot())
        noSuchElement(index);
    return c;
}

void ControlArrayBase::checkLoadable(int index) const {
    if (index < 0 || index > kHighestIndex)
        noSuchElement(index);
    if (isLoaded(index))
        vb::raise(vb::Err::ObjectAlreadyLoaded);
    if (m_hasContainer && !m_container)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The container of %1 is gone.").arg(objectName()));
}

void ControlArrayBase::reserveIndex(int index) {
    checkLoadable(index);
    place(index, reservedSlot());
}

void ControlArrayBase::freeIndex(int index) {
    if (at(index) == reservedSlot())
        vacate(index);
}

Control *ControlArrayBase::templateControl() const {
    for (int i = std::max(m_lowest, 0); i < int(m_slots.size()); ++i)
        if (Control *c = m_slots[size_t(i)]; c && c != reservedSlot())
            return c;
    return nullptr;
}

Control *ControlArrayBase::loadElement(int index, Control *(*make)()) {
    checkLoadable(index);
    // The element takes its properties and is hidden before it joins its container's
    // scene, where each of those steps would also have the scene note a change.
    Control *c = make();
    if (const Control *first = templateControl())
        c->copyPropertiesFrom(*first);
    c->setVisible(false);
    c->setObjectName(objectName());
    c->m_index = index;
    c->m_array = this;
    c->setParentItem(m_container);
    place(index, c);
    return c;
}

void ControlArrayBase::forget(Control *control) {
    // A control deleted with its container leaves the array too.
    if (at(control->m_index) == control)
        vacate(control->m_index);
}

void ControlArrayBase::Unload(int index) {
    Control *c = element(index);
    vacate(index);
    delete c;
}

Control *ControlArrayBase::setAside(int index) {
    Control *c = element(index);
    c->setVisible(false);
    vacate(index);
    c->m_array = nullptr;
    return c;
}

bool ControlArrayBase::putBack(Control *control) {
    // It keeps its index, so its events name the same element again.
    if (!control || control->m_array || control->objectName() != objectName() || isLoaded(control->m_index))
        return false;
    control->m_array = this;
    place(control->m_index, control);
    return true;
}

void UnloadControl(Control *control) {
    if (!control)
        return;
    if (ControlArrayBase *array = control->array())
        array->Unload(control->Index());
    else
        delete control;
}

} // namespace controls
