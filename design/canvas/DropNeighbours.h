// DropNeighbours.h - what the drops on a drawing form hand on to operations built
// elsewhere, and what they read of the windows drags come from: replacing a device by a
// dropped definition, binding a network protocol (modProtocols), and a device palette's
// active device, the protocol palette's chosen entry and the picture browser's picture.
// Each does nothing until the program gives its own; tests record them.
//
// A drag names its source in a control drag (platform/controls/ControlDrag.h): the
// device database tree "msDvcDbase" and the suggestion list "lstResults" carry a device
// database row id, the protocol palette's tree is "cTVWProtocols", a device palette's
// device is the control "imgDevice" of the window "frmPalette", and every drag of the
// window "frmPicChoice" is the picture browser's.
#pragma once

#include "platform/controls/ControlDrag.h"
#include "platform/vb/Conversions.h"

#include <QImage>
#include <QList>
#include <memory>

class QMimeData;

namespace kvf {
class FrameworkRecord;
}

namespace kvdesign {

class cScreenObject;
class frmChild;

// A dropped definition of a device: a device database row (from the tree or the
// suggestion list) or a device palette's active device.
struct DroppedDevice {
    controls::ControlDrag source;
    vb::Long rowId = 0;
    cScreenObject *paletteDevice = nullptr;
};

// Replacing the device under a drop (dvc_morph_choice) or a member of the combined
// device under it (agg_morph_choice). X, Y: the drop point on the drawing area.
class DeviceReplacer {
public:
    virtual ~DeviceReplacer();
    virtual void dvc_morph_choice(frmChild &, const DroppedDevice &, cScreenObject & /*target*/, vb::Single,
                                  vb::Single) {}
    virtual void agg_morph_choice(frmChild &, const DroppedDevice &, cScreenObject & /*target*/, vb::Single,
                                  vb::Single) {}
};

// modProtocols: binds the protocol palette's entry selectionId (or, fromDrop, the
// dropped network) to a framework device or combined device, or to every device and
// combined device among items; true when the binding succeeded.
class ProtocolBinding {
public:
    virtual ~ProtocolBinding();
    // Takes the network transfer record of dropped data (from another program) as the
    // network that the bindings with fromDrop use; a record it cannot read is error 8002.
    virtual void KeepDroppedNetwork(const QMimeData * /*data*/) {}
    virtual bool BindProtocolToDevice(const std::shared_ptr<kvf::FrameworkRecord> & /*device*/,
                                      vb::Integer /*selectionId*/, bool /*fromDrop*/) {
        return false;
    }
    virtual bool BindProtocolToSelection(const QList<cScreenObject *> & /*items*/,
                                         vb::Integer /*selectionId*/, bool /*fromDrop*/) {
        return false;
    }
};

// What the drops read of the window a drag came from.
class DragSources {
public:
    virtual ~DragSources();
    // A device palette's ActiveDevice (a device or combined device); nullptr for none.
    virtual cScreenObject *paletteDevice(const controls::ControlDrag &) { return nullptr; }
    // The protocol palette's ActiveSelectionID, and its objDropped set to True.
    virtual vb::Integer protocolSelection(const controls::ControlDrag &) { return 0; }
    virtual void protocolDropped(const controls::ControlDrag &) {}
    // The picture browser's picture: its image, or the picture of the file chosen in its
    // file list, read by the browser; a null image for none.
    virtual QImage droppedPicture(const controls::ControlDrag &) { return {}; }
};

} // namespace kvdesign
