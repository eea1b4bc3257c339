// ErrorMessages.h - the design application's numbered user errors: "KV", the code, ": "
// and the text of the string table, shown in a message box and logged.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace kv {

// Arg1: the text argument of codes 473 and 510, and what follows the text of 164;
// ErrNumber: the system error of codes 151, 156 and 511; Arg2 is accepted and not used.
// Returns 0.
int ShowUserError(int Code, const QVariant &Arg1 = {}, const QVariant &Arg2 = {},
                  std::optional<int> ErrNumber = std::nullopt);
// The same, the code's text followed by words that say why (a refused picture's reason,
// PictureRefusalWords.h).
int ShowUserErrorWithReason(int Code, const QString &reason, const QVariant &Arg1 = {});

// The text shown behind "KV<code>: ".
QString UserErrorText(int Code, const QVariant &Arg1 = {}, std::optional<int> ErrNumber = std::nullopt);

} // namespace kv
