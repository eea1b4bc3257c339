// xferNet.cpp - writing and reading the network transfer record.
#include "design/canvas/xferNet.h"

#include "foundation/ClipboardFormats.h"
#include "foundation/MessageBox.h"
#include "platform/vb/VbError.h"

#include <QMimeData>
#include <optional>

namespace kvdesign {

namespace {

// The value of a two-digit decimal field, nothing when either character is no digit.
std::optional<int> twoDigits(QStringView field) {
    // The size is tested first because a short text yields a field of fewer than two characters,
    // which must not be indexed.
    if (field.size() != 2 || !field[0].isDigit() || !field[1].isDigit())
        return std::nullopt;
    return field[0].digitValue() * 10 + field[1].digitValue();
}

QString twoDigitText(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// An empty value gives no part at all, and reading treats a missing part as empty, so the two
// directions agree.
QString part(const char *tag, const QString &value) {
    return value.isEmpty() ? QString() : QStringLiteral("[%1=%2]").arg(QLatin1String(tag), value);
}

// What a well-formed record holds.
struct ParsedRecord {
    int protocolId = 0;
    QString loBound;
    QString hiBound;
    QString addrConstraint;
};

// Reads a record from outside the program: the text must have the length its first two
// digits give (no more than 99 characters), a two-digit protocol identifier, and parts
// "[tag=value]" each closed within the record.
std::optional<ParsedRecord> parseRecord(const QByteArray &bytes) {
    // Two bytes make one character; the size is limited before any text is built.
    if (bytes.size() % 2 != 0 || bytes.size() / 2 > xferNet::kMaxRecordChars)
        return std::nullopt;
    QString text;
    text.reserve(bytes.size() / 2);
    // The low byte comes first. The casts to unsigned keep a byte of 0x80 or more from spreading
    // its sign into the high half.
    for (qsizetype i = 0; i < bytes.size(); i += 2)
        text.append(QChar(char16_t(quint8(bytes[i]) | quint8(bytes[i + 1]) << 8)));
    const std::optional<int> length = twoDigits(QStringView(text).left(2));
    // The length counts its own two digits and the two of the protocol, so 4 is the least
    // possible. A longer text is allowed, a shorter one is not.
    if (!length || *length < 4 || *length > text.size())
        return std::nullopt;
    // Everything from here on sees only the announced length, so a bracket beyond it cannot close
    // a part.
    QStringView rest = QStringView(text).mid(2, *length - 2);
    const std::optional<int> protocolId = twoDigits(rest.left(2));
    if (!protocolId)
        return std::nullopt;
    ParsedRecord record;
    record.protocolId = *protocolId;
    rest = rest.mid(2);
    // Text after the last part that does not open another is passed over.
    while (rest.startsWith(u'[')) {
        const qsizetype equals = rest.indexOf(u'=');
        const qsizetype close = rest.indexOf(u']');
        // The first equals sign ends the tag and later ones belong to the value: "[IL=a=b]" gives
        // "a=b". A value ends at the first closing bracket.
        if (equals < 0 || close < 0 || close < equals)
            return std::nullopt;
        const QStringView tag = rest.mid(1, equals - 1);
        const QString value = rest.mid(equals + 1, close - equals - 1).toString();
        rest = rest.mid(close + 1);
        // Parts of other protocols still have to be well formed, but their values are not kept.
        // For protocol 1, unknown tags are ignored and a repeated tag keeps its last value.
        if (record.protocolId != 1)
            continue;
        if (tag == u"IL")
            record.loBound = value;
        else if (tag == u"IH")
            record.hiBound = value;
        else if (tag == u"SM")
            record.addrConstraint = value;
    }
    return record;
}

} // namespace

xferNet::xferNet() = default;

vb::Integer xferNet::xferNetProtID() const {
    if (!m_protocolIdSet)
        throw vb::VbError(errNoProtocolId);
    return m_protocolId;
}

QString xferNet::mimeType() {
    return kv::ClipboardFormatMimeType(kv::RegisterClipboardFormat(kv::kXfNetFormat));
}

QString xferNet::recordText() const {
    QString s = twoDigitText(xferNetProtID());
    if (m_protocolId == 1)
        s += part("IL", m_loBound) + part("IH", m_hiBound) + part("SM", m_addrConstraint);
    // The 2 added is for the length field itself: "01" alone becomes "0401". Two digits are only
    // the minimum width, so a longer record gets three here and AssignToDataObject has to refuse
    // it.
    return twoDigitText(int(s.size()) + 2) + s;
}

void xferNet::AssignToDataObject(QMimeData &data) const {
    const QString record = recordText();
    // Checked before the data is touched, so a refusal leaves it as it was.
    if (record.size() > kMaxRecordChars)
        throw vb::VbError(vb::Err::InvalidPropertyValue);
    QByteArray bytes;
    bytes.reserve(record.size() * 2);
    for (const QChar c : record) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    data.setData(mimeType(), bytes);
    data.setText(m_loBound + QStringLiteral(" - ") + m_hiBound);
}

void xferNet::AssignFromDataObject(const QMimeData &data) {
    const QString type = mimeType();
    if (!data.hasFormat(type))
        throw vb::VbError(errNoRecord);
    const std::optional<ParsedRecord> record = parseRecord(data.data(type));
    if (!record)
        throw vb::VbError(errNoRecord);
    // Assigned only once the whole record has been read; a refused one has already thrown and left
    // every field alone.
    m_protocolId = vb::Integer(record->protocolId);
    m_protocolIdSet = true;
    m_loBound = record->loBound;
    m_hiBound = record->hiBound;
    m_addrConstraint = record->addrConstraint;
}

void xferNet::foo(vb::Long number, const QMimeData &) const {
    kv::MsgBox(QStringLiteral("Foo called with ") + vb::Str(number));
}

} // namespace kvdesign
