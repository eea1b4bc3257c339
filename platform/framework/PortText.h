// PortText.h - reading the port and slot description texts of the device database:
// EmbeddedLinks (a device's own ports) and LinkModules (a card's ports), SlotsDescription
// (slot groups with the cards that fit them) and CardsInstalled (the cards a device comes
// with). These texts are outside input: every entry is checked, and what cannot be used
// is reported in problems rather than guessed at.
//
//   port list    entries separated by ";" (a trailing ";" allowed), each
//                "label,count,physical protocol,logical protocol,connector type";
//                at least "label,count," is needed, a count that is not a whole number
//                in 0..kMaxGroupPorts makes the entry unusable
//   slot list    entries each ended by "]);" (the last may lack it), each starting with
//                its slot count before the first blank, with "Bus=NAME" and
//                "CardName=" + one delimiter + names separated by ";"
//   cards list   card names separated by ","
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kvf {

inline constexpr int kMaxGroupPorts = 1024;   // ports of one group, and slots of one group
inline constexpr int kMaxDevicePorts = 32767; // counts are 16-bit

struct PortGroup {
    QString label;
    int count = 0;
    QString physicalProtocol;
    QString logicalProtocol;
    QString connectorType;
};

struct SlotGroup {
    int count = 0;
    QString busName;
    QStringList cardNames; // the cards that fit
};

QList<PortGroup> parsePortList(const QString &text, QStringList *problems = nullptr);
QList<SlotGroup> parseSlotList(const QString &text, QStringList *problems = nullptr);
QStringList parseCardList(const QString &text);

// The number of ports of protocol in a port list: entries in which protocol occurs
// (exact letter case) add their count; entries without a usable count add nothing.
int countProtocolPorts(const QString &portList, const QString &protocol);

} // namespace kvf
