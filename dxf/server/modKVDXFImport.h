// modKVDXFImport.h - the DXF import server's start-up and program-wide state: the
// start mode, the one viewer window with its modal showing for an automation caller,
// the unloading of every window, and Main.
#pragma once

#include "platform/automation/DeferredReply.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace kv {
class LoggedAnswers;
}

namespace kvdxf {

class DXF;
class frmImport;

// What the server process shares between its DXF objects and its one viewer window.
// Main makes one and hands it to every DXF object it creates; tests make their own.
class ImportServer {
public:
    // The start mode: by automation (the bus started the program) or by the user.
    explicit ImportServer(bool byAutomation);
    ~ImportServer();
    ImportServer(const ImportServer &) = delete;
    ImportServer &operator=(const ImportServer &) = delete;

    bool startedByAutomation() const { return m_byAutomation; }

    // The viewer window when it is loaded, else nullptr.
    frmImport *viewerWindow() const;
    // Loads the viewer hidden when it is not loaded; under automation its load opens
    // `dxfFile` without the open dialog. Returns the loaded window.
    frmImport *loadViewer(const QString &dxfFile = {});
    // Shows the viewer modally for `owner`; `reply` is answered when it is hidden again.
    void showViewerModal(const DXF *owner, const QString &dxfFile, automation::DeferredReply reply);
    // True from a caller's ShowDialog (the viewer's load included) until the viewer is
    // hidden again.
    bool dialogShowing() const { return m_reply.has_value(); }
    // The object whose ShowDialog showed the loaded viewer last; nullptr when no viewer is
    // loaded or the user opened it. Only that object may hand its drawing over or unload it.
    const DXF *viewerCaller() const { return m_caller; }
    // `caller` has ended: the loaded viewer is nobody's from now on.
    void callerGone(const DXF *caller) {
        if (m_caller == caller)
            m_caller = nullptr;
    }
    // True when the user started the program and its viewer is on the screen.
    bool viewerInUseStandalone() const;

    // Unloads every loaded window of the program (the viewer and any dialog over it).
    void unloadAllForms();
    // True while any window of the program is loaded.
    bool anyWindowLoaded() const { return !m_viewer.isNull(); }
    // Told whenever a window unloads, so that an idle server can end.
    std::function<void()> onUnloaded;

private:
    void answerCaller();

    bool m_byAutomation;
    QPointer<frmImport> m_viewer;
    QMetaObject::Connection m_viewerGone;
    const DXF *m_caller = nullptr;
    std::optional<automation::DeferredReply> m_reply;
    std::unique_ptr<kv::LoggedAnswers> m_loggedAnswers; // the test hook's
};

namespace modKVDXFImport {

inline const QString kProgId = QStringLiteral("KVDXFImport.DXF");

// Texts of the start-up.
enum : int { txtApplicationTitle = 1000 };

// The test hook, off unless the environment variable KVDXF_TEST_LEAVE is set: message
// boxes go to the log instead of the screen, and a shown viewer is left at once through
// "return" (Exit and Return to Caller), "cancel" (Cancel Import) or "close" (its close
// box); any other value leaves it open.
inline constexpr char kTestLeaveVariable[] = "KVDXF_TEST_LEAVE";

// The program: returns its exit code.
int Main(const QStringList &arguments);

} // namespace modKVDXFImport
} // namespace kvdxf
