// PictureRefusalWords.cpp - the one table from the reasons pictures are refused for to
// the texts that say them.
#include "foundation/PictureRefusalWords.h"

#include "foundation/modResource.h"
#include "platform/pictures/PictureError.h"

namespace kv {

namespace {

using pictures::RefusalReason;

struct ReasonText {
    RefusalReason reason;
    int text;
};

constexpr int kUnknownReasonText = 4240;

constexpr ReasonText kReasonTexts[] = {
    {RefusalReason::Unknown, kUnknownReasonText},
    {RefusalReason::NotAPicture, 4241},
    {RefusalReason::Damaged, 4242},
    {RefusalReason::TooLarge, 4243},
    {RefusalReason::RefersToOtherFile, 4244},
    {RefusalReason::DeclaresEntities, 4245},
    {RefusalReason::NestedTooDeep, 4246},
    {RefusalReason::NoSize, 4247},
    {RefusalReason::TookTooLong, 4248},
    {RefusalReason::DrawingFailed, 4249},
    {RefusalReason::ReaderNotStarted, 4250},
    {RefusalReason::CannotRead, 4251},
    {RefusalReason::NoSuchFile, 4252},
    {RefusalReason::OpenTookTooLong, 4253},
    {RefusalReason::OpenHeldTooMuch, 4254},
    {RefusalReason::NoFontForText, 4255},
    {RefusalReason::ReaderEnded, 4257},
};

// "%1 %2": the words after a message; the Japanese table joins them without a space.
constexpr int kAfterSentenceText = 4230;
constexpr int kAfterPhraseText = 4231; // "%1. %2"

} // namespace

QString PictureRefusalWords(RefusalReason reason) {
    for (const ReasonText &entry : kReasonTexts)
        if (entry.reason == reason)
            return GetResString(entry.text);
    return GetResString(kUnknownReasonText);
}

QString PictureRefusalWords(const vb::VbError &error) {
    return PictureRefusalWords(pictures::refusalReason(error).value_or(RefusalReason::Unknown));
}

QString MessageWithReason(const QString &message, const QString &reason, MessageEnd end) {
    // Filled in one pass: a "%" in a file name the message holds stays as it is.
    return GetResString(end == MessageEnd::Phrase ? kAfterPhraseText : kAfterSentenceText)
        .arg(message, reason);
}

QString RefusedPictureMessage(int text, const vb::VbError &error, MessageEnd end) {
    return MessageWithReason(GetResString(text), PictureRefusalWords(error), end);
}

QString RefusalLogText(const vb::VbError &error) {
    const auto *refusal = dynamic_cast<const pictures::PictureError *>(&error);
    if (!refusal)
        return QStringLiteral("error %1: %2").arg(error.number()).arg(error.description());
    QString text = QStringLiteral("%1: %2").arg(refusal->subject(), PictureRefusalWords(refusal->reason()));
    if (!refusal->detail().isEmpty())
        text += QStringLiteral(" (%1)").arg(refusal->detail());
    return text;
}

} // namespace kv
