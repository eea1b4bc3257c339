// RuleEngine.h - the connection rules at work: the verdict on joining two ports by a
// media (compatible, with an adaptor, incompatible, too long, too many repeaters in
// series), and the engine that the framework asks (ConnectionRules.h), installed with
// installConnectionRules().
#pragma once

#include "platform/framework/ConnectionRules.h"
#include "platform/framework/DeviceParts.h"
#include "platform/framework/FrameworkRecord.h"
#include "platform/rules/RuleBook.h"
#include "platform/rules/RuleMessage.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace kvrule {

// What a join is judged on. b absent: whether a alone can start the media.
struct JoinFacts {
    PortFacts a;
    std::optional<PortFacts> b;
    int mediaType = 0, mediaSubtype = 0;
    double metres = 0;         // the media's length; 0: not known
    int repeatersInSeries = 0; // repeaters the join puts in series between two stations
};

// The message numbers of the verdicts (texts in the rules data).
enum MessageNumber : int {
    msgValid = 0,
    msgNothingToValidate = 20,
    msgNoPort = 501,
    msgNeedsAdaptor = 502,
    msgNotCarried = 503,
    msgFamiliesDiffer = 504,
    msgTooLong = 510,
    msgTooManyRepeaters = 511,
    msgTooManyStations = 512,
};

// The verdict: its message (number 0 when valid, 502 with the adaptor's remedy code).
RuleMessage judgeJoin(const RuleBook &book, const JoinFacts &facts);

// The chains of repeaters asked about while a sheet is unchanged: a connect gesture
// asks the same devices again on every move of the pointer.
class RepeaterChains {
public:
    // repeaterChain of device, worked out once while the sheet is unchanged.
    int chain(const RuleBook &book, const kvf::DevicePtr &device, int kind);

private:
    void keepEdition(const kvf::DevicePtr &device); // forgets everything after an edit
    bool repeats(const RuleBook &book, const kvf::DevicePtr &device);
    // The repeaters joined to device by media of the kind.
    const QList<kvf::DevicePtr> &linkedRepeaters(const RuleBook &book, const kvf::DevicePtr &device,
                                                 int kind);

    kvf::SheetEdition m_edition;
    QHash<QPair<qint64, int>, int> m_answers; // (device, kind) -> repeaterChain
    QHash<qint64, bool> m_repeats;            // device -> its category repeats
    QHash<QPair<qint64, int>, QList<kvf::DevicePtr>> m_links;
};

class RuleEngine : public kvf::ConnectionRules {
public:
    explicit RuleEngine(const RuleBook &book = RuleBook::standard()) : m_book(book) {}
    kvf::RuleVerdict judge(const kvf::FrameworkPort &from, const kvf::FrameworkPort *to, int mediaType,
                           int mediaSubtype) override;
    QByteArray compatibilityDescriptor(const kvf::FrameworkPort &port) override;
    // A device whose category routes or one of whose ports speaks a protocol of a known
    // family.
    bool canValidate(const kvf::FrameworkDevice &device) override;

private:
    const RuleBook &m_book;
    RepeaterChains m_chains;
};

// Installs the standard rules as the framework's connection rules.
void installConnectionRules();

PortFacts factsOf(const kvf::FrameworkPort &port);

// The repeaters in series from device along the repeaters joined to it by media of the
// network kind: 0 when device repeats nothing, else 1 and the hops to the farthest
// repeater of its chain, each counted over the fewest hops (the way a frame goes). One
// walk enters each device once, however meshed the chain is.
int repeaterChain(const RuleBook &book, const kvf::DevicePtr &device, int kind);

} // namespace kvrule
