// PortMap.h - a device's connections by port number, as plain media numbers, for the
// conversion of older sheets: the reader fills the old map with the numbering the older
// file used, the upgrade of the device fills the new map with the same media on the
// ports of the device as the device database now describes it.
#pragma once

#include <QList>
#include <QtGlobal>
#include <array>

namespace kvf {

class FrameworkPortMapEntry {
public:
    static constexpr qint64 kEmpty = -1;
    // The media number at end 0 or 1 of the port (1: the second end of a T connector);
    // -1 when there is none. Error 9 for another end.
    qint64 Connections(int end) const;
    void setConnections(int end, qint64 media);
    bool IsPortUsed() const;
    // The first end that holds nothing, -1 when both do.
    int firstFreeEnd() const;

private:
    std::array<qint64, 2> m_ends{kEmpty, kEmpty};
};

class FrameworkPortMap {
public:
    int PortCount() const { return int(m_ports.size()); }
    // Sets the number of ports; entries below the new count keep their connections.
    // Error 5 for a negative count or one beyond the ports a device can have.
    void setPortCount(int count);
    // Error 9 outside 0..PortCount-1.
    FrameworkPortMapEntry &Ports(int index);
    const FrameworkPortMapEntry &Ports(int index) const;
    void clear() { m_ports.clear(); }

private:
    QList<FrameworkPortMapEntry> m_ports;
};

} // namespace kvf
