// WaitForFile.cpp - a file-system watch on the folder and an event loop with a deadline.
#include "testing/WaitForFile.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace kvtest {

bool waitForFile(const QString &path, int timeoutMs) {
    if (QFileInfo::exists(path))
        return true;
    QFileSystemWatcher watcher({QFileInfo(path).absolutePath()});
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFileInfo::exists(path))
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!QFileInfo::exists(path))
        loop.exec();
    return QFileInfo::exists(path);
}

} // namespace kvtest
