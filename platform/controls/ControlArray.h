// ControlArray.h - a control array: controls of one kind under one name, told apart by
// their index, loaded and unloaded while the form runs (the drawing form's Image1(12)).
// Each element's events reach the array's signals with its index: the element tells its
// array itself, so that loading one makes no connections. An element may be loaded as a
// record only, whose control is made when something first asks for it.
#pragma once

#include "platform/controls/Control.h"

#include <QRectF>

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
    // The element; error 340 when none is loaded at that index. An element loaded as a
    // record gets its control now.
    Control *element(int index) const;
    // The element's control when it has one: nullptr while it is a record, or not loaded.
    Control *madeElement(int index) const;

    // An element's place and size in twips and its tag, read and set without making the
    // control of an element that is still a record. Error 340 when none is loaded there;
    // a place that is not a number is refused with Overflow (error 6), as Move refuses it.
    QRectF geometryOf(int index) const;
    void setGeometryOf(int index, const QRectF &rect);
    QString tagOf(int index) const;
    void setTagOf(int index, const QString &tag);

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
    // Loads the element as a record only: it is loaded (its index taken and counted) with
    // the place, size and tag of the lowest loaded element, and hidden, but its control
    // is made only when element() first asks for it, with the other properties of the
    // lowest loaded control then. A sheet keeps tens of thousands of media handles that
    // are hardly ever shown, and a control costs some hundred times a record. The same
    // errors as loadElement.
    void loadRecord(int index, Control *(*make)());

private:
    friend class Control;
    friend class ControlRef;
    // What an element loaded as a record keeps until its control is made; its slot holds
    // recordSlot() meanwhile. (A sheet holds tens of thousands of them.)
    struct Record {
        QRectF geometry;
        QString tag;
    };
    bool hasRecord(int index) const { return at(index) == recordSlot(); }
    // The record of an element that is one; error 340 for any other index.
    const Record &recordAt(int index) const;
    // As geometryOf and a move to left, top for a reference, which reads an element that is
    // not loaded as nothing: a zoom places every bend and handle of every media, which
    // would look each element up three times.
    QRectF referencedGeometry(int index) const;
    void moveReferenced(int index, double left, double top);
    // A new control for the element at index, with the properties of the lowest loaded
    // control and the place, size and tag of record when one is given.
    Control *newControl(Control *(*make)(), int index, const Record *record);
    Control *makeFromRecord(int index);
    void dropRecords();
    // A loaded element being deleted leaves the array.
    void forget(Control *control);
    Control *at(int index) const {
        return index >= 0 && index < int(m_slots.size()) ? m_slots[size_t(index)] : nullptr;
    }
    // The slot of an index taken with reserveIndex, and of an element that is a record.
    static Control *reservedSlot();
    static Control *recordSlot();
    // A slot that holds a control, not nothing or one of the marks above.
    static bool holdsControl(const Control *slot) {
        return slot && slot != reservedSlot() && slot != recordSlot();
    }
    void checkLoadable(int index) const;
    void place(int index, Control *control);
    void vacate(int index);

    QPointer<Control> m_container;
    bool m_hasContainer;
    // The elements by index, nullptr where none is loaded, up to the highest loaded one:
    // sheets load and unload thousands of line controls, and a slot costs less than a map.
    // m_records is empty or as long as m_slots.
    std::vector<Control *> m_slots;
    std::vector<Record> m_records;
    Control *(*m_makeRecorded)() = nullptr;
    int m_count = 0;
    int m_lowest = -1;
};

// Unloads a control: from its array when it is an element of one, else it is deleted.
void UnloadControl(Control *control);

// What a drawn line runs between: a control, or an element of a control array that may
// still be a record (a media's bend). It stands for that control: it compares equal to
// it, and is read as nothing once the control or the element is unloaded. Reading its
// place, moving it and hiding it leave a record a record.
class ControlRef {
public:
    ControlRef() = default;
    ControlRef(Control *control) : m_target(control) {}
    ControlRef(const QPointer<Control> &control) : m_target(control.data()) {}

    explicit operator bool() const { return isElement() ? elementArray() != nullptr : !m_target.isNull(); }
    // Its array (nullptr for a control in none, or once unloaded) and its index there.
    ControlArrayBase *array() const;
    int Index() const;

    QRectF geometry() const;
    double Left() const { return geometry().left(); }
    double Top() const { return geometry().top(); }
    double Width() const { return geometry().width(); }
    double Height() const { return geometry().height(); }
    void Move(double left, double top) const;
    // A record is hidden: hiding it changes nothing, showing it makes its control.
    bool Visible() const;
    void setVisible(bool visible) const;

    // The control, made now for a record; nullptr when there is none.
    Control *control() const;
    // The control when it is made, else nullptr.
    Control *madeControl() const;
    // Unloads it when it is loaded: from its array, or a control in none is deleted.
    void Unload() const;

    bool operator==(const ControlRef &other) const;
    bool operator==(const Control *control) const;

protected:
    ControlRef(ControlArrayBase *array, int index) : m_target(array), m_index(index) {}
    bool isElement() const { return m_index >= 0; }
    // The array of an element that is loaded, else nullptr. (Inline: a zoom asks it of
    // every end of every line piece several times.)
    ControlArrayBase *elementArray() const {
        auto *array = static_cast<ControlArrayBase *>(m_target.data());
        return array && array->isLoaded(m_index) ? array : nullptr;
    }

    // The control, or the array of an element (m_index >= 0).
    QPointer<QObject> m_target;
    int m_index = -1;
};

// One element of a control array, with its control made or still a record: its place,
// size and tag are read and set without making the control; showing the element or
// asking for its control makes it. Not loaded once the array is gone or the element
// was unloaded.
class ArrayElement : public ControlRef {
public:
    ArrayElement() = default;
    ArrayElement(ControlArrayBase *array, int index) : ControlRef(array, index) {}

    bool isLoaded() const { return elementArray() != nullptr; }
    // The array it was loaded in, also once unloaded.
    ControlArrayBase *array() const;
    QString Tag() const;
    void setTag(const QString &tag) const;
};

template <class T> class Element : public ArrayElement {
public:
    using ArrayElement::ArrayElement;
    T *control() const { return static_cast<T *>(ArrayElement::control()); }
    T *madeControl() const { return static_cast<T *>(ArrayElement::madeControl()); }
};

template <class T> class ControlArray : public ControlArrayBase {
public:
    ControlArray(const QString &name, Control *container, QObject *parent = nullptr)
        : ControlArrayBase(name, container, parent) {}

    T *Load(int index) { return static_cast<T *>(loadElement(index, &make)); }
    Element<T> LoadRecord(int index) {
        loadRecord(index, &make);
        return Element<T>(this, index);
    }
    T *operator[](int index) const { return static_cast<T *>(element(index)); }
    T *Item(int index) const { return static_cast<T *>(element(index)); }

private:
    static Control *make() { return new T(nullptr); }
};

} // namespace controls
