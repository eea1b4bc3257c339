// ClipboardReading.cpp - the questions one reading puts to the clipboard's owner, timed.
#include "platform/win/ClipboardReading.h"

#include <QDeadlineTimer>
#include <QMimeData>

namespace win {

namespace {

qint64 steadyClock() {
    return QDeadlineTimer::current().deadline();
}

// The text types Qt's X platform gives, the one it asks for first first.
const char *const kTextTypes[] = {"text/plain;charset=utf-8", "text/plain"};

} // namespace

ClipboardReading::ClipboardReading(const QMimeData &data, Clock clock)
    : m_data(data), m_clock(clock ? std::move(clock) : steadyClock) {
    m_offered = timed<QStringList>([this] { return m_data.formats(); });
}

template <typename Answer> Answer ClipboardReading::timed(const std::function<Answer()> &ask) {
    const qint64 start = m_clock();
    Answer answer = ask();
    const qint64 took = m_clock() - start;
    m_spent += took;
    if (took > kSlowAnswer || m_spent >= kOneWait)
        m_done = true;
    return answer;
}

bool ClipboardReading::offers(const QString &type) const {
    return m_answered.contains(type) || (!m_done && m_offered.contains(type));
}

QByteArray ClipboardReading::bytes(const QString &type) {
    if (const auto known = m_answered.constFind(type); known != m_answered.constEnd())
        return *known;
    if (!offers(type))
        return {};
    const QByteArray read = timed<QByteArray>([&] { return m_data.data(type); });
    m_answered.insert(type, read);
    if (read.isEmpty())
        m_done = true; // an owner that gives nothing for what it offered gives nothing more
    return read;
}

QString ClipboardReading::text() {
    for (const char *type : kTextTypes)
        if (offers(QLatin1String(type)))
            return QString::fromUtf8(bytes(QLatin1String(type)));
    return {};
}

} // namespace win
