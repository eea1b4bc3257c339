// ControlArray.cpp - loading and unloading the elements of a control array.
#include "platform/controls/ControlArray.h"

#include "platform/vb/VbError.h"

#include <algorithm>

namespace controls {

namespace {

// checkLoadable refuses a higher index. As place sizes the slots to index + 1, loading keeps the
// table at 32768 entries or fewer.
constexpr int kHighestIndex = 32767;

[[noreturn]] void noSuchElement(int index) {
    vb::raise(vb::Err::ControlArrayElementMissing,
              QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

} // namespace

// m_hasContainer remembers that a container was given, so checkLoadable can tell an array that had
// none from one whose container has since been destroyed.
ControlArrayBase::ControlArrayBase(const QString &name, Control *container, QObject *parent)
    : QObject(parent), m_container(container), m_hasContainer(container != nullptr) {
    // The name is more than a label: newControl gives it to each control it makes, and putBack
    // takes back only a control that bears it.
    setObjectName(name);
    // Elements that are records go with their container, as the controls do.
    if (container)
        connect(container, &QObject::destroyed, this, &ControlArrayBase::dropRecords);
}

// Without this, the destructor of a control that outlives the array would call forget on a deleted
// object.
ControlArrayBase::~ControlArrayBase() {
    // The elements belong to their container; they only lose their array.
    for (Control *c : m_slots)
        if (holdsControl(c))
            c->m_array = nullptr;
}

QList<int> ControlArrayBase::indexes() const {
    QList<int> loaded;
    loaded.reserve(m_count);
    // m_lowest is -1 while the array is empty, hence the clamp to 0. The indexes come out in
    // ascending order.
    for (int i = std::max(m_lowest, 0); i < int(m_slots.size()); ++i)
        if (isLoaded(i))
            loaded.append(i);
    return loaded;
}

// The slot must be empty beforehand, because the count goes up unconditionally. Placing 5 in an
// empty array gives six slots and a lowest index of 5; placing 2 next lowers that to 2 and leaves
// the size alone.
void ControlArrayBase::place(int index, Control *control) {
    if (index >= int(m_slots.size()))
        m_slots.resize(size_t(index) + 1, nullptr);
    m_slots[size_t(index)] = control;
    ++m_count;
    if (m_lowest < 0 || index < m_lowest)
        m_lowest = index;
}

// Empties an occupied slot and restores what place keeps up: the count, the lowest index and a
// table without empty slots at its end. It deletes no control; that is left to the caller.
void ControlArrayBase::vacate(int index) {
    if (hasRecord(index))
        m_records[size_t(index)] = Record();
    m_slots[size_t(index)] = nullptr;
    --m_count;
    // With 2, 5 and 9 loaded, vacating 9 also drops the empty slots 6 to 8 and leaves six.
    while (!m_slots.empty() && !isLoaded(int(m_slots.size()) - 1))
        m_slots.pop_back();
    // Records are found by the same index as slots, so the two tables are kept at one length once
    // there are records.
    if (!m_records.empty())
        m_records.resize(m_slots.size());
    if (m_count == 0) {
        m_lowest = -1;
    } else if (index == m_lowest) {
        // The search ends because the count is not zero and whatever remains lies above the old
        // lowest index.
        while (!isLoaded(m_lowest))
            ++m_lowest;
    }
}

Control *ControlArrayBase::reservedSlot() {
    // Never read through: it only tells a reserved slot from a control's and an empty one.
    static char mark;
    return reinterpret_cast<Control *>(&mark);
}

// Its own static gives this mark another address than reservedSlot's, which is how the two states
// are told apart.
Control *ControlArrayBase::recordSlot() {
    static char mark; // as reservedSlot's
    return reinterpret_cast<Control *>(&mark);
}

// Asking for an element that is still a record makes its control, even through a const array. Code
// that only wants to look uses madeElement, geometryOf or tagOf, which leave the record as it is.
Control *ControlArrayBase::element(int index) const {
    if (Control *c = madeElement(index))
        return c;
    if (!hasRecord(index))
        noSuchElement(index);
    // Still the same element, only now with its control.
    return const_cast<ControlArrayBase *>(this)->makeFromRecord(index);
}

Control *ControlArrayBase::madeElement(int index) const {
    Control *c = at(index);
    return holdsControl(c) ? c : nullptr;
}

// Every way of loading or reserving calls this before changing anything, so a refused index leaves
// the array as it was.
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

// Does nothing when the index is no longer merely reserved, so a control or record that has taken
// the slot stays.
void ControlArrayBase::freeIndex(int index) {
    if (at(index) == reservedSlot())
        vacate(index);
}

// The made control with the lowest index, passing over records and reserved slots; nullptr when
// there is none.
Control *ControlArrayBase::templateControl() const {
    for (int i = std::max(m_lowest, 0); i < int(m_slots.size()); ++i)
        if (Control *c = m_slots[size_t(i)]; holdsControl(c))
            return c;
    return nullptr;
}

Control *ControlArrayBase::loadElement(int index, Control *(*make)()) {
    checkLoadable(index);
    // The lowest element sets the place, size and tag even when it is a record. With a record at 1
    // and a control at 4, a new element 7 copies all its properties from 4, then takes geometry
    // and tag from 1.
    const Record *lowest = m_count > 0 && hasRecord(m_lowest) ? &m_records[size_t(m_lowest)] : nullptr;
    Control *c = newControl(make, index, lowest);
    // Placed only now, so that templateControl could not come upon the new control while it was
    // being made.
    place(index, c);
    return c;
}

Control *ControlArrayBase::newControl(Control *(*make)(), int index, const Record *record) {
    // The element takes its properties and is hidden before it joins its container's
    // scene, where each of those steps would also have the scene note a change.
    Control *c = make();
    if (const Control *first = templateControl())
        c->copyPropertiesFrom(*first);
    // This must follow the copying, which would otherwise overwrite the record's geometry and tag
    // with the template's.
    if (record) {
        c->setGeometry(record->geometry);
        c->setTag(record->tag);
    }
    c->setVisible(false);
    c->setObjectName(objectName());
    c->m_index = index;
    c->m_array = this;
    c->setParentItem(m_container);
    return c;
}

// Loads an element without a control: only its geometry and tag are kept until element has to make
// the control.
void ControlArrayBase::loadRecord(int index, Control *(*make)()) {
    checkLoadable(index);
    Record record;
    // The source is read before place, which may change m_lowest: loading 1 into an array that
    // starts at 3 would make the new, still blank element its own model.
    if (m_count > 0 && at(m_lowest) != reservedSlot()) {
        record.geometry = geometryOf(m_lowest);
        record.tag = tagOf(m_lowest);
    } else if (const Control *first = templateControl()) {
        record.geometry = first->geometry();
        record.tag = first->Tag();
    }
    // One maker serves all records of the array, the one passed last, so every call has to pass a
    // maker of the same kind of control.
    m_makeRecorded = make;
    place(index, recordSlot());
    if (m_records.size() < m_slots.size())
        m_records.resize(m_slots.size());
    m_records[size_t(index)] = std::move(record);
}

Control *ControlArrayBase::makeFromRecord(int index) {
    const Record record = std::exchange(m_records[size_t(index)], Record());
    Control *c = newControl(m_makeRecorded, index, &record);
    // The slot is written directly because the record was already counted; place would count the
    // element twice.
    m_slots[size_t(index)] = c;
    return c;
}

void ControlArrayBase::dropRecords() {
    // Runs from the top down because vacate shortens m_records from its end as it goes. Made
    // controls and reserved indexes are left alone.
    for (int i = int(m_records.size()) - 1; i >= 0; --i)
        if (hasRecord(i))
            vacate(i);
    m_records.clear();
}

// The reference points into m_records and does not outlast a resize of it, so it is used at once
// and not kept across a load or unload.
const ControlArrayBase::Record &ControlArrayBase::recordAt(int index) const {
    if (!hasRecord(index))
        noSuchElement(index);
    return m_records[size_t(index)];
}

QRectF ControlArrayBase::geometryOf(int index) const {
    const Control *c = madeElement(index);
    return c ? c->geometry() : recordAt(index).geometry;
}

void ControlArrayBase::setGeometryOf(int index, const QRectF &rect) {
    if (Control *c = madeElement(index)) {
        c->Move(rect.left(), rect.top(), rect.width(), rect.height());
        return;
    }
    // As a control keeps them: numbers only, and a negative size as zero.
    const double left = Control::checkedTwips(rect.left()), top = Control::checkedTwips(rect.top());
    // All four numbers are checked before the record is touched, so a refused one leaves the old
    // geometry whole. A width of -15 is stored as 0.
    const double width = Control::checkedTwips(rect.width()), height = Control::checkedTwips(rect.height());
    const_cast<Record &>(recordAt(index)).geometry =
        QRectF(left, top, std::max(0.0, width), std::max(0.0, height));
}

// Differs from geometryOf for an empty slot: a ControlRef may outlast its element, and then gets
// an empty rectangle instead of an error.
QRectF ControlArrayBase::referencedGeometry(int index) const {
    const Control *c = at(index);
    if (holdsControl(c))
        return c->geometry();
    if (hasRecord(index))
        return m_records[size_t(index)].geometry;
    if (c)
        noSuchElement(index); // a reserved index, as geometryOf has it
    return QRectF();
}

void ControlArrayBase::moveReferenced(int index, double left, double top) {
    if (Control *c = madeElement(index)) {
        const QRectF now = c->geometry();
        c->Move(left, top, now.width(), now.height());
    } else if (hasRecord(index)) {
        // The record's size is a number and not negative already.
        m_records[size_t(index)].geometry.moveTo(Control::checkedTwips(left), Control::checkedTwips(top));
    } else if (at(index)) {
        noSuchElement(index); // a reserved index, as geometryOf has it
    }
}

QString ControlArrayBase::tagOf(int index) const {
    const Control *c = madeElement(index);
    return c ? c->Tag() : recordAt(index).tag;
}

void ControlArrayBase::setTagOf(int index, const QString &tag) {
    if (Control *c = madeElement(index))
        c->setTag(tag);
    else
        const_cast<Record &>(recordAt(index)).tag = tag;
}

void ControlArrayBase::forget(Control *control) {
    // A control deleted with its container leaves the array too.
    if (at(control->m_index) == control)
        vacate(control->m_index);
}

void ControlArrayBase::Unload(int index) {
    Control *c = madeElement(index);
    if (!c && !hasRecord(index))
        noSuchElement(index);
    // The slot is emptied before the delete, since the control's destructor calls forget: that
    // finds another value in the slot and does not lower the count a second time.
    vacate(index);
    delete c;
}

// Takes the control out of the array without deleting it. It remains its container's child and
// keeps its name and index, which putBack relies on; the index itself is free for another element
// meanwhile. A record gets its control first.
Control *ControlArrayBase::setAside(int index) {
    Control *c = element(index);
    c->setVisible(false);
    vacate(index);
    c->m_array = nullptr;
    return c;
}

// Refuses a control that is in an array, has another array's name, or whose index has been taken
// since. The control stays hidden; showing it is up to the caller.
bool ControlArrayBase::putBack(Control *control) {
    // It keeps its index, so its events name the same element again.
    if (!control || control->m_array || control->objectName() != objectName() || isLoaded(control->m_index))
        return false;
    control->m_array = this;
    place(control->m_index, control);
    return true;
}

// m_target holds either a control or an array, and isElement tells which, so each static_cast in
// this class depends on that test having come first.
ControlArrayBase *ControlRef::array() const {
    if (isElement())
        return elementArray();
    const auto *c = static_cast<const Control *>(m_target.data());
    return c ? c->array() : nullptr;
}

int ControlRef::Index() const {
    if (isElement())
        return m_index;
    const auto *c = static_cast<const Control *>(m_target.data());
    return c ? c->Index() : 0;
}

QRectF ControlRef::geometry() const {
    if (!isElement()) {
        const auto *c = static_cast<const Control *>(m_target.data());
        return c ? c->geometry() : QRectF();
    }
    const auto *array = static_cast<const ControlArrayBase *>(m_target.data());
    return array ? array->referencedGeometry(m_index) : QRectF();
}

void ControlRef::Move(double left, double top) const {
    if (!isElement()) {
        if (auto *c = static_cast<Control *>(m_target.data()))
            c->Move(left, top);
        return;
    }
    if (auto *array = static_cast<ControlArrayBase *>(m_target.data()))
        array->moveReferenced(m_index, left, top);
}

bool ControlRef::Visible() const {
    const Control *c = madeControl();
    return c && c->Visible();
}

// Showing needs a real control and makes one from a record. Hiding makes none, as an element
// without a control is not on view anyway.
void ControlRef::setVisible(bool visible) const {
    if (Control *c = visible ? control() : madeControl())
        c->setVisible(visible);
}

Control *ControlRef::control() const {
    if (!isElement())
        return static_cast<Control *>(m_target.data());
    const ControlArrayBase *array = elementArray();
    return array ? array->element(m_index) : nullptr;
}

// Unlike control, this neither makes a control from a record nor raises an error for a missing
// element; both give nullptr.
Control *ControlRef::madeControl() const {
    if (!isElement())
        return static_cast<Control *>(m_target.data());
    const ControlArrayBase *array = elementArray();
    return array ? array->madeElement(m_index) : nullptr;
}

void ControlRef::Unload() const {
    if (!isElement())
        UnloadControl(static_cast<Control *>(m_target.data()));
    else if (ControlArrayBase *array = elementArray())
        array->Unload(m_index);
}

bool ControlRef::operator==(const ControlRef &other) const {
    const bool here = bool(*this), there = bool(other);
    // Two references that lead nowhere are equal, and one that does never equals one that does
    // not.
    if (!here || !there)
        return here == there;
    if (isElement() == other.isElement())
        return m_target == other.m_target && m_index == other.m_index;
    // A control and an element: the same when the control is that element's.
    const ControlRef &element = isElement() ? *this : other;
    const auto *c = static_cast<const Control *>((isElement() ? other : *this).m_target.data());
    // The index alone would not do: a control that was set aside keeps its index but has no array,
    // so it no longer equals the element.
    return static_cast<const QObject *>(c->array()) == element.m_target.data() &&
           c->Index() == element.m_index;
}

bool ControlRef::operator==(const Control *control) const {
    // As against a reference to control, without making one.
    const bool here = bool(*this);
    if (!here || !control)
        return here == (control != nullptr);
    if (!isElement())
        return m_target.data() == control;
    return static_cast<const QObject *>(control->array()) == m_target.data() && control->Index() == m_index;
}

ControlArrayBase *ArrayElement::array() const {
    return static_cast<ControlArrayBase *>(m_target.data());
}

// A reference whose array is gone reads as an empty tag, while a missing element in a living array
// raises the error from recordAt.
QString ArrayElement::Tag() const {
    const ControlArrayBase *array = elementArray();
    return array ? array->tagOf(m_index) : QString();
}

void ArrayElement::setTag(const QString &tag) const {
    if (ControlArrayBase *array = elementArray())
        array->setTagOf(m_index, tag);
}

// Going through the array gives the index up before the control is deleted. Either way the pointer
// is dead afterwards.
void UnloadControl(Control *control) {
    if (!control)
        return;
    if (ControlArrayBase *array = control->array())
        array->Unload(control->Index());
    else
        delete control;
}

} // namespace controls
