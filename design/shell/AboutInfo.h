// AboutInfo.h - what the About box says and where it points: the notice and version
// lines, the device database's revision date, the maker's web page and the system
// information program.
#pragma once

#include <QString>

namespace kvdesign {

// "Version <revision>. (<major>.<minor>.<revision>)" among the notice and the database line.
QString AboutText(const QString &installRevision, const QString &programVersion, const QString &databaseLine);
// The device database's path in capitals and the date of RevisionData.LastUpdated;
// the path alone (logged) when the database, the table or the date cannot be read.
// The database is opened read-only and shared.
QString DatabaseVersionInfo(const QString &databasePath);
// The maker's web page (KVDESIGN.INI [Miscellaneous] "Web Site"); only an http or
// https address is ever opened: anything else gives "".
QString WebSiteAddress();
// The system information program registered in the registry store, "" when none.
QString SystemInfoProgram();

} // namespace kvdesign
