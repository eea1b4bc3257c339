// PortText.cpp - the port, slot and card texts of the device database.
#include "platform/framework/PortText.h"

namespace kvf {

namespace {

// Turns delimited texts into port groups, slot groups and card names, and totals a protocol's
// ports straight from the text. Each text is split first, then its pieces are trimmed and the
// counts of ports and slots go through readCount. A port or slot entry without a usable count is
// skipped, with a message when the caller passed a problems list, and the entries after it are
// still read.
bool readCount(const QString &text, int *count) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // The caller's count is written only on success, so a refused text leaves it as it was; 0 and
    // 1024 both pass.
    if (!ok || n < 0 || n > kMaxGroupPorts)
        return false;
    *count = n;
    return true;
}

} // namespace

QList<PortGroup> parsePortList(const QString &text, QStringList *problems) {
    QList<PortGroup> groups;
    for (const QString &entry : text.split(QLatin1Char(';'))) {
        if (entry.trimmed().isEmpty())
            continue;
        const QStringList fields = entry.split(QLatin1Char(','));
        PortGroup g;
        // The second comma is required: "A,4" gives two fields and is refused, "A,4," gives three
        // and passes with an empty protocol.
        if (fields.size() < 3 || !readCount(fields[1], &g.count)) {
            if (problems)
                problems->append(
                    QStringLiteral("The port entry \"%1\" has no usable port count.").arg(entry));
            continue;
        }
        g.label = fields[0].trimmed();
        // value() yields an empty text for a field the entry lacks, so short entries need no check
        // of their own.
        g.physicalProtocol = fields.value(2).trimmed();
        g.logicalProtocol = fields.value(3).trimmed();
        g.connectorType = fields.value(4).trimmed();
        groups.append(g);
    }
    return groups;
}

QList<SlotGroup> parseSlotList(const QString &text, QStringList *problems) {
    static const QString terminator = QStringLiteral("]);");
    QList<SlotGroup> groups;
    for (QString entry : text.split(terminator)) {
        entry = entry.trimmed();
        if (entry.startsWith(QLatin1Char(';')))
            entry = entry.mid(1).trimmed(); // the ";" that may follow a terminator
        if (entry.isEmpty())
            continue;
        SlotGroup g;
        // Unlike a port group, a group of 0 is refused here.
        if (!readCount(entry.section(QLatin1Char(' '), 0, 0), &g.count) || g.count == 0) {
            if (problems)
                problems->append(
                    QStringLiteral("The slot entry \"%1\" does not start with its slot count.").arg(entry));
            continue;
        }
        // The name runs from behind the four characters of "Bus=" to the first comma or closing
        // bracket: "Bus=X,Y)" gives "X".
        const qsizetype bus = entry.indexOf(QLatin1String("Bus="));
        if (bus >= 0)
            g.busName =
                entry.mid(bus + 4).section(QLatin1Char(','), 0, 0).section(QLatin1Char(')'), 0, 0).trimmed();
        const qsizetype cards = entry.indexOf(QLatin1String("CardName="));
        if (cards >= 0 && cards + 10 <= entry.size()) {
            // One delimiter character follows "CardName="; a trailing "]" of an entry
            // that lost its terminator is not part of the last name.
            QString names = entry.mid(cards + 10);
            if (names.endsWith(QLatin1Char(']')))
                names.chop(1);
            for (const QString &name : names.split(QLatin1Char(';')))
                if (!name.trimmed().isEmpty())
                    g.cardNames.append(name.trimmed());
        }
        groups.append(g);
    }
    return groups;
}

QStringList parseCardList(const QString &text) {
    QStringList names;
    for (const QString &name : text.split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    return names;
}

int countProtocolPorts(const QString &portList, const QString &protocol) {
    // An empty protocol has to be stopped here, since contains() finds an empty text in every
    // entry and all ports would be counted.
    if (protocol.isEmpty() || !portList.contains(protocol, Qt::CaseSensitive))
        return 0;
    qint64 total = 0;
    for (const QString &entry : portList.split(QLatin1Char(';'))) {
        if (!entry.contains(protocol, Qt::CaseSensitive))
            continue;
        const QStringList fields = entry.split(QLatin1Char(','));
        int n = 0;
        if (fields.size() >= 3 && readCount(fields[1], &n))
            total += n;
    }
    // Summed in 64 bits and then capped: 40 matching groups of 1024 make 40960, which is returned
    // as 32767.
    return int(std::min<qint64>(total, kMaxDevicePorts));
}

} // namespace kvf
