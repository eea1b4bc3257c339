// PortCounting.h - how many ports of one protocol a device of the device database offers:
// on its chassis (EmbeddedLinks), and reachable by fitting cards from card_template into
// its slot groups (SlotsDescription) until a port range is met. The suggestion wizard
// asks this of every candidate device.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace dao {
class Database;
}

namespace kvdesign {

// A port or slot text that the counting cannot read; the device it belongs to is left
// out of a search rather than counted by guess.
class PortTextOutsideFormat : public std::runtime_error {
public:
    explicit PortTextOutsideFormat(const QString &reason)
        : std::runtime_error(reason.toStdString()), m_reason(reason) {}
    const QString &reason() const { return m_reason; }

private:
    QString m_reason;
};

class PortCounter {
public:
    // Counts ports of protocol (exact letter case) towards the range minPorts..maxPorts;
    // cards are read from db, which must stay open while the counter is used.
    PortCounter(dao::Database &db, QString protocol, int minPorts, int maxPorts);

    // The port count of one port group entry: its second field, 0 when that is not a
    // whole number. PortTextOutsideFormat when the entry has fewer than two ",".
    static int GetNumOfPorts(const QString &entry);
    // The ports of the protocol in a port list text; 0 for an empty text.
    int CalculateEmbeddedPorts(const QString &portList) const;
    // The ports that cards fitted into the slot groups add to a chassis of chassisPorts,
    // group by group until the minimum is reached; fills strCardList.
    int CalculateCardPorts(const QString &slotList, int chassisPorts);
    // The ports the card or cards chosen for one slot group add to a running total;
    // 0 when no card fits. Leaves the names chosen in strSlotCards.
    int EvaluateSlot(const QString &entry, int total);

    const QString strPortProtocol;
    const int intMinPorts;
    const int intMaxPorts;
    // The cards fitted to the last device counted, once per copy, joined by ",".
    QString strCardList;
    // The cards chosen for the last slot group evaluated, joined by ",".
    QString strSlotCards;

private:
    bool inRange(int total) const { return total >= intMinPorts && total <= intMaxPorts; }

    dao::Database &m_db;
};

} // namespace kvdesign
