// PictureError.h - the error that refuses a picture from outside: the language's error
// (481 Invalid picture, 53 when there is no such file) that keeps why as a code, so that
// callers put the reason into words without reading the description.
#pragma once

#include "platform/pictures/RefusalReason.h"
#include "platform/vb/VbError.h"

#include <QString>
#include <optional>

namespace pictures {

class PictureError : public vb::VbError {
public:
    PictureError(int number, const QString &description, RefusalReason reason, const QString &subject,
                 const QString &detail, const QString &source = {});
    ~PictureError() override;

    RefusalReason reason() const { return m_reason; }
    // What was refused: a path, "The stored picture", "Picture 3 of the device palette".
    const QString &subject() const { return m_subject; }
    // The refuser's own account for the log, in English ("its XML cannot be read at line
    // 3 (...)"); empty when the reason says all.
    const QString &detail() const { return m_detail; }

    // The same refusal raised again as an error of source (a layer with errors of its own).
    [[noreturn]] void raiseAs(int number, const QString &source) const;

private:
    RefusalReason m_reason;
    QString m_subject;
    QString m_detail;
};

// Raises 481 (PictureError.h) for `what` (a path, "The stored picture"), which cannot be
// shown for the reason; detail is the account for the log.
[[noreturn]] void RaiseUnshowablePicture(const QString &what, RefusalReason reason, const QString &detail);

// Whether a picture refused for the reason is still sound: it was not drawn for want of time,
// memory, a font or the reader, which a later open or the machine may mend, not for what
// it holds. Such a picture stays its own wherever it is kept.
bool refusedButSound(RefusalReason reason);

// Why error refused a picture; nothing for an error that is no refusal of a picture.
std::optional<RefusalReason> refusalReason(const vb::VbError &error);

} // namespace pictures
