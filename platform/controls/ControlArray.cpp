// ControlArray.cpp - loading and unloading the elements of a control array.
#include "platform/controls/ControlArray.h"

#include "platform/vb/VbError.h"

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
    for (Control *c : std::as_const(m_elements)) {
        c->m_array = nullptr;
        c->disconnect(this);
    }
}

int ControlArrayBase::LBound() const {
    return m_elements.isEmpty() ? -1 : m_elements.firstKey();
}

int ControlArrayBase::UBound() const {
    return m_elements.isEmpty() ? -1 : m_elements.lastKey();
}

Control *ControlArrayBase::element(int index) const {
    Control *c = m_elements.value(index);
    if (!c)
        noSuchElement(index);
    return c;
}

Control *ControlArrayBase::loadElement(int index, const std::function<Control *(Control *)> &make) {
    if (index < 0 || index > kHighestIndex)
        noSuchElement(index);
    if (m_elements.contains(index))
        vb::raise(vb::Err::ObjectAlreadyLoaded);
    if (m_hasContainer && !m_container)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The container of %1 is gone.").arg(objectName()));
    Control *c = make(m_container);
    if (!m_elements.isEmpty())
        c->copyPropertiesFrom(*m_elements.first());
    c->setVisible(false);
    c->setObjectName(objectName());
    c->m_index = index;
    c->m_array = this;
    m_elements.insert(index, c);
    forwardEvents(c);
    // A control deleted with its container leaves the array too.
    connect(c, &QObject::destroyed, this, [this, index, c] {
        if (m_elements.value(index) == c)
            m_elements.remove(index);
    });
    return c;
}

void ControlArrayBase::Unload(int index) {
    Control *c = element(index);
    m_elements.remove(index);
    delete c;
}

Control *ControlArrayBase::setAside(int index) {
    Control *c = element(index);
    c->setVisible(false);
    m_elements.remove(index);
    c->m_array = nullptr;
    return c;
}

bool ControlArrayBase::putBack(Control *control) {
    // The connections made at loading stay: they name the same index again.
    if (!control || control->m_array || control->objectName() != objectName() ||
        m_elements.contains(control->m_index))
        return false;
    control->m_array = this;
    m_elements.insert(control->m_index, control);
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

void ControlArrayBase::forwardEvents(Control *c) {
    const int index = c->Index();
    connect(c, &Control::MouseDown, this,
            [this, index](int b, int s, float x, float y) { emit MouseDown(index, b, s, x, y); });
    connect(c, &Control::MouseMove, this,
            [this, index](int b, int s, float x, float y) { emit MouseMove(index, b, s, x, y); });
    connect(c, &Control::MouseUp, this,
            [this, index](int b, int s, float x, float y) { emit MouseUp(index, b, s, x, y); });
    connect(c, &Control::Click, this, [this, index] { emit Click(index); });
    connect(c, &Control::DblClick, this, [this, index] { emit DblClick(index); });
}

} // namespace controls
