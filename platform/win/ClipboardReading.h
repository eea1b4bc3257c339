// ClipboardReading.h - one reading of another program's clipboard, bounded in what it
// waits for. On X every question to the clipboard's owner (its types, one type's bytes)
// goes to the owner again and waits up to Qt's bound (5 s, which no API shortens) for one
// that does not answer, and Qt keeps no list of the types an owner never gave.
//
// A reading asks the owner its types once and each type it offers at most once. Each
// question is timed: once one took longer than kSlowAnswer, or the reading has spent
// kOneWait in all, it asks no further and takes the rest as not offered, so that a reading
// costs at most about one wait and one answer. An owner that gave no types offers nothing;
// one that gave nothing for a type it offered is asked no further.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QMimeData;

namespace win {

class ClipboardReading {
public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<qint64()>;
    static constexpr qint64 kSlowAnswer = 1000;
    static constexpr qint64 kOneWait = 5000;

    // Asks the owner its types.
    explicit ClipboardReading(const QMimeData &data, Clock clock = {});

    // Whether the owner offers the type and the reading may still ask for it, or has it.
    bool offers(const QString &type) const;
    // The bytes of an offered type, asked for once; none for a type not offered.
    QByteArray bytes(const QString &type);
    // The text offered, as UTF-8: one question at the most.
    QString text();

private:
    // Asks a question and counts its time.
    template <typename Answer> Answer timed(const std::function<Answer()> &ask);

    const QMimeData &m_data;
    const Clock m_clock;
    qint64 m_spent = 0;
    bool m_done = false; // asks no further
    QStringList m_offered;
    QHash<QString, QByteArray> m_answered; // type -> the bytes its owner gave
};

} // namespace win
