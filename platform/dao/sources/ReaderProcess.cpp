#include "platform/dao/sources/ReaderProcess.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/sources/SourceErrors.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>
#include <cstring>

namespace dao {

namespace {

using namespace reader;

constexpr qsizetype FrameHeader = 5; // tag and length

QString lastLine(const QByteArray &text) {
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return QString::fromUtf8(lines.last().trimmed()).left(200);
}

// Frames into tables; a failure frame becomes its error, an answer without its end
// frame or with frames out of order is damaged.
void readFrames(ReaderAnswer &answer, const QString &path, const QString &library) {
    const QByteArray &out = answer.output;
    qsizetype at = 0;
    while (at + FrameHeader <= out.size()) {
        const quint32 length = qFromLittleEndian<quint32>(out.constData() + at + 1);
        if (length > static_cast<quint64>(out.size() - at - FrameHeader))
            break;
        switch (out[at]) {
        case TagEnd:
            return;
        case TagFailure: {
            FrameReader f = frameAt(out, at);
            const int number = f.u16();
            const QString text = QString::fromUtf8(f.text());
            if (number == jetUnrecognizedFormat)
                raiseUnrecognizedSource(path, text);
            raiseDamagedSource(path, text);
        }
        case TagTable:
            answer.tables.append(ReaderTable{at, {}});
            break;
        case TagRecord:
            if (answer.tables.isEmpty())
                raiseDamagedSource(
                    path, QStringLiteral("The %1 reader gave a record before its table.").arg(library));
            answer.tables.last().records.append(at);
            break;
        default:
            raiseDamagedSource(path,
                               QStringLiteral("The %1 reader's answer holds an unknown part.").arg(library));
        }
        at += FrameHeader + length;
    }
    raiseDamagedSource(path,
                       QStringLiteral("The %1 reader stopped before the end of its answer.").arg(library));
}

} // namespace

FrameReader frameAt(const QByteArray &output, qsizetype at) {
    return FrameReader(output.constData() + at + FrameHeader,
                       qFromLittleEndian<quint32>(output.constData() + at + 1));
}

QString sourceReaderProgram() {
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/kv_source_reader");
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QStringLiteral(KV_SOURCE_READER);
}

ReaderAnswer runSourceReader(const QStringList &arguments, const QString &path, const QString &library) {
    QProcess process;
    process.start(sourceReaderProgram(), arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        vb::raise(jetCannotOpen,
                  jetErrorText(jetCannotOpen, path) +
                      QStringLiteral(" The reader program %1 does not start.").arg(sourceReaderProgram()),
                  QStringLiteral("DAO"));
    // The reader limits its own processor time (kv_source_reader's main); this is the
    // wall-clock bound for a reader that waits on something.
    const int seconds = 90 + static_cast<int>(QFileInfo(path).size() >> 20);
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished();
        raiseDamagedSource(
            path,
            QStringLiteral("The %1 reader did not finish within %2 seconds.").arg(library).arg(seconds));
    }
    ReaderAnswer answer{process.readAllStandardOutput(), {}};
    if (process.exitStatus() == QProcess::CrashExit) {
        const int signal = process.exitCode();
        const QString said = lastLine(process.readAllStandardError());
        raiseDamagedSource(
            path, QStringLiteral("The %1 reader stopped on it (signal %2, %3)%4")
                      .arg(library)
                      .arg(signal)
                      .arg(QString::fromLocal8Bit(strsignal(signal)),
                           said.isEmpty() ? QStringLiteral(".") : QStringLiteral("; it said: ") + said));
    }
    readFrames(answer, path, library);
    return answer;
}

} // namespace dao
