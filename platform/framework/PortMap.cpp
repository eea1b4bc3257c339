// PortMap.cpp - connections by port number for the conversion of older sheets.
#include "platform/framework/PortMap.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/PortText.h"

namespace kvf {

namespace {

// Keeps up to two media numbers for each port and checks every index before it reaches an array:
// an end must be 0 or 1, a port must lie below the count given to setPortCount. A new or cleared
// map has no ports, so the count is set before Ports is used.
void checkEnd(int end) {
    if (end != 0 && end != 1)
        raiseFramework(errSubscript, QStringLiteral("A port has ends 0 and 1, not %1.").arg(end));
}

} // namespace

qint64 FrameworkPortMapEntry::Connections(int end) const {
    checkEnd(end);
    return m_ends[end];
}

void FrameworkPortMapEntry::setConnections(int end, qint64 media) {
    checkEnd(end);
    // Every negative number becomes kEmpty, so IsPortUsed and firstFreeEnd can compare with kEmpty
    // alone; 0 counts as a media.
    m_ends[end] = media < 0 ? kEmpty : media;
}

bool FrameworkPortMapEntry::IsPortUsed() const {
    return m_ends[0] != kEmpty || m_ends[1] != kEmpty;
}

int FrameworkPortMapEntry::firstFreeEnd() const {
    return m_ends[0] == kEmpty ? 0 : m_ends[1] == kEmpty ? 1 : -1;
}

void FrameworkPortMap::setPortCount(int count) {
    if (count < 0 || count > kMaxDevicePorts)
        raiseFramework(vb::Err::InvalidCall, QStringLiteral("A port map cannot hold %1 ports.").arg(count));
    // Growing adds ports with both ends empty; shrinking drops the last entries with their media.
    m_ports.resize(count);
}

FrameworkPortMapEntry &FrameworkPortMap::Ports(int index) {
    return const_cast<FrameworkPortMapEntry &>(std::as_const(*this).Ports(index));
}

const FrameworkPortMapEntry &FrameworkPortMap::Ports(int index) const {
    if (index < 0 || index >= m_ports.size())
        raiseFramework(
            errSubscript,
            QStringLiteral("There is no port %1 in the map (it holds %2).").arg(index).arg(PortCount()));
    return m_ports[index];
}

} // namespace kvf
