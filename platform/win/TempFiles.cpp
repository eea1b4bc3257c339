// TempFiles.cpp - exclusive, owner-only temporary files.
#include "platform/win/TempFiles.h"

#include "platform/vb/VbError.h"
#include "platform/win/Paths.h"

#include <QTemporaryFile>

namespace win {

QString NewTempFile(const QString &prefix, const QString &suffix) {
    const QString folder = tempDir();
    // QTemporaryFile creates with O_EXCL and mode 0600.
    QTemporaryFile file(folder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX") + suffix);
    file.setAutoRemove(false);
    if (!file.open())
        vb::raise(
            vb::Err::PathFileAccess,
            QStringLiteral("Cannot create a temporary file in %1: %2.").arg(folder, file.errorString()));
    return file.fileName();
}

} // namespace win
