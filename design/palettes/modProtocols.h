// modProtocols.h - the network protocols of the current design sheet as the program uses
// them: their number and names for the protocol palette and the export, a port's binding,
// and binding a protocol - from the palette, or a dropped network with its address
// range - to a device or to the devices of a set of items, telling the user the outcome.
#pragma once

#include "design/canvas/DropNeighbours.h"
#include "design/canvas/xferNet.h"
#include "platform/framework/FrameworkProtocols.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace kvf {
class FrameworkDesignSheet;
class FrameworkRecord;
} // namespace kvf

namespace kvdesign {

class cScreenObject;

// What binding needs of the rest of the program.
struct ProtocolServices {
    // The framework's current design sheet (KVFramework::CurrentSheet); nullptr for none.
    std::function<std::shared_ptr<kvf::FrameworkDesignSheet>()> currentSheet;
    std::function<void(const QString &)> showStatus; // the status line
    std::function<void(const QString &)> messageBox; // OK only
    std::function<void(cScreenObject &)> refreshLabels;
};

class modProtocols : public ProtocolBinding {
public:
    explicit modProtocols(ProtocolServices services);

    // Looked up afresh on every call: nullptr without a current sheet.
    kvf::FrameworkProtocolFactory *ProtocolFactoryObj() const;
    // TopLevelCount of the factory, 0 without one; ids 1 to this less 1 are listed.
    int TopLevelProtocolEnts() const;
    // "" for an unknown id. Without a factory the error goes to the caller.
    QString ProtocolName(int id, bool booShort) const;
    // Error 3803 for an unknown id.
    kvf::BindingPtr PortBinding(const kvf::PortPtr &port, int id) const;

    // Keeps the network of a drop for the bindings that follow: a new transfer record
    // read from data (nullptr: protocol 1 with empty bounds). Data without a readable
    // record is error 8002 for the caller, and the network kept before stays.
    void KeepDroppedNetwork(const QMimeData *data) override;
    const xferNet &objDroppedNetwork() const { return m_droppedNetwork; }

    // Bind the palette's protocol selectionId, or with fromDrop the dropped network, and
    // report the result; True when its code is 0 or more. Errors end in a message box
    // and False.
    bool BindProtocolToDevice(const std::shared_ptr<kvf::FrameworkRecord> &device, vb::Integer selectionId,
                              bool fromDrop) override;
    bool BindProtocolToSelection(const QList<cScreenObject *> &items, vb::Integer selectionId,
                                 bool fromDrop) override;
    // Tells the user what a binding's result code means; deviceTarget: a device or a
    // combined device, not a collection record.
    bool ReportBindingResult(qint32 code, const kvf::FrameworkProtocol &protocol, bool deviceTarget);

private:
    kvf::FrameworkProtocolFactory &factory() const; // error 91 without one
    void reportBindError(int contextText);

    ProtocolServices m_services;
    xferNet m_droppedNetwork;
};

} // namespace kvdesign
