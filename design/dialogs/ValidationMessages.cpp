// ValidationMessages.cpp - collecting, parsing and listing the messages of a check.
#include "design/dialogs/ValidationMessages.h"

#include "foundation/Log.h"
#include "foundation/PathText.h"
#include "foundation/modResource.h"

namespace kvdesign {

namespace {

// Runs a connection check and turns its messages into outline rows. CollectValidationMessages
// starts the check and pulls texts through the returned handle until none is left.
// StoreValidationMessage splits the object escape off each one and looks the object up.
// FillValidationResults then takes out the segment name, has ValidationOutcome word the heading
// and puts the devices below it. It changes the stored texts, so rows are built once per
// collection.
constexpr int kMessageLength = 256;
// Passed to the rules library as they stand; their meaning is the library's.
constexpr int kLibraryMessages = 50;
constexpr int kLibraryReserved = 100;

// The signed number that starts at text[from]: a dash is a minus sign, blanks between
// the sign and the digits are skipped.
double signedValueFrom(const QString &text, qsizetype from) {
    QString digits;
    qsizetype i = from;
    if (i < text.size() && text.at(i) == QLatin1Char('-')) {
        digits += QLatin1Char('-');
        ++i;
    }
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    digits += text.mid(i);
    return kv::JValue(digits);
}

} // namespace

void ValidationMessages::StoreValidationMessage(const QString &text,
                                                const std::shared_ptr<kvrule::SegmentResult> &result) {
    ValidationMessage message;
    message.objResult = result;
    // In "Too long^D 17" the text kept is "Too long", the kind is D and the ID 17. If anything but
    // a number follows the kind, no object is looked up, but the message is still stored.
    const qsizetype escape = text.indexOf(QLatin1Char('^'));
    if (escape < 0) {
        message.strText = text;
    } else {
        message.strText = text.left(escape);
        const QChar kind = escape + 1 < text.size() ? text.at(escape + 1) : QChar();
        bool numeric = false;
        const qint64 id = text.mid(escape + 2).trimmed().toLongLong(&numeric);
        if (kind == QLatin1Char('M') || kind == QLatin1Char('D')) {
            if (numeric && m_find)
                message.objNamed = m_find(kind, id);
        } else {
            kv::LogTrace(
                QStringLiteral("Unidentified discriminant %1found in escaped return string from validation")
                    .arg(kind.isNull() ? QString() : QString(kind)));
        }
    }
    messages.append(message);
}

int ValidationMessageNumber(const QString &text) {
    // The search starts at 1, so a dash in first place does not count as the separator. In "W12 -
    // text" it is found at 4.
    const qsizetype dash = text.indexOf(QLatin1Char('-'), 1);
    if (dash < 1)
        return 0;
    return int(kv::JValue(text.mid(1, dash)));
}

QString ValidationOutcome(const QString &text, const QString &heading) {
    const qsizetype dash = text.indexOf(QLatin1Char('-'), 1);
    const double value = dash >= 0 ? signedValueFrom(text, dash) : 0;
    // Tested before the letter W, so a warning whose value is 0 gets text 3544 too. A text without
    // a dash after its first character counts as 0.
    if (text.startsWith(QLatin1String("E0")) || value == 0)
        return kv::LoadResText(3544).arg(heading);
    if (text.startsWith(QLatin1Char('W')))
        return kv::LoadResText(3545).arg(heading);
    return kv::LoadResText(3546).arg(heading);
}

int ValidationMessages::FillValidationResults(QList<ValidationRow> &rows) {
    rows.clear();
    int skipped = 0;
    for (int i = 0; i < messages.size(); ++i) {
        ValidationMessage &message = messages[i];
        QString heading;
        const qsizetype first = message.strText.indexOf(QLatin1Char('@'));
        const qsizetype second = first >= 0 ? message.strText.indexOf(QLatin1Char('@'), first + 1) : -1;
        if (first < 0) {
            heading = kv::LoadResText(3543).arg(i + 1);
        } else {
            // The character after the first "@" is not part of the name; a lone "@"
            // names the rest of the text.
            const qsizetype end = second >= 0 ? second : message.strText.size();
            // In "@xName@rest" the signs are at 0 and 6, so four characters from position 2 give
            // "Name". The lower bound of 0 matters for "@@": a negative length would make mid
            // return the whole rest.
            heading = kv::LoadResText(4040).arg(
                message.strText.mid(first + 2, std::max<qsizetype>(0, end - first - 2)));
            message.strText =
                message.strText.left(first) + (second >= 0 ? message.strText.mid(second + 1) : QString());
        }
        message.intOutlineIndex = int(rows.size());
        // ValidationOutcome looks at the first letter of the text, so the name has to be removed
        // before this call. The index stored above is that of this heading row.
        rows.append({ValidationOutcome(message.strText, heading), 1, i});
        if (!message.objResult)
            return 440;
        if (message.objResult->DeviceCount() == 0)
            return 441;
        for (int j = 0; j < message.objResult->DeviceCount(); ++j) {
            const kvf::DevicePtr device = message.objResult->Devices(j);
            if (!device) {
                // Ends only this message's devices; the next messages are still listed, unlike 440
                // and 441, which stop the listing with the rows made so far.
                skipped = 442;
                break;
            }
            // Device index 3 under message 7 is stored as 3007.
            rows.append({device->deviceIdentifier() + QLatin1Char(' ') +
                             device->Member(QStringLiteral("NickName")).toString(),
                         2, j * 1000 + i});
        }
    }
    if (rows.isEmpty())
        return 443;
    return skipped;
}

int CollectValidationMessages(const kvf::DevicePtr &device, int kind, ValidationMessages &messages) {
    qint64 handle = 0;
    kvrule::VColl(device, kind, kLibraryMessages, handle, kLibraryReserved);
    messages.messages.clear();
    for (;;) {
        // A fresh buffer of blanks for each message keeps the tail of a longer one from showing;
        // trimmed() takes the blanks off before storing.
        QString buffer(kMessageLength, QLatin1Char(' '));
        std::shared_ptr<kvrule::SegmentResult> result;
        const int code = kvrule::VNextErr(handle, buffer, kMessageLength, result);
        // Code 20: the device has no connections of the kind (a code, never a translated text).
        if (buffer.startsWith(QLatin1String("20"))) {
            // Reads the remaining messages and drops them, so the check is run to its end before
            // 206 is returned.
            while (kvrule::VNextErr(handle, buffer, kMessageLength, result) > 0) {
            }
            return 206;
        }
        if (code <= 0)
            return 0;
        messages.StoreValidationMessage(buffer.trimmed(), result);
    }
}

} // namespace kvdesign
