// RuleBook.h - the connection rules as data: which media each kind of port carries
// (directly or with an adaptor device), the network families of logical protocols, the
// segment limits of each media, the device categories that repeat, and the message texts.
// Read from resources/rules/connection-rules.tsv (compiled in); the answers below hold
// no rule of their own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvrule {

// How a port carries a media.
enum class Carriage { Direct, WithAdaptor, No };

struct CarryAnswer {
    Carriage carriage = Carriage::No;
    int remedy = 0; // the adaptor's RemedyCode when WithAdaptor
};

struct SegmentLimit {
    int kind = 0;
    double metres = 0;
    int stations = 0;
    int repeaters = 0; // 0: no limit
    QString name;
};

// What a port is, as far as the rules look at it.
struct PortFacts {
    QString physical, logical, connector;
    bool grey = false; // a whiteboard port, or a black box's: carries anything
};

class RuleBook {
public:
    // The compiled-in rules, read once.
    static const RuleBook &standard();
    // Reads rules text; lines it cannot use are named in problems and skipped.
    static RuleBook parse(const QByteArray &text, QStringList *problems = nullptr);

    CarryAnswer carries(const PortFacts &port, int mediaType, int mediaSubtype) const;
    // The family of a logical protocol (empty when unknown) and its validation kind.
    QString family(const QString &logicalProtocol) const;
    int kindOfFamily(const QString &family) const;
    const SegmentLimit *segment(int mediaType, int mediaSubtype) const; // nullptr: no limits
    bool isRepeater(const QString &deviceCategory) const;
    // Whether devices of the category route (validated at layer 3).
    bool routes(const QString &deviceCategory) const;
    // The text and severity letter of a message number ("?" when unknown).
    QString text(int number) const;
    QChar severity(int number) const;
    // The numbers of the messages the rules can give, in the order of the rules text.
    QList<int> messageNumbers() const;
    // Every media type and subtype the rows name, for descriptors: (type, subtype) with
    // subtype -1 for "*" rows.
    QList<QPair<int, int>> mediaNamed() const;

private:
    struct CarryRow {
        QString physical, connector;
        int type;
        QList<int> subtypes; // empty: all
        int remedy;
    };
    struct SegmentRow {
        int type;
        QList<int> subtypes;
        SegmentLimit limit;
    };
    struct FamilyRow {
        QString logical, family;
        int kind;
    };
    struct MessageRow {
        int number;
        QChar severity;
        QString text;
    };
    QList<CarryRow> m_carry;
    QList<FamilyRow> m_families;
    QList<SegmentRow> m_segments;
    QStringList m_repeaters, m_routers;
    QList<MessageRow> m_messages;
};

} // namespace kvrule
