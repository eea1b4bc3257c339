// CAutoSave.cpp - the autosave callback of the design application.
#include "design/shell/CAutoSave.h"

#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Log.h"
#include "foundation/modResource.h"
#include "platform/framework/FrameworkDesignSheet.h"

namespace kvdesign {

namespace {

// The tool states in which an autosave may begin; CanStartAutoSave refuses it in any other.
bool isToolBaseState(vb::Integer state) {
    return state == ST_Connect || state == ST_Text || state == ST_Select || state == ST_Draw;
}

} // namespace

// A True answer leaves the program in ST_AutoSave and the sheet remembered until EndAutoSave
// resets both, so the two calls must come in pairs.
bool CAutoSave::CanStartAutoSave(kvf::FrameworkDesignSheet &sheet) {
    if (m_sheets.shell().GetLocked()) {
        kv::LogTrace(QStringLiteral("locked: rejecting autosave query"));
        return false;
    }
    States &states = m_sheets.states();
    if (!isToolBaseState(states.st_state)) {
        kv::LogTrace(QStringLiteral("rejecting autosave query"));
        return false;
    }
    states.SetState(ST_AutoSave);
    m_saving = &sheet;
    for (const std::shared_ptr<cDesignSheet> &design : m_sheets.DesignSheets) {
        if (design->KVDesignSheet() != &sheet)
            continue;
        // Read before the windows are touched, because marking them and NotifySize may themselves
        // dirty the sheet.
        const bool changed = sheet.DirtySinceCheckpoint();
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows) {
            window->booFirstSaveComplete = true;
            window->NotifySize();
        }
        // Clears only changes made by the loop above. A sheet that was already dirty must stay so,
        // or the user's changes would count as saved.
        if (!changed)
            sheet.Checkpoint();
        break;
    }
    return true;
}

// Answers True after a failure too; the failure shows only in the log and in the emptied status
// line.
bool CAutoSave::EndAutoSave() {
    const bool failed = m_saving && !m_saving->lastAutoSaveError().isEmpty();
    if (failed) {
        QString name;
        for (const std::shared_ptr<cDesignSheet> &design : m_sheets.DesignSheets)
            if (design->KVDesignSheet() == m_saving)
                name = design->strFileName();
        kv::LogMessage(QStringLiteral("autosave of design sheet %1 failed -- error %2")
                           .arg(name, m_saving->lastAutoSaveError()));
    }
    // Forgotten only now, since the log entry above still needs the sheet's name and error.
    m_saving = nullptr;
    m_sheets.states().ResetToBaseState();
    // A failure is never reported as success; nor does the line keep saying that the
    // autosave is in progress.
    m_sheets.shell().ShowStatusMessage(failed ? QString() : kv::GetResString(2430));
    return true;
}

} // namespace kvdesign
