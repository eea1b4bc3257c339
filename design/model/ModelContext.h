// ModelContext.h - what the items of every window share for the life of the program:
// the shell and the dialogs they call, the interaction state, the device pictures, the
// label services, the makers of free texts and free pictures, the items that carry a
// colour marker, the media palette settings and the current media, and the texts loaded
// once at start-up. The program makes one; tests make one over fakes.
#pragma once

#include "design/model/ItemKind.h"
#include "design/model/cMediaPalette.h"
#include "design/model/modMedia.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace controls {
class PictureBox;
}

namespace kvdesign {

class DevicePictureSource;
class ItemActual;
class LabelServices;
class ObjectDialogs;
class ShellServices;
class States;
class cScreenObject;

// The items that carry a colour marker (colMarkedObjects): each once, in the order
// they were first marked.
class MarkedObjects {
public:
    void add(cScreenObject *item);
    void remove(cScreenObject *item);
    bool contains(cScreenObject *item) const { return m_set.contains(item); }
    int Count() const { return int(m_items.size()); }
    const QList<cScreenObject *> &items() const { return m_items; }
    void clear();
    // modKVDesign.ClearMarkedObjects: every marked item loses its marker and its tool
    // tip, and the list starts empty.
    void ClearMarkedObjects();

private:
    QList<cScreenObject *> m_items;
    QSet<cScreenObject *> m_set;
};

class ModelContext {
public:
    ModelContext(ShellServices &shell, ObjectDialogs &dialogs, DevicePictureSource &devicePictures,
                 States &states);

    ShellServices &shell;
    ObjectDialogs &dialogs;
    States &states; // the interaction state
    DevicePictureSource &devicePictures;
    // The labels of items; nullptr until the program has them, and then items make none.
    LabelServices *labels = nullptr;
    // The kind-specific objects of free texts and free pictures, which make their own
    // control on the work area given; unset until the program has them.
    using FreeItemMaker = std::function<std::shared_ptr<ItemActual>(cScreenObject &, controls::PictureBox &)>;
    FreeItemMaker newFreeText;
    FreeItemMaker newFreePicture;

    MarkedObjects colMarkedObjects;
    // The program's media palette settings and current media; the sheets let the palette
    // reach the media of the open designs.
    cMediaPalette MediaPalette;
    modMedia Media;
    // Text 2988 "Not Available", the value of identity texts while no framework object
    // is attached.
    const QString strNotAvailable;
};

} // namespace kvdesign
