// SheetSource.cpp - recognising a sheet file before it is read.
#include "platform/framework/SheetSource.h"

#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetSchema.h"
#include "platform/framework/SqlStatement.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace kvf::detail {

SheetSource::SheetSource(const QString &path) : m_path(path) {
    const QFileInfo info(path);
    if (path.isEmpty())
        raiseFramework(errBadFileName, QStringLiteral("No design sheet file was named."));
    if (!info.exists())
        raiseFramework(errFileNotFound, QStringLiteral("The design sheet %1 was not found.").arg(path));
    if (info.isDir())
        raiseFramework(errPathFileAccess, QStringLiteral("%1 is a folder, not a design sheet.").arg(path));
    if (!looksLikeSqlite(path))
        raiseFramework(errNotASheet, info.size() == 0
                                         ? QStringLiteral("The file %1 is empty.").arg(path)
                                         : QStringLiteral("The file %1 is not a design sheet.").arg(path));
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        raiseFramework(errNotASheet, QStringLiteral("The design sheet %1 cannot be read.").arg(path));
    }
    sqlite3_busy_timeout(m_db, 2000);
    FileFormat format;
    try {
        format = classifyDatabase(m_db);
    } catch (const vb::VbError &) {
        sqlite3_close(m_db);
        m_db = nullptr;
        raiseFramework(errNotASheet, QStringLiteral("The design sheet %1 is damaged.").arg(path));
    }
    m_version = format.version;
    if (format.kind == FileKind::Sheet)
        return;
    sqlite3_close(m_db);
    m_db = nullptr;
    switch (format.kind) {
    case FileKind::LaterFormat:
        raiseFramework(errNotASheet,
                       QStringLiteral("The design sheet %1 was saved by a later version of the program "
                                      "(file format %2; this program reads format %3 and older).")
                           .arg(path)
                           .arg(format.version)
                           .arg(kSheetFormatVersion));
    case FileKind::Version2Sheet:
        raiseFramework(errVersion2Sheet,
                       QStringLiteral("The file %1 is a version 2 design sheet.").arg(path));
    case FileKind::DeviceDatabase:
        raiseFramework(errNotASheet,
                       QStringLiteral("The file %1 is a device database, not a design sheet.").arg(path));
    default:
        raiseFramework(errNotASheet,
                       QStringLiteral("The file %1 is a database, but not a design sheet.").arg(path));
    }
}

SheetSource::~SheetSource() {
    sqlite3_close(m_db);
}

} // namespace kvf::detail
