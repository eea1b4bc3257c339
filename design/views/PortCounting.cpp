// PortCounting.cpp - counting a device's ports of one protocol, with cards fitted.
#include "design/views/PortCounting.h"

#include "platform/dao/Database.h"
#include "platform/framework/PortText.h"

#include <QVariantList>

namespace kvdesign {

namespace {

const QString kSlotTerminator = QStringLiteral("]);");

// A card fitted copies times, as the card text names it.
QString copiesOf(const QString &name, int copies) {
    QStringList names;
    for (int i = 0; i < copies; ++i)
        names.append(name);
    return names.join(QLatin1Char(','));
}

} // namespace

PortCounter::PortCounter(dao::Database &db, QString protocol, int minPorts, int maxPorts)
    : strPortProtocol(std::move(protocol)), intMinPorts(minPorts), intMaxPorts(maxPorts), m_db(db) {}

// Two commas are the least that close off a second field. A text with fewer is thrown out as
// unreadable, not counted as 0.
int PortCounter::GetNumOfPorts(const QString &entry) {
    if (entry.count(QLatin1Char(',')) < 2)
        throw PortTextOutsideFormat(
            QStringLiteral("the port entry \"%1\" has no port count field").arg(entry));
    // A count that is not a whole number leaves the entry unusable, which counts 0.
    return kvf::parsePortList(entry).value(0).count;
}

int PortCounter::CalculateEmbeddedPorts(const QString &portList) const {
    // The search is exact in letter case. A list that does not name the protocol gives 0 before
    // its format is looked at.
    if (portList.isEmpty() || strPortProtocol.isEmpty() || !portList.contains(strPortProtocol))
        return 0;
    // This pass only makes malformed entries throw, and only those that name the protocol. The
    // counts it gets are dropped, since the sum is taken over the whole list below.
    for (const QString &entry : portList.split(QLatin1Char(';')))
        if (entry.contains(strPortProtocol))
            GetNumOfPorts(entry); // only the format is in question here
    return kvf::countProtocolPorts(portList, strPortProtocol);
}

int PortCounter::CalculateCardPorts(const QString &slotList, int chassisPorts) {
    strCardList.clear();
    if (!slotList.contains(QLatin1String("CardName")))
        return 0;
    // The running total starts with the chassis ports because the range applies to the whole
    // device. With 4 chassis ports, a minimum of 12 and a group that adds 8, the total reaches 12,
    // the loop stops and 8 is returned.
    int total = chassisPorts;
    for (const QString &entry : slotList.split(kSlotTerminator)) {
        // What follows the last terminator is an entry only when it holds something.
        if (entry.trimmed().isEmpty() || entry.trimmed() == QLatin1String(";"))
            continue;
        total += EvaluateSlot(entry, total);
        // Groups that got no card are skipped, so the joined list holds no empty names.
        if (!strSlotCards.isEmpty())
            strCardList += (strCardList.isEmpty() ? QString() : QStringLiteral(",")) + strSlotCards;
        if (total >= intMinPorts)
            break;
    }
    return total - chassisPorts;
}

int PortCounter::EvaluateSlot(const QString &entry, int total) {
    // Cleared first, so that a throw or a group without a fitting card leaves no names from the
    // group before.
    strSlotCards.clear();
    QStringList problems;
    const QList<kvf::SlotGroup> groups = kvf::parseSlotList(entry, &problems);
    // One entry must parse to exactly one group, as only the first is used below.
    if (!problems.isEmpty() || groups.size() != 1)
        throw PortTextOutsideFormat(QStringLiteral("the slot entry \"%1\" has no slot count").arg(entry));
    const kvf::SlotGroup &group = groups.first();
    if (group.cardNames.isEmpty())
        throw PortTextOutsideFormat(QStringLiteral("the slot entry \"%1\" names no cards").arg(entry));
    if (group.cardNames.size() > kvf::kMaxGroupPorts)
        throw PortTextOutsideFormat(QStringLiteral("the slot entry \"%1\" names too many cards").arg(entry));

    // One placeholder for each card name, with the names bound as values, so a quote inside a name
    // stays part of the name.
    QStringList marks;
    QVariantList names;
    for (const QString &name : group.cardNames) {
        marks.append(QStringLiteral("?"));
        names.append(name);
    }
    // The table's stored order decides between cards of equal use.
    dao::Recordset cards = m_db.OpenRecordset(
        QStringLiteral("SELECT CardName, LinkModules FROM card_template WHERE CardName COLLATE NOCASE IN (") +
            marks.join(QLatin1Char(',')) + QStringLiteral(") ORDER BY CardID"),
        dao::dbOpenSnapshot, names);

    const int slotCount = group.count;
    int best = 0;
    QString chosen;
    for (; !cards.Eof(); cards.MoveNext()) {
        const QString name = cards[QStringLiteral("CardName")].Value().toString();
        const int ports = CalculateEmbeddedPorts(cards[QStringLiteral("LinkModules")].Value().toString());
        // The comparison is strict, so of two cards with equal ports the one with the lower CardID
        // stays chosen, and a card without ports is never taken here.
        if (inRange(total + ports) && ports > best) {
            best = ports;
            chosen = name;
            // The maximum is reached exactly, so no later card could add more and stay in range.
            if (total + ports == intMaxPorts)
                break;
        }
        // With several slots, the first card in CardID order that reaches the range is taken, with
        // as few copies as will do. For a range of 24 to 48, a total of 0 and four slots, an
        // 8-port card fails at 8 and 16 and returns 24 with its name listed three times. One copy
        // is tried first, so a card that fits alone ends the search too, and weighing cards
        // against each other matters only for a group without several slots.
        if (slotCount > 1) {
            for (int copies = 1; copies <= slotCount; ++copies) {
                if (inRange(total + copies * ports)) {
                    strSlotCards = copiesOf(name, copies);
                    return copies * ports;
                }
            }
        }
    }
    // When nothing fitted, the name list stays empty and the group adds 0.
    if (best > 0)
        strSlotCards = chosen;
    return best;
}

} // namespace kvdesign
