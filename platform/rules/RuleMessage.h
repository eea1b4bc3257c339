// RuleMessage.h - the one-line rules messages that the rules hand to the design
// application: a severity letter and the message number, then fields separated by
// " - ": the number again, the remedy code (a RemedyCode of the device database, 0 for
// none) and the description; a validation message may name its segment between two "@"
// (one blank after the first) and may end with "^M" or "^D" and the ID of the media or
// device it is about:  E510 - 510 - 0 - The media is longer than ... @ thin coax 1@^M12
#pragma once

#include <QString>

namespace kvrule {

class RuleBook;

struct RuleMessage {
    RuleMessage(int number = 0, int remedy = 0, QString segment = {}, QChar objectKind = {},
                qint64 objectId = 0)
        : number(number), remedy(remedy), segment(std::move(segment)), objectKind(objectKind),
          objectId(objectId) {}

    int number = 0;
    int remedy = 0;
    QString segment;  // empty: none
    QChar objectKind; // 'M' media, 'D' device, null: none
    qint64 objectId = 0;

    // The line, with severity and description from book.
    QString text(const RuleBook &book) const;
};

} // namespace kvrule
