// PictureRefusalWords.h - why a picture was refused, in the words of the program's string
// table: one text for each reason the picture readers give (pictures::RefusalReason), which
// every window that refuses a picture adds to its own message, and which the log gives.
#pragma once

#include "platform/pictures/RefusalReason.h"

#include <QString>

namespace vb {
class VbError;
}

namespace kv {

// The words for a reason, one sentence. A reason without words of its own (one that a
// newer reader gives) gets the words of an unknown reason.
QString PictureRefusalWords(pictures::RefusalReason reason);
// The words for why error refused a picture; an error that is no refusal of a picture
// (a database that failed to give it) gets the words of an unknown reason.
QString PictureRefusalWords(const vb::VbError &error);

// How a window's own message ends, which decides how the words follow it.
enum class MessageEnd {
    Sentence, // "Unexpected file type."
    Phrase,   // "Unrecognized file type", without a full stop
};
// The message followed by the words that say why.
QString MessageWithReason(const QString &message, const QString &reason,
                          MessageEnd end = MessageEnd::Sentence);
// The text of that number followed by the words for why error refused the picture.
QString RefusedPictureMessage(int text, const vb::VbError &error, MessageEnd end = MessageEnd::Sentence);

// The log's account of error: for a refused picture what was refused, why in words, and
// the refuser's own detail; for any other error its number and description.
QString RefusalLogText(const vb::VbError &error);

} // namespace kv
