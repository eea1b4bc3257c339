// ErrorMessages.cpp - the table of user error codes and the composed validation texts.
#include "foundation/ErrorMessages.h"
#include "foundation/Program.h"

#include "foundation/GPFunctions.h"
#include "foundation/MessageBox.h"
#include "foundation/PictureRefusalWords.h"
#include "foundation/ScreenPointer.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"

#include <initializer_list>

namespace kv {

namespace {

struct CodeText {
    int code;
    int text;
};

// Codes whose text stands alone, without arguments.
constexpr CodeText kPlainTexts[] = {
    {100, 2328}, {139, 2329}, {140, 2330}, {154, 2331}, {155, 2332}, {159, 2334},
    {160, 2335}, {161, 2336}, {165, 2338}, {166, 2339}, {440, 2348}, {441, 2348},
    {442, 2349}, {443, 2350}, {474, 2352}, {475, 2353}, {512, 2356},
};

// Validation Error, an empty line, then the pieces, each taking the text so far as %1.
QString composed(std::initializer_list<int> pieces) {
    const QString cr(QChar(13));
    QString text = GetResString(2340, {cr, cr});
    for (int piece : pieces)
        text = GetResString(piece, {text});
    return text;
}

QVariantList systemError(std::optional<int> errNumber) {
    const int number = errNumber.value_or(0);
    return {number, vb::errorText(number)};
}

} // namespace

QString UserErrorText(int Code, const QVariant &Arg1, std::optional<int> ErrNumber) {
    for (const CodeText &entry : kPlainTexts)
        if (entry.code == Code)
            return GetResString(entry.text);
    switch (Code) {
    case 151:
        // Loaded first without arguments (line breaks in place), then filled.
        return ExpandPlaceholders(GetResString(3191), systemError(ErrNumber));
    case 156:
        return GetResString(2333, systemError(ErrNumber));
    case 511:
        return GetResString(2355, systemError(ErrNumber));
    case 203:
        return composed({2341, 2342, 2343});
    case 205:
        return composed({2344, 2345});
    case 206:
        return composed({2346, 2347});
    case 164:
        // The tie cables in question follow, when the caller names them.
        return GetResString(2337) + Arg1.toString();
    case 473:
        return GetResString(2351, {Arg1});
    case 510:
        return GetResString(2354, {Arg1});
    default:
        return GetResString(2357, {Code});
    }
}

namespace {

// Shows "KV<code>: " and the text in a message box, and logs it.
int showCodeText(int Code, const QString &text) {
    DefaultPointerScope pointer;
    const vb::ErrObject &err = vb::Err::current();
    LogMessage(QStringLiteral("Issued user error message KV%1: %2 -- last system error was %3 from %4")
                   .arg(QString::number(Code), text, QString::number(err.Number), err.Source));
    MsgBox(QStringLiteral("KV%1: ").arg(Code) + text, vbOKOnly, applicationTitle());
    return 0;
}

} // namespace

int ShowUserError(int Code, const QVariant &Arg1, const QVariant &Arg2, std::optional<int> ErrNumber) {
    Q_UNUSED(Arg2);
    return showCodeText(Code, UserErrorText(Code, Arg1, ErrNumber));
}

int ShowUserErrorWithReason(int Code, const QString &reason, const QVariant &Arg1) {
    return showCodeText(Code, MessageWithReason(UserErrorText(Code, Arg1), reason));
}

} // namespace kv
