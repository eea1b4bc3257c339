#include "platform/dao/sources/ReaderProcess.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/sources/SourceErrors.h"
#include "platform/vb/VbError.h"
#include "platform/win/GuardedRun.h"

#include <QFileInfo>
#include <QtEndian>
#include <cstring>

namespace dao {

namespace {

using namespace reader;

constexpr qsizetype FrameHeader = 5; // tag and length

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
    return win::helperProgram(QStringLiteral("kv_source_reader"));
}

ReaderAnswer runSourceReader(const QStringList &arguments, const QString &path, const QString &library) {
    // The reader bounds its own processor time and memory (kv_source_reader's main). Here
    // the time it may take at all and the size of its answer are bounded: a damaged file
    // could make it repeat values without end. Numbers and yes/no values take more room in
    // the answer than in the file, but never 32 times more.
    const qint64 fileSize = QFileInfo(path).size();
    const qint64 seconds = 90 + (fileSize >> 20), answerLimit = (qint64(64) << 20) + 32 * fileSize;
    win::GuardedRun run =
        win::runGuarded(sourceReaderProgram(), arguments, {}, {seconds * 1000, answerLimit});
    switch (run.ending) {
    case win::GuardedRun::NotStarted:
        vb::raise(jetCannotOpen,
                  jetErrorText(jetCannotOpen, path) +
                      QStringLiteral(" The reader program %1 does not start.").arg(sourceReaderProgram()),
                  QStringLiteral("DAO"));
    case win::GuardedRun::TooLong:
        raiseDamagedSource(
            path,
            QStringLiteral("The %1 reader did not finish within %2 seconds.").arg(library).arg(seconds));
    case win::GuardedRun::TooLarge:
        raiseDamagedSource(
            path,
            QStringLiteral("The %1 reader's answer grew past %2 MB.").arg(library).arg(answerLimit >> 20));
    case win::GuardedRun::Crashed: {
        const int signal = run.exitCode;
        const QString last = win::lastLineSaid(run);
        raiseDamagedSource(
            path, QStringLiteral("The %1 reader stopped on it (signal %2, %3)%4")
                      .arg(library)
                      .arg(signal)
                      .arg(QString::fromLocal8Bit(strsignal(signal)),
                           last.isEmpty() ? QStringLiteral(".") : QStringLiteral("; it said: ") + last));
    }
    case win::GuardedRun::Finished:
        break;
    }
    ReaderAnswer answer{std::move(run.output), {}};
    readFrames(answer, path, library);
    return answer;
}

} // namespace dao
