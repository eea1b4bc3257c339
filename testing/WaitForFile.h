// WaitForFile.h - waits, without sleeping, until a started program has written a file.
#pragma once

#include <QString>

namespace kvtest {

// True once path exists; false after timeoutMs. Wakes on changes of the file's folder.
bool waitForFile(const QString &path, int timeoutMs = 10000);

} // namespace kvtest
