// AboutInfo.cpp - the About box's texts and addresses.
#include "design/shell/AboutInfo.h"

#include "foundation/GPRegistry.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/dao/Database.h"
#include "platform/dao/DeviceDatabase.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

#include <QUrl>

namespace kvdesign {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kDefaultWebSite = QStringLiteral("https://www.kavolent.example/");
} // namespace

// Three blocks with blank lines between them: string 5, then string 4 with the revision filled in
// and the program version in brackets, then the database line as given.
QString AboutText(const QString &installRevision, const QString &programVersion,
                  const QString &databaseLine) {
    return kv::GetResString(5) + kCrLf + kCrLf + kv::GetResString(4, {installRevision}) +
           QStringLiteral(" (") + programVersion + QStringLiteral(")") + kCrLf + kCrLf + databaseLine;
}

QString DatabaseVersionInfo(const QString &databasePath) {
    try {
        dao::Database db = dao::OpenDeviceDatabaseToRead(databasePath);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("RevisionData"));
        rs.MoveFirst();
        // An empty table is raised as an error so that it takes the same way out as a failed read:
        // logged, then the plain path.
        if (rs.Eof())
            throw vb::VbError(3021); // No current record
        const QVariant updated = rs.Fields(QStringLiteral("LastUpdated")).Value();
        rs.Close();
        db.Close();
        // A date that is Null must not reach Format; it too ends in the plain path.
        if (!updated.isValid())
            throw vb::VbError(94); // Invalid use of Null
        return databasePath.toUpper() + u' ' + vb::Format(updated);
    } catch (const vb::VbError &e) {
        // Both handlers only log and fall through to the return below, so the About box still gets
        // its line.
        kv::LogMessage(QStringLiteral("error accessing database version info -- %1: %2")
                           .arg(e.number())
                           .arg(e.description()));
    } catch (const std::exception &e) {
        kv::LogMessage(QStringLiteral("error accessing database version info -- 0: %1")
                           .arg(QString::fromUtf8(e.what())));
    }
    return databasePath;
}

QString WebSiteAddress() {
    const QString text =
        kv::ReadIniString(QStringLiteral("Miscellaneous"), QStringLiteral("Web Site"), kDefaultWebSite)
            .trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A bare host name has no scheme and a file address has no host, so either gives "".
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    return url.toString();
}

QString SystemInfoProgram() {
    const QVariant path =
        kv::RegReadValue(kv::RegRoot::LocalMachine,
                         QStringLiteral("Software\\Microsoft\\Shared Tools\\MSInfo"), QStringLiteral("Path"));
    // A missing value or one of another type gives "", where toString alone would turn a number
    // into text.
    return path.typeId() == QMetaType::QString ? path.toString() : QString();
}

} // namespace kvdesign
