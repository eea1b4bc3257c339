// ReaderProcess.h - one run of the reader process kv_source_reader and its answer, checked
// frame by frame. A crash, a run past its time, a failure the reader reports and an
// answer cut short all become the engine's errors naming the file.
#pragma once

#include "platform/dao/sources/ReaderProtocol.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace dao {

// A table in an answer: where its table frame is and where its record frames are.
struct ReaderTable {
    qsizetype frame = 0;
    QList<qsizetype> records;
};

struct ReaderAnswer {
    QByteArray output;
    QList<ReaderTable> tables;
};

// Runs the reader with `arguments` on the file at `path`; `library` names the reader in
// errors ("Access", "Excel").
ReaderAnswer runSourceReader(const QStringList &arguments, const QString &path, const QString &library);

// The fields of the frame whose tag is at `at` in an answer's output.
reader::FrameReader frameAt(const QByteArray &output, qsizetype at);

// The reader program: beside the running program (the suite's programs share one folder),
// else in the programs' folder of the build named by KV_BUILD_DIR, as tests run.
QString sourceReaderProgram();

} // namespace dao
