// LoggedPictureOpen.cpp - the log lines of an open whose pictures took its time or memory.
#include "foundation/LoggedPictureOpen.h"

#include "foundation/Log.h"

namespace kv {

// Holds one open of pictures for as long as the object lives and logs its refusals when it is
// destroyed. The account can be shared with other opens, so the constructor notes how many it had
// refused before, and the destructor reports only the difference. That count is read from m_open,
// which therefore has to be declared before it.
LoggedPictureOpen::LoggedPictureOpen(QString what, pictures::PictureOpen::Waits waits,
                                     std::shared_ptr<pictures::PictureAccount> account)
    : m_what(std::move(what)), m_open(waits, std::move(account)),
      m_refusedForMemoryBefore(m_open.refusedForMemory()) {}

LoggedPictureOpen::~LoggedPictureOpen() {
    if (const int refused = m_open.refusedAtOnce();
        refused && m_open.waits() == pictures::PictureOpen::Waits::ForAll)
        LogMessage(QStringLiteral("%1: %2 drawings were not drawn: the drawings shown before them had "
                                  "taken %3 ms, as long as one picture may take")
                       .arg(m_what)
                       .arg(refused)
                       .arg(m_open.waited()));
    // With 5 refusals noted at the start and 8 now, 3 are reported.
    LogPicturesNotShown(m_what, m_open.refusedForMemory() - m_refusedForMemoryBefore, m_open.kept());
}

void LogPicturesNotShown(const QString &what, int refused, qint64 keptBytes) {
    // Nothing refused writes no line. The shift turns bytes into whole megabytes, rounded down:
    // 1572864 bytes show as 1 MB.
    if (refused > 0)
        LogMessage(QStringLiteral("%1: %2 pictures were not shown: the pictures shown before them keep "
                                  "%3 MB, as much as one open may keep")
                       .arg(what)
                       .arg(refused)
                       .arg(keptBytes >> 20));
}

} // namespace kv
