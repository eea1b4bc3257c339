// modKVDXFImport.cpp - start-up, the viewer window's life and the server loop.
#include "dxf/server/modKVDXFImport.h"

#include "dxf/server/DXF.h"
#include "dxf/server/StandaloneSettings.h"
#include "dxf/viewer/frmImport.h"
#include "foundation/AnswerProvider.h"
#include "foundation/Fonts.h"
#include "foundation/ProgramStart.h"
#include "foundation/modResource.h"
#include "platform/automation/ActivationFile.h"
#include "platform/automation/Server.h"
#include "platform/common/Identity.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace kvdxf::modKVDXFImport {

std::function<void()> onUnloaded;

namespace {

bool g_byAutomation = false;
QPointer<frmImport> g_viewer;
const DXF *g_owner = nullptr;
std::optional<automation::DeferredReply> g_reply;

QString testLeave() {
    return qEnvironmentVariable(kTestLeaveVariable);
}

// The viewer was hidden: the caller's ShowDialog returns.
void answerCaller() {
    std::optional<automation::DeferredReply> reply = std::move(g_reply);
    g_reply.reset();
    g_owner = nullptr;
    if (reply)
        reply->finish();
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

bool startedByAutomation() {
    return g_byAutomation;
}

void setStartedByAutomation(bool byAutomation) {
    g_byAutomation = byAutomation;
}

frmImport *viewerWindow() {
    return g_viewer.data();
}

frmImport *loadViewer(const QString &dxfFile) {
    if (g_viewer)
        return g_viewer.data();
    ViewerStart start;
    start.byAutomation = g_byAutomation;
    start.dxfFile = dxfFile;
    start.beforeLoad = [](frmImport &viewer) {
        if (qEnvironmentVariableIsSet(kTestLeaveVariable))
            viewer.feedback().setMessageSink([&viewer](const QString &text, MessageIcon) {
                viewer.feedback().logMessage(QStringLiteral("message box: ") + text);
            });
    };
    auto *viewer = new frmImport(start);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->onHidden = [] {
        if (g_reply)
            answerCaller();
    };
    QObject::connect(viewer, &QObject::destroyed, [] {
        if (g_reply)
            answerCaller();
        if (onUnloaded)
            QTimer::singleShot(0, [] {
                if (onUnloaded)
                    onUnloaded();
            });
    });
    g_viewer = viewer;
    return viewer;
}

void showViewerModal(const DXF *owner, const QString &dxfFile, automation::DeferredReply reply) {
    // The viewer is this caller's from before its load: the reader lets calls in while
    // it reads, and another caller's ShowDialog then is refused instead of loading a
    // second viewer and taking this caller's answer.
    g_owner = owner;
    g_reply = std::move(reply);
    frmImport *viewer = loadViewer(dxfFile);
    viewer->setWindowModality(Qt::ApplicationModal);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    if (qEnvironmentVariableIsSet(kTestLeaveVariable))
        leaveForTest(viewer);
}

bool dialogShowing() {
    return g_reply.has_value();
}

const DXF *dialogOwner() {
    return g_owner;
}

bool viewerInUseStandalone() {
    return !g_byAutomation && g_viewer && g_viewer->isVisible();
}

void unloadAllForms() {
    // A dialog over the viewer runs its own modal loop: it is ended, not deleted, and
    // the viewer goes once that loop has returned.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
            dialog->reject();
    if (g_viewer) {
        frmImport *viewer = g_viewer.data();
        g_viewer.clear();
        viewer->hide();
        viewer->deleteLater();
    }
}

bool anyWindowLoaded() {
    return !g_viewer.isNull();
}

namespace {

int serve() {
    QApplication::setQuitOnLastWindowClosed(false); // the callers decide when the server ends
    automation::Server server;
    server.registerClass(kProgId, [] { return std::make_shared<DXF>(); });
    if (!server.start(true)) {
        std::fprintf(stderr, "KVDXF: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    // The server ends once no DXF object is left and no window is loaded.
    server.quitWhenIdle([] { return !anyWindowLoaded(); });
    onUnloaded = [&server] { server.checkIdle(); };
    const int code = QCoreApplication::exec();
    onUnloaded = nullptr;
    return code;
}

int standalone() {
    RestoreAllSettings(false);
    QApplication::setQuitOnLastWindowClosed(false); // callers may still hold objects
    // Callers that create a DXF object reach this copy instead of starting another.
    automation::Server server;
    server.registerClass(kProgId, [] { return std::make_shared<DXF>(); });
    if (server.start(false)) {
        // The program ends with its last window once no caller holds an object.
        server.quitWhenIdle([] { return !anyWindowLoaded(); });
        onUnloaded = [&server] { server.checkIdle(); };
    } else {
        std::fprintf(stderr, "KVDXF: serves no callers: %s\n", qPrintable(server.errorString()));
        onUnloaded = [] { QCoreApplication::quit(); };
    }
    loadViewer()->show();
    const int code = QCoreApplication::exec();
    onUnloaded = nullptr;
    return code;
}

} // namespace

int Main(const QStringList &arguments) {
    kv::StartProgram(kv::ProgramId::Dxf);
    const QString title = kv::LoadResText(txtApplicationTitle, QStringLiteral("Kavolent DXF Import"));
    kv::setApplicationTitle(title);
    kvcomm::KVSetAppIdentifier(0);
    kv::InstallFontSubstitutes();
    g_byAutomation = automation::isAutomationStart(arguments);
    return g_byAutomation ? serve() : standalone();
}

} // namespace kvdxf::modKVDXFImport
