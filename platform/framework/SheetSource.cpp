// SheetSource.cpp - recognising a sheet file before it is read.
#include "platform/framework/SheetSource.h"

#include "platform/dao/DaoError.h"
#include "platform/dao/Sqlite.h"
#include "platform/framework/FrameworkError.h"
#include "platform/framework/SheetSchema.h"
#include "platform/vb/VbError.h"
#include "platform/win/Paths.h"

#include <QFileInfo>

namespace kvf::detail {

// Decides whether a file may be read as a sheet and turns each refusal into a numbered framework
// error. The constructor goes from cheap checks of the path to the file's first bytes, then to its
// header and tables, and the first check that fails raises. Construction therefore ends either
// with an open connection to a recognised sheet or with an error. The role changes only the
// wording, not what is accepted.
QString sheetFileKind(SheetFileRole role) {
    return role == SheetFileRole::Palette ? QStringLiteral("device palette") : QStringLiteral("design sheet");
}

SheetSource::SheetSource(const QString &path, SheetFileRole role) : m_path(path) {
    const QString kind = sheetFileKind(role);
    const QFileInfo info(path);
    // Comes before the existence check, which an empty path would fail too, and so be reported as
    // missing instead of unnamed.
    if (path.isEmpty())
        raiseFramework(errBadFileName, QStringLiteral("No %1 file was named.").arg(kind));
    if (!info.exists())
        raiseFramework(errFileNotFound, QStringLiteral("The %1 %2 was not found.").arg(kind, path));
    if (info.isDir())
        raiseFramework(errPathFileAccess, QStringLiteral("%1 is a folder, not a %2.").arg(path, kind));
    // A pipe or a device would keep the first read waiting, or never end it.
    if (!win::isRegularFile(path))
        raiseFramework(errNotASheet, QStringLiteral("The file %1 is not a %2.").arg(path, kind));
    // SQLite opens a zero-length file as a valid empty database, so without this check one would
    // get as far as classification.
    if (!looksLikeSqlite(path))
        raiseFramework(errNotASheet, info.size() == 0
                                         ? QStringLiteral("The file %1 is empty.").arg(path)
                                         : QStringLiteral("The file %1 is not a %2.").arg(path, kind));
    FileFormat format;
    try {
        m_db = dao::openConnection(path, true);
        // Inside the try because SQLite puts off reading the file until a query needs it: a lock
        // or damage may show only here.
        format = classifyDatabase(m_db);
    } catch (const vb::VbError &e) {
        // Locked by another program the file is sound, only not to be had now.
        if (dao::isLockedElsewhere(e.number()))
            raiseFramework(vb::Err::PermissionDenied,
                           QStringLiteral("The %1 %2 is in use by another program, which keeps others from "
                                          "reading it. Close it there and try again.")
                               .arg(kind, path));
        // The error number is the same either way; only the words tell a file that cannot be
        // opened from a damaged one.
        raiseFramework(errNotASheet, e.number() == dao::jetCannotOpen
                                         ? QStringLiteral("The %1 %2 cannot be read.").arg(kind, path)
                                         : QStringLiteral("The %1 %2 is damaged.").arg(kind, path));
    }
    m_version = format.version;
    if (format.kind == FileKind::Sheet)
        return;
    m_db.reset();
    switch (format.kind) {
    case FileKind::LaterFormat:
        // With format 3 here, a file of version 4 is refused as "file format 4; this program reads
        // format 3 and older".
        raiseFramework(errNotASheet,
                       QStringLiteral("The %1 %2 was saved by a later version of the program "
                                      "(file format %3; this program reads format %4 and older).")
                           .arg(kind, path)
                           .arg(format.version)
                           .arg(kSheetFormatVersion));
    case FileKind::Version2Sheet:
        raiseFramework(errVersion2Sheet,
                       QStringLiteral("The file %1 is a version 2 design sheet.").arg(path));
    // Named for what the file is, not for the role asked.
    case FileKind::Version2Palette:
        raiseFramework(errVersion2Sheet,
                       QStringLiteral("The file %1 is a version 2 device palette.").arg(path));
    case FileKind::DeviceDatabase:
        raiseFramework(errNotASheet,
                       QStringLiteral("The file %1 is a device database, not a %2.").arg(path, kind));
    default:
        raiseFramework(errNotASheet,
                       QStringLiteral("The file %1 is a database, but not a %2.").arg(path, kind));
    }
}

} // namespace kvf::detail
