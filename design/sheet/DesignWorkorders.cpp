// DesignWorkorders.cpp - a design's work orders: started with or without the Start
// Workorder dialog, and the name of the one that collects changes.
#include "design/sheet/cDesignSheet.h"

#include "design/model/ShellServices.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/frmStartWorkOrder.h"
#include "foundation/Settings.h"
#include "platform/framework/KFWLog.h"

#include <QWidget>

namespace kvdesign {

// Chooses by intPrompt how a work order begins, then returns the name KFWLog reports afterwards,
// which need not be strWOName. The three texts reach the log only for -1; the dialog path does not
// use them.
QString cDesignSheet::InitWorkorder(vb::Integer /*FormIndex*/, vb::Integer intPrompt,
                                    const QString &strWOName, const QString &strEngineerName,
                                    const QString &strComment) {
    switch (intPrompt) {
    case -1:
        if (KFWLog)
            KFWLog->StartWorkorder(strWOName, strEngineerName, strComment);
        break;
    case 1:
        PromptForWorkorder();
        break;
    // 0 leaves the choice to the startupWorkorders setting; when that is off, nothing starts and
    // the current name is returned.
    case 0:
        if (kv::settings().startupWorkorders)
            PromptForWorkorder();
        break;
    default:
        break;
    }
    return Workorder();
}

QString cDesignSheet::Workorder() const {
    return KFWLog ? KFWLog->ActiveWorkorder() : QString();
}

void cDesignSheet::PromptForWorkorder() {
    ShellServices &shell = m_context.shell();
    if (QWidget *main = shell.mainWindow())
        main->show();
    frmStartWorkOrder::GetWorkorderNumber(*this);
    // Asks the log again, since the dialog call hands back no name here.
    shell.ShowWorkorderStatus(Workorder());
}

} // namespace kvdesign
