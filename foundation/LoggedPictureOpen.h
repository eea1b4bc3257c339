// LoggedPictureOpen.h - one open of many pictures (a palette, a design, a page of the picture
// browser, the merge window, a printout), as platform/pictures/PictureOpen.h bounds it: what
// its thread waits for and what its pictures keep. As it ends, the log says once how many
// it refused; pictures that a window's open left for later say so as they are drawn.
#pragma once

#include "platform/pictures/PictureOpen.h"

#include <QString>
#include <memory>

namespace kv {

class LoggedPictureOpen {
public:
    // what names the open in the log line: "Palette /home/ann/palettes/hubs.kdp". A
    // window's open waits for an answer and keeps its pixels in the window's account.
    explicit LoggedPictureOpen(QString what,
                               pictures::PictureOpen::Waits waits = pictures::PictureOpen::Waits::ForAll,
                               std::shared_ptr<pictures::PictureAccount> account = {});
    ~LoggedPictureOpen();
    LoggedPictureOpen(const LoggedPictureOpen &) = delete;
    LoggedPictureOpen &operator=(const LoggedPictureOpen &) = delete;

private:
    QString m_what;
    pictures::PictureOpen m_open;
    int m_refusedForMemoryBefore; // by the account before this open
};

// The one log line of pictures that what's open refused for the memory the others kept.
void LogPicturesNotShown(const QString &what, int refused, qint64 keptBytes);

} // namespace kv
