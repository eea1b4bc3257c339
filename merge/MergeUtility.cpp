// MergeUtility.cpp - DoMerge.
#include "merge/MergeUtility.h"

#include "merge/FailureReport.h"
#include "merge/IdentifierUpdate.h"
#include "merge/MergeFile.h"
#include "merge/RunMode.h"
#include "platform/common/Installation.h"
#include "platform/vb/VbError.h"

#include <QDate>
#include <QLocale>

namespace kvmerge {

// Only ProgramEnd is caught here: code called from run can throw it to leave at once, and its exit
// code is returned as if run had returned it.
std::optional<int> MergeUtility::DoMerge(const QString &commandLine, const QString &executablePath) {
    try {
        return run(commandLine, executablePath);
    } catch (const ProgramEnd &end) {
        return end.exitCode;
    }
}

// Returns 1 for each refusal and for a cancelled dialog. The buttons disabled first come back only
// on the paths that return nothing, because on the others the program is about to end.
std::optional<int> MergeUtility::run(const QString &commandLine, const QString &executablePath) {
    RunState &s = m_ctx.state;
    m_ctx.view.setButtonsEnabled(false);

    bool alone = false;
    try {
        alone = m_lock.tryAcquire(mergeProgramName());
    } catch (const vb::VbError &) {
        // A lock that cannot be tried counts as taken, so an error refuses the start. The refusal
        // gives no message, since the silent flag is not set yet.
        alone = false;
    }
    if (!alone)
        return 1;
    // The mode is known before the first message, so that an unattended run logs it.
    const RunRequest request = parseRunRequest(commandLine, executablePath);
    s.booSilentMode = request.silent;
    s.booInstallUpdate = request.installUpdate;
    if (win::isProgramRunning(designProgramName()) || win::isProcessRunning(m_tallyProcess)) {
        m_ctx.message(res(1084) + res(1085));
        return 1;
    }

    QString fileName = request.fileName;
    if (request.askForFile) {
        FileDialogSpec spec;
        spec.title = res(1086);
        spec.filter = QStringLiteral("Kavolent Merge Files (*.kdm)|*.kdm|");
        spec.defaultSuffix = QStringLiteral("kdm");
        const auto chosen = m_ctx.prompts.chooseFile(spec);
        if (!chosen)
            return 1;
        fileName = *chosen;
    }
    // The check gives 0 for an acceptable name, otherwise the number of the text that tells why it
    // is refused.
    if (const int refusal = checkMergeFileName(fileName, kvcomm::KVGetTemplatePath())) {
        m_ctx.message(res(refusal));
        return 1;
    }
    const QString path = usablePath(fileName);
    // A file that cannot be read is refused before any question, by its name; the window
    // stays for the user to read why.
    if (!isReadableFile(path)) {
        const QString refusal = resWith(1102, {fileName});
        m_ctx.status(refusal);
        m_ctx.message(refusal);
        if (m_ctx.unattended())
            return 1;
        m_ctx.view.setButtonsEnabled(true);
        return std::nullopt;
    }

    // From here on an error ends the program, but never unreported.
    try {
        m_ctx.view.setPictureSource(path);
        // The identifier update ends the program in every mode and writes no result lines here;
        // only booMergeCompleted decides between 0 and 1.
        if (request.identifierUpdate) {
            UpdateTemplateTallyInfo(m_ctx, path);
            return s.booMergeCompleted ? 0 : 1;
        }
        m_ctx.status(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        m_ctx.status(resWith(1090, {fileName}));
        m_ctx.view.pumpEvents();
        MergeDeviceDatabase(m_ctx, path);
        m_ctx.view.pumpEvents();
    } catch (const vb::VbError &e) {
        reportMergeFailure(m_ctx, e, s.strErrorContext);
        return 1;
    }

    if (s.booMergeCompleted) {
        m_ctx.status(res(1091));
        m_ctx.status(res(1092));
        m_ctx.status(res(1093));
    } else if (s.booDatabaseUpToDate) {
        m_ctx.status(res(1094));
    } else {
        m_ctx.status(res(1083));
    }
    // An unattended run ends here. A database already up to date counts as success:
    // booMergeCompleted false and booDatabaseUpToDate true give 0.
    if (s.booSilentMode || s.booInstallUpdate)
        return s.booMergeCompleted || s.booDatabaseUpToDate ? 0 : 1;
    m_ctx.view.setButtonsEnabled(true);
    return std::nullopt;
}

} // namespace kvmerge
