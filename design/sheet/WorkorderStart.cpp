// WorkorderStart.cpp - the Start Workorder dialog's logic.
#include "design/sheet/WorkorderStart.h"

#include "design/model/ShellServices.h"
#include "design/sheet/cDesignSheet.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "platform/framework/KFWLog.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>

namespace kvdesign {

namespace {

// Turns a missing log into a VB error while the constructor's initializers run, so no
// WorkorderStart ever exists without a log to refer to.
kvf::KFWLog &logOf(cDesignSheet &design) {
    if (!design.KFWLog)
        vb::raise(vb::Err::ObjectNotSet, QStringLiteral("The design has no work-order log."));
    return *design.KFWLog;
}

} // namespace

// The log is bound here once as a reference, so the design has to keep this same log for as long
// as the object lives.
WorkorderStart::WorkorderStart(cDesignSheet &design, ShellServices &shell)
    : m_design(design), m_log(logOf(design)), m_shell(shell) {
    int cursor = 0;
    const int count = m_log.WorkorderCount();
    for (int i = 0; i < count; ++i)
        m_names.append(m_log.WorkorderName(cursor).trimmed());
}

QString WorkorderStart::frameCaption() const {
    return kv::GetResString(3440, {QFileInfo(m_design.strFileName()).fileName()});
}

bool WorkorderStart::dontShowEnabled() {
    return kv::settings().startupWorkorders;
}

// Works one way: a ticked box switches the setting off, an unticked one leaves it as it was.
void WorkorderStart::takeDontShow(bool dontShowAgain) {
    if (dontShowAgain)
        kv::settings().startupWorkorders = false; // saved with the preferences
}

bool WorkorderStart::BeginOrder(const QString &order, const QString &engineer, const QString &comments,
                                bool clearFirst, bool dontShowAgain) {
    // Taken before the name is tried, so the choice stands even when the log refuses the order.
    takeDontShow(dontShowAgain);
    if (clearFirst)
        m_log.ClearWorkorder();
    const QString wanted = order.trimmed();
    // Ignores case and outer blanks: " job 7 " matches a listed "Job 7". The list is the one read
    // at construction.
    const bool known = std::any_of(m_names.cbegin(), m_names.cend(), [&](const QString &name) {
        return name.compare(wanted, Qt::CaseInsensitive) == 0;
    });
    if (known) {
        // Outside the try: for a listed name even error 380 goes to the caller.
        m_log.StartWorkorder(order, engineer, comments);
    } else {
        try {
            m_log.StartWorkorder(order, engineer, comments);
        } catch (const vb::VbError &e) {
            // Only a refused name becomes False, with m_result untouched; other errors pass on.
            if (e.number() != vb::Err::InvalidPropertyValue)
                throw;
            m_shell.ShowStatusMessage(kv::GetResString(3439, {order}));
            return false;
        }
    }
    m_shell.ShowStatusMessage(kv::GetResString(3438, {order}));
    m_result = true;
    return true;
}

void WorkorderStart::NoOrder(bool dontShowAgain) {
    takeDontShow(dontShowAgain);
    m_log.StartWorkorder(QString(), QString(), QString());
    m_shell.ShowStatusMessage(kv::GetResString(3014));
    m_result = false;
}

void WorkorderStart::Help(bool dontShowAgain) {
    takeDontShow(dontShowAgain);
}

// Leaves the "don't show" setting alone. The result can be True for a workorder that was running
// before the dialog opened.
void WorkorderStart::Escape() {
    m_result = m_design.booWorkorderRunning();
}

} // namespace kvdesign
