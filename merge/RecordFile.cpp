// RecordFile.cpp - record lines written in the system's code page.
#include "merge/RecordFile.h"

#include "platform/vb/VbError.h"

#include <QStringEncoder>
#include <utility>

namespace kvmerge {

bool RecordFile::open(const QString &path) {
    close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// The open check comes before the holding check, so a missing record file raises 52 at once even
// while lines are held.
void RecordFile::write(const QString &line) {
    if (!m_file.isOpen())
        vb::raise(vb::Err::BadFileName);
    if (m_holding)
        m_held << line;
    else
        writeNow(line);
}

void RecordFile::holdLines() {
    m_holding = true;
    m_held.clear();
}

void RecordFile::writeHeldLines() {
    m_holding = false;
    // Holding ends and the list is emptied before the first write, so a failure midway leaves no
    // lines to be written twice. With no file open the lines are discarded.
    const QStringList lines = std::exchange(m_held, {});
    if (m_file.isOpen())
        for (const QString &line : lines)
            writeNow(line);
}

void RecordFile::dropHeldLines() {
    m_holding = false;
    m_held.clear();
}

void RecordFile::writeNow(const QString &line) {
    QStringEncoder encode(QStringConverter::System);
    const QByteArray bytes = encode(line + QLatin1String("\r\n"));
    // Compared in encoded bytes, not characters; a short count or -1 raises 61.
    if (m_file.write(bytes) != bytes.size())
        vb::raise(vb::Err::DiskFull);
}

void RecordFile::close() {
    if (m_file.isOpen())
        m_file.close();
}

} // namespace kvmerge
