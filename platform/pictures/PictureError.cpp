// PictureError.cpp - refusals of pictures as errors that keep their reason.
#include "platform/pictures/PictureError.h"

namespace pictures {

PictureError::PictureError(int number, const QString &description, RefusalReason reason,
                           const QString &subject, const QString &detail, const QString &source)
    : vb::VbError(number, description, source), m_reason(reason), m_subject(subject), m_detail(detail) {}

PictureError::~PictureError() = default;

// Only the number and source change. The description, reason, subject and detail go over as they
// are, so refusalReason gives the same answer for the new error.
void PictureError::raiseAs(int number, const QString &source) const {
    throw PictureError(number, description(), m_reason, m_subject, m_detail, source);
}

void RaiseUnshowablePicture(const QString &what, RefusalReason reason, const QString &detail) {
    throw PictureError(vb::Err::InvalidPicture,
                       QStringLiteral("%1 is not a picture that can be shown: %2.").arg(what, detail), reason,
                       what, detail);
}

// A reason not listed here counts against the picture itself, so a new reason of the passing kind
// must be added to the cases.
bool refusedButSound(RefusalReason reason) {
    switch (reason) {
    case RefusalReason::TookTooLong:
    case RefusalReason::OpenTookTooLong:
    case RefusalReason::OpenHeldTooMuch:
    case RefusalReason::NoFontForText:
    case RefusalReason::ReaderNotStarted:
    case RefusalReason::ReaderEnded:
        return true;
    default:
        return false;
    }
}

std::optional<RefusalReason> refusalReason(const vb::VbError &error) {
    // The cast is of a pointer, so an error of another class gives null here and not a
    // std::bad_cast.
    if (const auto *refusal = dynamic_cast<const PictureError *>(&error))
        return refusal->reason();
    return std::nullopt;
}

} // namespace pictures
