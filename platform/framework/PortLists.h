// PortLists.h - the framework's answer to "which ports of this device can start or end
// a connection of this media": a list of ports with the rules message that explains an
// empty list (ConnectionRules.h).
#pragma once

#include "platform/framework/DeviceParts.h"

#include <QList>
#include <QString>

namespace kvf {

inline constexpr int PORTLIST_SUCCESS = 1;
inline constexpr int PORTLIST_NONE = 0;

struct PortListEntry {
    // For a device: its AnyPort index. For a combined device: the index within the member
    // device, MemberIndex the member's place in Objects(1) and MemberPortNumber the
    // combined device's Ports index.
    int PortNumber = 0;
    int MemberIndex = -1;
    int MemberPortNumber = -1;
    QString Description1, Description2, Description3; // physical, logical protocol, connector
    PortPtr port;
};

class FrameworkPortList {
public:
    int Count() const { return int(m_entries.size()); }
    // PORTLIST_SUCCESS when at least one port is listed.
    int Status() const { return m_entries.isEmpty() ? PORTLIST_NONE : PORTLIST_SUCCESS; }
    QString Message() const { return m_message; }
    const PortListEntry &Item(int index) const; // error 9 outside
    int PortNumber(int index) const { return Item(index).PortNumber; }

private:
    friend class PortListBuilder;
    QList<PortListEntry> m_entries;
    QString m_message;
};

// The message of a list without ports when no rule names a better reason.
QString noPortMessage();

} // namespace kvf
