// ControlArray.h - a control array: controls of one kind under one name, told apart by
// their index, loaded and unloaded while the form runs (the drawing form's Image1(12)).
// Each element's events reach the array's signals with its index.
#pragma once

#include "platform/controls/Control.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <functional>

namespace controls {

class ControlArrayBase : public QObject {
    Q_OBJECT
public:
    ~ControlArrayBase() override;

    // The array's name ("Image1"); every element carries it as its objectName.
    QString Name() const { return objectName(); }
    // The container new elements are placed in (nullptr once it is gone).
    Control *container() const { return m_container; }

    bool isLoaded(int index) const { return m_elements.contains(index); }
    int Count() const { return int(m_elements.size()); }
    // The lowest and highest loaded index; both -1 while none is loaded.
    int LBound() const;
    int UBound() const;
    QList<int> indexes() const { return m_elements.keys(); }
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

signals:
    void MouseDown(int Index, int Button, int Shift, float X, float Y);
    void MouseMove(int Index, int Button, int Shift, float X, float Y);
    void MouseUp(int Index, int Button, int Shift, float X, float Y);
    void Click(int Index);
    void DblClick(int Index);

protected:
    ControlArrayBase(const QString &name, Control *container, QObject *parent);
    // Loads a new element made by make. It takes the properties of the lowest loaded
    // element and starts hidden, as a loaded control does. Error 360 when the index is
    // loaded already, 340 for an index outside 0..32767, 91 when the container the array
    // was made for is gone.
    Control *loadElement(int index, const std::function<Control *(Control *container)> &make);

private:
    void forwardEvents(Control *control);

    QPointer<Control> m_container;
    bool m_hasContainer;
    QMap<int, Control *> m_elements;
};

// Unloads a control: from its array when it is an element of one, else it is deleted.
void UnloadControl(Control *control);

template <class T> class ControlArray : public ControlArrayBase {
public:
    ControlArray(const QString &name, Control *container, QObject *parent = nullptr)
        : ControlArrayBase(name, container, parent) {}

    T *Load(int index) {
        return static_cast<T *>(loadElement(index, [](Control *container) { return new T(container); }));
    }
    T *operator[](int index) const { return static_cast<T *>(element(index)); }
    T *Item(int index) const { return static_cast<T *>(element(index)); }
};

} // namespace controls
