// ForeignData.h - pictures that another program offers on the clipboard or in a drag, as
// Qt's platform layer hands them to the program, and hostile drawings to offer so. Header
// only: the test programs that include it link the toolkit's pictures.
#pragma once

#include "testing/NamedFiles.h"

#include <QImage>
#include <QMimeData>
#include <QPair>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace kvtest {

inline const QString kQtImageType = QStringLiteral("application/x-qt-image");

// Another program's data of one type, answering as the platform's do: beside an image
// type Qt's own image type is listed too and gives the same bytes or, asked for an image,
// those bytes decoded by Qt's image readers, which choose their reader by the content.
class PlatformMimeData : public QMimeData {
public:
    PlatformMimeData(QString type, QByteArray bytes) : m_type(std::move(type)), m_bytes(std::move(bytes)) {}

    QStringList formats() const override {
        QStringList offered{m_type};
        if (m_type.startsWith(QLatin1String("image/")))
            offered.append(kQtImageType);
        return offered;
    }
    bool hasFormat(const QString &type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString &type, QMetaType metaType) const override {
        if (!hasFormat(type))
            return {};
        if (type == kQtImageType &&
            (metaType.id() == QMetaType::QImage || metaType.id() == QMetaType::QPixmap))
            return QImage::fromData(m_bytes);
        return m_bytes;
    }

private:
    QString m_type;
    QByteArray m_bytes;
};

// Another program's clipboard as Qt's X platform hands it over, keeping every question
// put to its owner: its types, whether it has one type, and one type's bytes. On X each
// question goes to the owner again while Qt holds no list of its types, and waits Qt's
// bound when the owner does not answer: an owner that answers nothing gives no types.
class AskedOwnerData : public QMimeData {
public:
    enum class Owner {
        Answers,        // its types and their bytes
        AnswersNothing, // no types, no bytes
        GivesTypesOnly, // its types, but no bytes for any of them
    };
    AskedOwnerData(Owner owner, QList<QPair<QString, QByteArray>> offered)
        : m_owner(owner), m_offered(std::move(offered)) {}

    QStringList formats() const override {
        questions.append(QStringLiteral("types"));
        return types();
    }
    bool hasFormat(const QString &type) const override {
        questions.append(QStringLiteral("has ") + type);
        return types().contains(type);
    }

    // The questions asked so far, in order: "types", "has TYPE", "bytes of TYPE".
    mutable QStringList questions;

protected:
    QVariant retrieveData(const QString &type, QMetaType) const override {
        questions.append(QStringLiteral("bytes of ") + type);
        if (m_owner != Owner::Answers)
            return {};
        for (const auto &[offered, bytes] : m_offered)
            if (offered == type)
                return bytes;
        return {};
    }

private:
    QStringList types() const {
        QStringList listed;
        if (m_owner != Owner::AnswersNothing)
            for (const auto &offered : m_offered)
                listed.append(offered.first);
        return listed;
    }

    Owner m_owner;
    QList<QPair<QString, QByteArray>> m_offered;
};

// Another program's clipboard whose owner answers its types at once and each request for
// a type's bytes only after answerMs, on the test's clock: the time passes on that clock
// alone, so that a reading's waits are counted, not waited. A type offered with null bytes
// is answered with nothing, as Qt's X platform answers when the owner gives no data.
// duringFirstAnswer runs while the owner works on its first answer (a change of the
// clipboard that comes meanwhile).
class SlowOwnerData : public AskedOwnerData {
public:
    SlowOwnerData(QList<QPair<QString, QByteArray>> offered, qint64 &clock, qint64 answerMs,
                  std::function<void()> duringFirstAnswer = {})
        : AskedOwnerData(Owner::Answers, std::move(offered)), m_clock(clock), m_answerMs(answerMs),
          m_duringFirstAnswer(std::move(duringFirstAnswer)) {}

    // How many types' bytes were asked for.
    qsizetype typesAsked() const {
        return std::count_if(questions.cbegin(), questions.cend(),
                             [](const QString &q) { return q.startsWith(QLatin1String("bytes of ")); });
    }

protected:
    QVariant retrieveData(const QString &type, QMetaType metaType) const override {
        m_clock += m_answerMs;
        if (const auto duringThisAnswer = std::exchange(m_duringFirstAnswer, {}))
            duringThisAnswer();
        const QVariant answer = AskedOwnerData::retrieveData(type, metaType);
        return answer.toByteArray().isNull() ? QVariant() : answer;
    }

private:
    qint64 &m_clock;
    const qint64 m_answerMs;
    mutable std::function<void()> m_duringFirstAnswer;
};

struct ForeignPicture {
    std::string what;
    QString type;
    QByteArray bytes;
};

// A drawing naming the red local picture and one naming the FIFO, offered under each type
// that Qt's image data read: its best bitmap type, types that Qt Svg and Qt's icon reader
// take, and Qt's image type itself.
inline std::vector<ForeignPicture> drawingsNamingFiles(const NamedFiles &named) {
    std::vector<ForeignPicture> offered;
    for (const char *type : {"image/png", "image/svg", "image/ico", "application/x-qt-image"}) {
        offered.push_back({std::string(type) + ", naming a local picture", QLatin1String(type),
                           drawingNaming(QFile::decodeName(named.local))});
        offered.push_back({std::string(type) + ", naming a FIFO", QLatin1String(type),
                           drawingNaming(QFile::decodeName(named.fifo))});
    }
    return offered;
}

// Whether a picture shows a pixel of the red local picture.
inline bool showsRed(const QImage &picture) {
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor colour = pixels.pixelColor(x, y);
            if (colour.red() > 200 && colour.green() < 80 && colour.blue() < 80)
                return true;
        }
    return false;
}

} // namespace kvtest
