// ControlArray.h - a control array: controls of one kind under one name, told apart by
// their index, loaded and unloaded while the form runs (the drawing form's Image1(12)).
// Each element's events reach the array's signals with its index: the element tells its
// array itself, so that loading one makes no connections.
#pragma once

#include "platform/controls/Control.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace controls {

class ControlArrayBase : public QObject {
    Q_OBJECT
public:
    ~ControlArrayBase() override;

    // The array's name ("Image1"); every element carries it as its objectName.
    QString Name() const { return objectName(); }
    // The container new elements are placed in (nullptr once it is gone).
    Control *container() const { return m_container; }

    bool isLoaded(int index) const { return at(index) != nullptr; }
    int Count() const { return m_count; }
    // The lowest and highest loaded index; both -1 while none is loaded.
    int LBound() const { return m_lowest; }
    int UBound() const { return m_count == 0 ? -1 : int(m_slots.size()) - 1; }
    QList<int> indexes() const;
    // The element; error 340 when none is loaded at that index.
    Control *element(int index) const;

    // Removes the element and deletes its control; error 340 when none is loaded there.
    void Unload(int index);
    // Takes the element out of the array without deleting it, so that its owner can keep
    // it as a spare and save making a new one later: the control is hidden, is no longer
    // loaded and belongs to no array (UnloadControl deletes it). Error 340 when none is
    // loaded at that index.
    Control *setAside(int index);
    // Loads a control set aside from this array again at its old index; false, and
    // nothing changed, when that index has been loaded meanwhile or the control is in an
    // array. It keeps its properties and stays hidden.
    bool putBack(Control *control);

    // Takes index for an element drawn without a control of its own (a LightLine): it
    // counts as loaded, but element() has no control for it. Errors as for Load.
    void reserveIndex(int index);
    // Gives back an index taken with reserveIndex; nothing for any other.
    void freeIndex(int index);
    // The control of the lowest loaded index that has one, whose properties new elements
    // take; nullptr for none.
    Control *templateControl() const;

signals:
    void MouseDown(int Index, int Button, int Shift, float X, float Y);
    void MouseMove(int Index, int Button, int Shift, float X, float Y);
    void MouseUp(int Index, int Button, int Shift, float X, float Y);
    void Click(int Index);
    void DblClick(int Index);
    void DragLost(int Index);

protected:
    ControlArrayBase(const QString &name, Control *container, QObject *parent);
    // Loads a new element made by make, in no container; it is placed in the array's. It
    // takes the properties of the lowest loaded element and starts hidden, as a loaded
    // control does. Error 360 when the index is loaded already, 340 for an index outside
    // 0..32767, 91 when the container the array was made for is gone.
    Control *loadElement(int index, Control *(*make)());

private:
    friend class Control;
    // A loaded element being deleted leaves the array.
    void forget(Control *control);
    Control *at(int index) const {
        return index >= 0 && index < int(m_slots.size()) ? m_slots[size_t(index)] : nullptr;
    }
    // The slot of an index taken with reserveIndex.
    static Control *reservedSlot();
    void checkLoadable(int index) const;
    void place(int index, Control *control);
    void vacate(int index);

    QPointer<Control> m_container;
    bool m_hasContainer;
    // The elements by index, nullptr where none is loaded, up to the highest loaded one:
    // sheets load and unload thousands of line controls, and a slot costs less than a map.
    std::vector<Control *> m_slots;
    int m_count = 0;
    int m_lowest = -1;
};

// Unloads a control: from its array when it is an element of one, else it is deleted.
void UnloadControl(Control *control);

template <class T> class ControlArray : public ControlArrayBase {
public:
    ControlArray(const QString &name, Control *container, QObject *parent = nullptr)
        : ControlArrayBase(name, container, parent) {}

    T *Load(int index) {
        return static_cast<T *>(loadElement(index, []() -> Control * { return new T(nullptr); }));
    }
    T *operator[](int index) const { return static_cast<T *>(element(index)); }
    T *Item(int index) const { return static_cast<T *>(element(index)); }
};

} // namespace controls
