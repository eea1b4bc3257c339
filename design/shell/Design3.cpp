// Design3.cpp - the automation class of the design application.
#include "design/shell/Design3.h"

#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "design/sheet/frmChild.h"
#include "design/shell/MenuForms.h"
#include "design/shell/modKVDesign.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"
#include "platform/automation/Server.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace kvdesign {

namespace {

const QString kDesign3ProgId = QStringLiteral("KVDesign.design3");

std::shared_ptr<cDesignSheet> heldDesign(SheetContext &sheets, const cDesignSheet *design) {
    for (const std::shared_ptr<cDesignSheet> &open : sheets.DesignSheets)
        if (open.get() == design)
            return open;
    return nullptr;
}

// The sheet window of the main window's active form, drawing or spreadsheet; the form
// stays the active one while another program has the focus, as it does for a client.
cSheetWindow *activeSheetWindow(modKVDesign &p) {
    QMdiSubWindow *sub = p.MDIForm.mdiArea()->currentSubWindow();
    QWidget *form = sub ? sub->widget() : nullptr;
    if (auto *drawing = qobject_cast<frmChild *>(form))
        return drawing->SheetWindow;
    const auto *sheetForm = dynamic_cast<SheetForm *>(form);
    return sheetForm ? sheetForm->SheetWindow() : nullptr;
}

// Start-up may wait on a question to the user (the recovery of autosaved designs, the
// first design's Start Workorder dialog) while a client is already served: what only
// reads is answered, and what would open a design or change the program's state is
// refused at once instead of running under the open question.
void refuseWhileStarting(const DesignAutomation &automation) {
    if (automation.startingUp)
        vb::raise(vb::Err::Automation,
                  QStringLiteral("KVDesign is starting and waits for its user to answer a question; "
                                 "call again once it has started."));
}

} // namespace

bool DesignAutomation::serve(automation::Server &server, bool startedByBus) {
    server.registerClass(kDesign3ProgId, [this] { return std::make_shared<Design3>(*this); });
    if (!server.start(startedByBus)) {
        kv::LogMessage(QStringLiteral("unable to serve %1: %2").arg(kDesign3ProgId, server.errorString()));
        return false;
    }
    return true;
}

void DesignAutomation::endThroughServer(automation::Server &server) {
    MDIForm1 &main = objects.program().MDIForm;
    server.quitWhenIdle([&main] { return !main.isVisible(); });
    // Queued: the window hides once its close has been accepted.
    QObject::connect(&main, &MDIForm1::unloaded, &server, &automation::Server::checkIdle,
                     Qt::QueuedConnection);
}

Design3::Design3(DesignAutomation &automation)
    : Dispatch(QStringLiteral("Design3")), m_automation(automation) {
    kv::LogTrace(QStringLiteral("Design Class Initialized!"));
    ++m_automation.clientCount;
    modKVDesign &p = program();
    method(QStringLiteral("flood"), [this, &p](vb::Integer percent) {
        refuseWhileStarting(m_automation);
        p.MDIForm.ShowProgress(percent);
    });
    getProperty(QStringLiteral("ActiveDesignSheet"), [this, &p] {
        cSheetWindow *window = activeSheetWindow(p);
        if (!window) {
            kv::LogTrace(QStringLiteral("no active design sheet... "));
            return automation::DispatchPtr();
        }
        return m_automation.objects.design(heldDesign(p.sheets, window->DesignSheet()));
    });
    getProperty(QStringLiteral("ActiveSheetWindow"), [this, &p] {
        cSheetWindow *window = activeSheetWindow(p);
        if (!window) {
            kv::LogTrace(QStringLiteral("no active design sheet, hence no active sheet window... "));
            return automation::DispatchPtr();
        }
        std::shared_ptr<cDesignSheet> design = heldDesign(p.sheets, window->DesignSheet());
        return m_automation.objects.window(design ? design->SheetWindows.Find(window->ID()).value_or(nullptr)
                                                  : nullptr);
    });
    getProperty(QStringLiteral("FrameWork"), [this] { return m_automation.objects.framework(); });
    getProperty(QStringLiteral("ProtocolFactory"), [this, &p]() -> automation::DispatchPtr {
        try {
            return m_automation.objects.protocolFactory(p.framework.CurrentSheet());
        } catch (const vb::VbError &e) {
            kv::LogTrace(QStringLiteral("no protocol factory: ") + e.description());
            return nullptr;
        }
    });
    getProperty(QStringLiteral("DesignSheets"), [this] { return m_automation.objects.designSheets(); });
    letProperty(QStringLiteral("Locked"), [this, &p](bool locked) {
        refuseWhileStarting(m_automation);
        p.MDIForm.LockApplication(locked);
    });
    getProperty(QStringLiteral("Locked"), [&p] { return p.MDIForm.GetLocked(); });
    letProperty(QStringLiteral("CallerName"), [&p](const QString &name) {
        kv::LogTrace(QStringLiteral("automation caller says his name is <") + name + QStringLiteral(">"));
        p.strCallerName = name;
    });
    method(QStringLiteral("WaitIcon"), [this, &p](bool wait) {
        refuseWhileStarting(m_automation);
        p.model.states.booWaitIcon = wait;
        if (wait)
            p.model.states.SetState(ST_Working);
        else
            p.model.states.ResetToBaseState();
    });
    method(QStringLiteral("OpenNewDesign"), [this] { return OpenNewDesign(); });
    method(QStringLiteral("OpenDesign"), [this](const QString &fileName) { return OpenDesign(fileName); });
    method(QStringLiteral("ResetState"), [this, &p] {
        refuseWhileStarting(m_automation);
        p.model.states.ResetToBaseState();
    });
}

automation::DispatchPtr Design3::OpenNewDesign() {
    kv::LogTrace(QStringLiteral("in OpenNewDesign"));
    refuseWhileStarting(m_automation);
    return m_automation.objects.design(
        heldDesign(program().sheets, program().OpenDesignSheet(QString(), true)));
}

automation::DispatchPtr Design3::OpenDesign(const QString &fileName) {
    kv::LogTrace(QStringLiteral("in OpenDesign for sheet name <") + fileName + QStringLiteral(">"));
    refuseWhileStarting(m_automation);
    SheetContext &sheets = program().sheets;
    if (cDesignSheet *opened = program().OpenDesignSheet(fileName))
        return m_automation.objects.design(heldDesign(sheets, opened));
    // A converted version-2 design carries the old file's name exactly.
    for (const std::shared_ptr<cDesignSheet> &open : sheets.DesignSheets)
        if (open->strFileName() == fileName)
            return m_automation.objects.design(open);
    return nullptr;
}

void Design3::Class_Terminate() {
    kv::LogTrace(QStringLiteral("Design: Class_Terminate"));
    modKVDesign &p = program();
    // Counted off first: a client may leave before the main window shows, while the
    // start-up still asks its first question.
    const bool lastClient = --m_automation.clientCount <= 0;
    if (!p.MDIForm.isVisible())
        return;
    p.MDIForm.LockApplication(false);
    if (!lastClient || !p.automationStart)
        return;
    // Asked once the release has been answered, so the leaving client never waits on it.
    QTimer::singleShot(0, &p.MDIForm, [&automation = m_automation] { automation.askToEndAfterLastClient(); });
}

void DesignAutomation::askToEndAfterLastClient() {
    modKVDesign &p = objects.program();
    if (clientCount > 0)
        return; // a new client came meanwhile
    const QString caller = p.strCallerName.isEmpty() ? kv::GetResString(2262) : p.strCallerName;
    p.MDIForm.show();
    if (kv::MsgBox(kv::GetResString(2263, {caller}), kv::vbYesNo | kv::vbQuestion) == kv::vbYes) {
        kv::LogMessage(QStringLiteral("Automation client exiting, KVDesign will terminate."));
        p.MDIForm.close();
        return;
    }
    p.MDIForm.ShowStatusMessage(kv::GetResString(2265, {caller}));
    p.model.states.ResetToBaseState();
}

} // namespace kvdesign
