// DXFBitmap.cpp - the client side of the DXF import server.
#include "design/canvas/DXFBitmap.h"

#include "foundation/Log.h"
#include "foundation/TempNames.h"
#include "platform/automation/Object.h"
#include "platform/vb/VbError.h"
#include "platform/win/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <exception>

namespace kvdesign {

namespace {

// Disables every window of the program for its lifetime and enables again exactly those
// it disabled, whatever ends the wait.
class AllWindowsDisabled {
public:
    AllWindowsDisabled() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isEnabled()) {
                w->setEnabled(false);
                m_disabled.append(w);
            }
    }
    ~AllWindowsDisabled() {
        for (const QPointer<QWidget> &w : m_disabled)
            if (w)
                w->setEnabled(true);
    }
    AllWindowsDisabled(const AllWindowsDisabled &) = delete;
    AllWindowsDisabled &operator=(const AllWindowsDisabled &) = delete;

private:
    QList<QPointer<QWidget>> m_disabled;
};

} // namespace

QString GetDXFBitmap(const QString &dxfFileName) {
    automation::Object objDXFApp = automation::CreateObject(QStringLiteral("KVDXFImport.DXF"));
    objDXFApp.let(QStringLiteral("strDXFFileName"), dxfFileName);
    // A viewer that failed (the user's own viewer still open, say) is no cancel: its
    // error reaches the caller, once the windows are back and the object is let go.
    std::exception_ptr failed;
    {
        AllWindowsDisabled disabled;
        try {
            objDXFApp.callModal(QStringLiteral("ShowDialog"));
        } catch (const vb::VbError &e) {
            kv::LogMessage(QStringLiteral("Error from objDXFApp.ShowDialog. Error %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
            failed = std::current_exception();
        }
    }
    if (failed) {
        objDXFApp.release();
        std::rethrow_exception(failed);
    }
    const QString path = objDXFApp.get(QStringLiteral("strBmpFileName")).toString();
    objDXFApp.release();
    return path;
}

bool IsServerBitmap(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    if (!file.fileName().startsWith(QLatin1String("~KV")) || file.isSymLink() || !file.isFile())
        return false;
    // The suite makes its temporary files in the system's temporary folder; the settings'
    // temporary folder may name another one.
    const QString folder = win::canonicalPath(file.absolutePath());
    return folder == win::canonicalPath(kv::GetTempDir()) || folder == win::canonicalPath(win::tempDir());
}

} // namespace kvdesign
