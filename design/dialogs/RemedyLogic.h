// RemedyLogic.h - installing an adaptor device for a pending connection, without a
// window: the adaptor is made from its device database row, one of its ports is
// reserved for the connection, the ports of the device it can plug into and the cable
// media it can use are listed, and once a port and a media are chosen the device and
// the adaptor become one combined device joined by an internal media. Whatever goes
// wrong, and a cancelled choice, leaves the sheet without the adaptor.
#pragma once

#include "design/dialogs/ConnOptionsLogic.h"

#include <functional>
#include <memory>

namespace kvdesign {

class ItemActual;
class cDesignSheet;
class cScreenObject;

class RemedyLogic {
public:
    RemedyLogic();
    ~RemedyLogic();
    RemedyLogic(const RemedyLogic &) = delete;
    RemedyLogic &operator=(const RemedyLogic &) = delete;

    // The user's choice of a port and a media over the filled lists (portIndex and
    // mediaIndex): true for Accept, false for a cancel.
    using Choice = std::function<bool(RemedyLogic &)>;

    // objGetRemedyPort: the adaptor of database row rowId installed on item for the
    // pending connection of media (type x 1000 + subtype), which started at remotePort
    // when this is its end. choose is asked only when a list has more than one entry.
    // Returns the adaptor's reserved port, or nullptr with the adaptor removed again.
    kvf::PortPtr objGetRemedyPort(qint64 rowId, cScreenObject &item, const kvf::PortPtr &remotePort,
                                  vb::Long media, const Choice &choose);

    // Removes the adaptor from the sheet, once; later calls do nothing.
    void removeAdaptor();

    // What the dialog shows: its caption, the title of the port list, the ports of the
    // target device (item data: the port number) and the cable media (item data: the
    // media code), and the entries chosen (-1: none).
    QString caption, frame0;
    QList<ConnOptionsEntry> ports, cables;
    int portIndex = -1, cableIndex = -1;
    bool acceptEnabled() const { return portIndex >= 0 && cableIndex >= 0; }

    // The surrogate that the item had before it became a combined device: the connection
    // that asked for the adaptor may still hold it, so it lives as long as this object.
    std::shared_ptr<ItemActual> retiredSurrogate() const { return m_retired; }

    // The adaptor while it is being installed (kfwAdaptor).
    kvf::DevicePtr adaptor() const { return kfwAdaptor; }

private:
    // Steps before the choice; false when the adaptor could not be prepared (and then it
    // is gone again).
    bool createAdaptor(qint64 rowId);
    void takeSheetPicture();
    bool reservePort(int mediaType, int mediaSubtype);
    void assertAgainst(const kvf::PortPtr &remotePort, int mediaType, int mediaSubtype);
    void loopAllMedia();
    void addEntries(const kvf::FrameworkPortList &list, vb::Long cable);
    bool listsFilled(int mediaType, int mediaSubtype);
    kvf::PortPtr process_decision();
    kvf::PortPtr linkPortFor(int cableType, int cableSubtype);
    void joinIntoCombinedDevice(const kvf::MediaPtr &link);
    kvf::PortPtr targetPort(int number) const;
    QString targetText(const char *member) const;

    kvf::DevicePtr kfwAdaptor;
    kvf::DevicePtr m_targetDevice;       // kfwTargetDevice when a device
    kvf::AggregatePtr m_targetAggregate; // kfwTargetDevice when a combined device
    cScreenObject *objTargetItem = nullptr;
    cDesignSheet *m_design = nullptr;
    int intReservedPort = -1;
    kvf::PortPtr objReservedPort;
    int intLinkPort = -1;
    kvf::PortPtr objLinkPort;
    kvf::AggregatePtr kfwNewAggregate;
    std::shared_ptr<ItemActual> m_retired;
};

} // namespace kvdesign
