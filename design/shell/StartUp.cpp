// StartUp.cpp - stage 1 of the program: who may run, the working environment, the
// settings, the autosave files of an earlier run; then the main window.
#include "design/model/ModelContext.h"
#include "design/shell/frmSplash.h"
#include "design/shell/modKVDesign.h"

#include "platform/automation/Server.h"

#include "design/dialogs/FrameworkWindows.h"
#include "design/output/PrintContext.h"
#include "foundation/AnswerProvider.h"
#include "foundation/AskQuestion.h"
#include "foundation/ClipboardFormats.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/ProgramStart.h"
#include "foundation/Settings.h"
#include "foundation/SettingsStore.h"
#include "foundation/TempNames.h"
#include "foundation/frmAsk.h"
#include "foundation/modResource.h"
#include "platform/automation/ActivationFile.h"
#include "platform/common/kvcomm.h"
#include "platform/rules/RuleEngine.h"
#include "platform/vb/VbError.h"
#include "platform/win/Instances.h"
#include "platform/win/Leftovers.h"
#include "platform/win/Profile.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <thread>
#include <unistd.h>

namespace kvdesign {

void SetApplicationTitle() {
    const QString title = kv::designApplicationTitle();
    kv::setApplicationTitle(title);
    kvcomm::KVSetApplicationName(title);
    kvcomm::KVSetAppIdentifier(0);
}

bool CheckConflicts(win::ProgramLock &lock, bool automation) {
    const QString title = kv::applicationTitle();
    bool mine = false;
    try {
        mine = lock.tryAcquire(QStringLiteral("kvdesign"));
    } catch (const vb::VbError &) {
        mine = false; // a run folder that cannot be used: no way to know, so do not run twice
    }
    if (!mine) {
        if (!automation)
            kv::MsgBox(kv::GetResString(2997));
        kv::LogMessage(QStringLiteral("KV100: %1 is already running.").arg(title));
        return false;
    }
    if (win::isProgramRunning(QStringLiteral("kvstatic"))) {
        if (!automation)
            kv::MsgBox(kv::GetResString(2998, {title}));
        kv::LogMessage(
            QStringLiteral("KV100: the Static Field Editor is running. %1 cannot run at the same time.")
                .arg(title));
        lock.release();
        return false;
    }
    if (win::isProcessRunning(QStringLiteral("SMITHY"))) {
        if (!automation)
            kv::MsgBox(kv::GetResString(2999));
        kv::LogMessage(
            QStringLiteral("KV100: Kavolent Smithy is running. %1 cannot run at the same time. ").arg(title));
        lock.release();
        return false;
    }
    kv::LogTrace(QStringLiteral("ok to proceed!"));
    return true;
}

static void ReportBadInstallation(bool automation) {
    kv::LogMessage(QStringLiteral("application has not been installed correctly."));
    if (!automation)
        kv::MsgBox(kv::GetResString(3002), kv::vbOKOnly);
}

bool CheckVersion(const ProgramVersion &ours, bool automation) {
    const QString current = QStringLiteral("%1.%2.%3").arg(ours.major).arg(ours.minor).arg(ours.revision);
    QString installed;
    if (const int rc = kvcomm::KVGetLastCodeRev(installed); rc != 0)
        kv::LogMessage(QStringLiteral("KVGetLastCodeRev returned non-zero result: %1").arg(rc));
    kv::LogMessage(QStringLiteral("Loading %1 version %2; the system registry expects version %3")
                       .arg(kv::applicationTitle(), current, installed));
    switch (CompareVersion(installed, ours)) {
    case VersionVerdict::Runs:
        return true;
    case VersionVerdict::PrivateBuild:
        kv::LogMessage(QStringLiteral("private build... hi!"));
        return true;
    case VersionVerdict::BadInstallation:
        ReportBadInstallation(automation);
        return true;
    case VersionVerdict::Refused:
        break;
    }
    if (!automation)
        kv::MsgBox(kv::GetResString(3001), kv::vbCritical);
    kv::LogMessage(
        QStringLiteral("Not running the most recently installed version. current = %1, installed = %2")
            .arg(current, installed));
    kv::LogMessage(QStringLiteral("app.path = %1, app.exename = %2")
                       .arg(QCoreApplication::applicationDirPath(),
                            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()));
    return false;
}

bool WriteBlanks(const QString &path, qint64 bytes, bool *diskFull) {
    *diskFull = false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray line(qsizetype(bytes / 100), ' ');
    bool ok = true;
    for (int i = 0; i < 100 && ok; ++i) {
        qsizetype done = 0;
        while (done < line.size()) {
            const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                *diskFull = errno == ENOSPC || errno == EDQUOT;
                ok = false;
                break;
            }
            done += n;
        }
    }
    if (::close(fd) != 0 && ok) {
        *diskFull = errno == ENOSPC || errno == EDQUOT;
        ok = false;
    }
    return ok;
}

bool HasTempSpace(qint64 bytes) {
    QString path;
    try {
        path = kv::NewTempFileName();
    } catch (const vb::VbError &) {
        return true; // only a full disk counts as too little space
    }
    bool diskFull = false;
    WriteBlanks(path, bytes, &diskFull);
    QFile::remove(path);
    return !diskFull;
}

void LoadCustomEntries() {
    using namespace kv::ini;
    kv::ProgramSettings &s = kv::settings();
    for (int n = 1; n <= kv::kUserFieldCount; ++n)
        s.strUserFieldTitle[size_t(n - 1)] =
            readText(kMisc, numbered("User Field %1 Title", n), kv::GetResString(2067 + n));
    for (int n = 1; n <= kv::kLaunchEntryCount; ++n) {
        const size_t i = size_t(n - 1);
        s.strDeviceLaunchCaption[i] =
            readText(kMisc, numbered("Device Launch Caption %1", n), kv::GetResString(4064));
        s.strDeviceLaunchProgram[i] = readText(kMisc, numbered("Device Launch Program %1", n), QString());
        s.intDeviceLaunchParameter[i] = int(vb::CInt(
            vb::Val(readText(kMisc, numbered("Device Launch Parameter %1", n), QStringLiteral("-1")))));
        s.strToolLaunchCaption[i] =
            readText(kMisc, numbered("Tool Launch Caption %1", n), kv::GetResString(4065));
        s.strToolLaunchProgram[i] = readText(kMisc, numbered("Tool Launch Program %1", n), QString());
        s.strCustomHelpProgram[i] = readText(kMisc, numbered("Custom Help Program %1", n), QString());
        s.strCustomHelpCaption[i] =
            readText(kMisc, numbered("Custom Help Caption %1", n), kv::GetResString(4066));
    }
}

QStringList FindRecoverableFiles(const std::function<QString()> &first,
                                 const std::function<QString()> &next) {
    QStringList files;
    int failures = 0;
    bool started = false;
    while (failures < 3) {
        QString name;
        try {
            name = started ? next() : first();
        } catch (const vb::VbError &e) {
            kv::LogMessage(
                QStringLiteral("Call to KVFramework.RecoverFirst/Next failed with error code %1: %2")
                    .arg(e.number())
                    .arg(e.description()));
            started = true;
            ++failures;
            continue;
        }
        started = true;
        failures = 0;
        if (name.isEmpty())
            break;
        kv::LogTrace(QStringLiteral("found a file to recover: ") + name);
        files.append(name);
    }
    return files;
}

QStringList AskRecovery(const QStringList &files) {
    if (files.isEmpty())
        return {};
    const int answer =
        kv::CustomQuery(kv::GetResString(2989, {files.size()}), 3, {}, false, kv::GetResString(3709),
                        kv::GetResString(3710), kv::GetResString(3711));
    if (answer == 1)
        return files;
    if (answer == 2) {
        for (const QString &name : files) {
            kv::LogTrace(QStringLiteral("deleting former autosave file ") + name);
            QFile file(name);
            if (!file.remove())
                kv::LogMessage(QStringLiteral("unable to delete former autosave file %1 -- error code %2: %3")
                                   .arg(name)
                                   .arg(int(file.error()))
                                   .arg(file.errorString()));
        }
        return {};
    }
    kv::LogTrace(QStringLiteral("skipping former autosave files..."));
    return {};
}

int Main(int argc, char **argv) {
    QApplication app(argc, argv);
    kv::StartProgram(kv::ProgramId::Design);
    kv::setProgramVersion(kvcomm::kVersionMajor, kvcomm::kVersionMinor, kvcomm::kVersionRevision);
    SetApplicationTitle();
    kv::LogMessage(QStringLiteral("application starting at ") + QDateTime::currentDateTime().toString());

    std::optional<kv::LoggedAnswers> testAnswers;
    if (qEnvironmentVariableIsSet(kTestAnswersVariable))
        testAnswers.emplace();

    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool automation = automation::isAutomationStart(arguments);
    arguments.removeAll(QStringLiteral("--automation"));
    const QString commandLine = arguments.join(u' '); // the design to open, spaces and all

    win::ProgramLock lock;
    if (!CheckConflicts(lock, automation)) {
        kv::LogMessage(QStringLiteral("Shutting down because of application conflicts."));
        return 1;
    }
    if (!CheckVersion({kvcomm::kVersionMajor, kvcomm::kVersionMinor, kvcomm::kVersionRevision}, automation)) {
        kv::LogMessage(QStringLiteral("Shutting down because of version problems."));
        return 1;
    }
    // Our own temporary files that no running program holds; autosave files stay for
    // the recovery below. They go on a thread of their own while the start goes on, once
    // the room for temporary files is known: the working copies a killed run left take
    // milliseconds each to remove, and a temporary file this program makes meanwhile is
    // held before a sweep could take it.
    std::thread sweep;
    const auto swept = qScopeGuard([&sweep] {
        if (sweep.joinable())
            sweep.join();
    });
    const auto tempSpace = [&sweep] {
        if (HasTempSpace(1000000)) {
            sweep = std::thread([] { win::sweepTempFiles(); });
            return true;
        }
        win::sweepTempFiles(); // the room the leftovers took may be what is missing
        return HasTempSpace(1000000);
    };
    if (!tempSpace()) {
        if (!automation)
            kv::MsgBox(kv::GetResString(2987), kv::vbExclamation);
        kv::LogMessage(QStringLiteral("Shutting down -- insufficient temporary disk space."));
        return 1;
    }

    // SQLite's check of the design named on the command line runs beside the rest of the
    // start-up, where it would run beside its open and hold that open up.
    if (!automation && !commandLine.isEmpty())
        kvf::prepareSheetOpen(commandLine);
    const auto unprepared = qScopeGuard([] { kvf::forgetPreparedOpen(); });

    kv::LoadAllSettings();
    LoadCustomEntries();
    StartupSplash startupSplash; // outlives the program object, which points at it
    modKVDesign program;
    program.automationStart = automation;
    if (!automation) {
        program.splash = &startupSplash;
        startupSplash.ShowStartupSplash();
    }
    program.commandLine = commandLine;
    program.InitMediaPalette();
    const QString ident =
        kv::GetResString(5) + QStringLiteral(" ") + kv::GetResString(4, {kv::settings().strLastRevision});
    kv::LogTrace(ident + QStringLiteral(" -- running on ") + QSysInfo::prettyProductName());
    if (startupSplash.isShown())
        startupSplash.Ident(ident);
    kv::RegisterClipboardFormats();
    kvrule::installConnectionRules();
    // The bill of materials and the work orders of a print run join the run's pages.
    registerFrameworkWindows(&program.MDIForm, &program.framework).setPrintRunSurface([&program] {
        PrintContext &printing = program.printing.context;
        return printing.holdPreview ? &printing.vsPrinter1() : nullptr;
    });

    // Other programs reach this one through Design3, whether the bus started it or the
    // user did, from before the first question of the start-up on: a client is answered
    // while the user has not yet answered it. A program the bus started ends through its
    // server once its main window has closed; one the user started ends with its last
    // window.
    automation::Server server;
    program.designAutomation.startingUp = true;
    const bool served = program.designAutomation.serve(server, automation);
    if (!automation) {
        program.varRecoverFiles =
            AskRecovery(FindRecoverableFiles([&] { return program.framework.RecoverFirst(); },
                                             [&] { return program.framework.RecoverNext(); }));
    }
    program.MDIForm.MDIForm_Load();
    kvf::forgetPreparedOpen(); // the start-up opened the design, or did not
    program.designAutomation.startingUp = false;
    const bool endsThroughServer = served && automation;
    if (endsThroughServer)
        program.designAutomation.endThroughServer(server);
    QApplication::setQuitOnLastWindowClosed(!endsThroughServer);
    const int rc = QApplication::exec();
    unregisterFrameworkWindows();
    return rc;
}

} // namespace kvdesign
