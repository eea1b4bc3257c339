// modKVDXFImport.cpp - start-up, the viewer window's life and the server loop.
#include "dxf/server/modKVDXFImport.h"

#include "dxf/server/DXF.h"
#include "dxf/server/StandaloneSettings.h"
#include "dxf/viewer/frmImport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Fonts.h"
#include "foundation/Log.h"
#include "foundation/Program.h"
#include "foundation/ProgramStart.h"
#include "foundation/modResource.h"
#include "platform/automation/ActivationFile.h"
#include "platform/automation/Server.h"
#include "platform/common/Identity.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>

namespace kvdxf {

using modKVDXFImport::kTestLeaveVariable;

namespace {

QString testLeave() {
    return qEnvironmentVariable(kTestLeaveVariable);
}

void leaveForTest(frmImport *viewer) {
    const QString how = testLeave();
    QTimer::singleShot(0, viewer, [viewer, how] {
        if (how == QLatin1String("return"))
            viewer->findChild<QAction *>(QStringLiteral("mnuFileExit0"))->trigger();
        else if (how == QLatin1String("cancel"))
            viewer->findChild<QAction *>(QStringLiteral("mnuFileExit1"))->trigger();
        else if (how == QLatin1String("close"))
            viewer->close();
    });
}

} // namespace

ImportServer::ImportServer(bool byAutomation) : m_byAutomation(byAutomation) {}

ImportServer::~ImportServer() {
    onUnloaded = nullptr;
    if (m_viewer) {
        // The window may outlive this object by a turn of the event loop: it tells no one.
        QObject::disconnect(m_viewerGone);
        m_viewer->onHidden = nullptr;
    }
    unloadAllForms();
    answerCaller();
}

// The viewer was hidden: the caller's ShowDialog returns.
void ImportServer::answerCaller() {
    std::optional<automation::DeferredReply> reply = std::move(m_reply);
    m_reply.reset();
    if (reply)
        reply->finish();
}

frmImport *ImportServer::viewerWindow() const {
    return m_viewer.data();
}

frmImport *ImportServer::loadViewer(const QString &dxfFile) {
    if (m_viewer)
        return m_viewer.data();
    if (qEnvironmentVariableIsSet(kTestLeaveVariable) && !m_loggedAnswers)
        m_loggedAnswers = std::make_unique<kv::LoggedAnswers>();
    ViewerStart start;
    start.byAutomation = m_byAutomation;
    start.dxfFile = dxfFile;
    auto *viewer = new frmImport(start);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->onHidden = [this] {
        if (m_reply)
            answerCaller();
    };
    m_viewerGone = QObject::connect(viewer, &QObject::destroyed, [this, viewer] {
        // A viewer unloaded earlier may go only after a new one was shown for another
        // caller: that caller and its answer stay.
        if (m_viewer.isNull() || m_viewer.data() == viewer) {
            m_caller = nullptr;
            if (m_reply)
                answerCaller();
        }
        if (onUnloaded)
            QTimer::singleShot(0, [this] {
                if (onUnloaded)
                    onUnloaded();
            });
    });
    m_viewer = viewer;
    return viewer;
}

void ImportServer::showViewerModal(const DXF *owner, const QString &dxfFile,
                                   automation::DeferredReply reply) {
    // The viewer is this caller's from before its load: the reader lets calls in while
    // it reads, and another caller's ShowDialog then is refused instead of loading a
    // second viewer and taking this caller's answer.
    m_caller = owner;
    m_reply = std::move(reply);
    frmImport *viewer = loadViewer(dxfFile);
    viewer->setWindowModality(Qt::ApplicationModal);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    if (qEnvironmentVariableIsSet(kTestLeaveVariable))
        leaveForTest(viewer);
}

bool ImportServer::viewerInUseStandalone() const {
    return !m_byAutomation && m_viewer && m_viewer->isVisible();
}

void ImportServer::unloadAllForms() {
    // A dialog over the viewer runs its own modal loop: it is ended, not deleted, and
    // the viewer goes once that loop has returned.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
    m_caller = nullptr;
    if (m_viewer) {
        frmImport *viewer = m_viewer.data();
        m_viewer.clear();
        viewer->hide();
        viewer->deleteLater();
    }
}

namespace modKVDXFImport {

namespace {

// Serves DXF objects to callers on the bus; returns the exit code once the server is
// idle (or at once when it cannot serve).
int serve(ImportServer &program) {
    QApplication::setQuitOnLastWindowClosed(false); // the callers decide when the server ends
    // The server ends once no DXF object is left and no window is loaded.
    return automation::Server::serveStartedByBus(
        kProgId, [&program] { return std::make_shared<DXF>(program); },
        [&program] { return !program.anyWindowLoaded(); }, program.onUnloaded, "KVDXF");
}

int standalone(ImportServer &program) {
    RestoreAllSettings(false);
    QApplication::setQuitOnLastWindowClosed(false); // callers may still hold objects
    // Callers that create a DXF object reach this copy instead of starting another.
    automation::Server server;
    server.registerClass(kProgId, [&program] { return std::make_shared<DXF>(program); });
    if (server.start(false)) {
        // The program ends with its last window once no caller holds an object.
        server.quitWhenIdle([&program] { return !program.anyWindowLoaded(); });
        program.onUnloaded = [&server] { server.checkIdle(); };
    } else {
        std::fprintf(stderr, "KVDXF: serves no callers: %s\n", qPrintable(server.errorString()));
        program.onUnloaded = [] { QCoreApplication::quit(); };
    }
    program.loadViewer()->show();
    const int code = QCoreApplication::exec();
    program.onUnloaded = nullptr;
    return code;
}

} // namespace

int Main(const QStringList &arguments) {
    kv::StartProgram(kv::ProgramId::Dxf);
    const QString title = kv::LoadResText(txtApplicationTitle, QStringLiteral("Kavolent DXF Import"));
    kv::setApplicationTitle(title);
    kvcomm::KVSetAppIdentifier(0);
    kv::InstallFontSubstitutes();
    ImportServer program(automation::isAutomationStart(arguments));
    return program.startedByAutomation() ? serve(program) : standalone(program);
}

} // namespace modKVDXFImport
} // namespace kvdxf
