// modTraceRig.cpp - the trace stack operations, the out-of-sync repair, the severe-error
// report and the report of errors inside the error reporting itself.
#include "foundation/modTraceRig.h"

#include "foundation/AnswerProvider.h"
#include "foundation/GPFunctions.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/ScreenPointer.h"
#include "foundation/SevereErrorReport.h"
#include "foundation/TraceRigShell.h"
#include "foundation/frmTraceRig.h"
#include "foundation/modResource.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <new>

namespace kv {

namespace {

constexpr int kInitialSlots = 8;
// Room reserved at first use, so that the usual depths of window procedures never
// reallocate (the usable slots still grow by eight, as the stack reports them).
constexpr int kReservedSlots = 256;

SevereErrorReport *g_showing = nullptr; // the report of the dialog on screen
TraceRigShell *g_shell = nullptr;

// One line straight into the log at message level, without prefix or repeat check.
void logDirect(const QString &text) {
    LogUnprefixed(3, text);
}

void beep() {
    if (CanShowWindows())
        QApplication::beep();
}

TraceSite siteOf(const QString &module, const QString &markedName) {
    return {module, markedName};
}

// Runs one step of the reporting; an error in it is reported and the next step follows.
template <class Step>
void reportingStep(const QString &procName, int appErrNumber, const QString &appText, const TraceSite &site,
                   Step &&step) noexcept {
    try {
        step();
    } catch (const vb::VbError &e) {
        ReportInternalError(e.number(), e.description(), procName, appErrNumber, appText,
                            site.module.toString(), site.markedName.toString());
    } catch (const std::bad_alloc &) {
        ReportInternalError(vb::Err::OutOfMemory, vb::errorText(vb::Err::OutOfMemory), procName, appErrNumber,
                            appText, site.module.toString(), site.markedName.toString());
    } catch (const std::exception &e) {
        ReportInternalError(vb::Err::InvalidCall, QString::fromLocal8Bit(e.what()), procName, appErrNumber,
                            appText, site.module.toString(), site.markedName.toString());
    } catch (...) {
        ReportInternalError(vb::Err::InvalidCall, vb::errorText(vb::Err::InvalidCall), procName, appErrNumber,
                            appText, site.module.toString(), site.markedName.toString());
    }
}

void overflow(const TraceSite &site) {
    ReportInternalError(vb::Err::Overflow, vb::errorText(vb::Err::Overflow), QStringLiteral("ProcStack"), -1,
                        QString(), site.module.toString(), site.markedName.toString());
}

void outOfSync(ProcStackState &stack, const TraceSite &current) {
    const QString entry = FormatStackEntry(current.module, current.markedName);
    stack.lastMessage =
        QStringLiteral("The procedure stack is out of sync.  Check the following procedures "
                       "for improperly paired PUSH_PROC and POP_PROC commands.\n\nLast Push:\n") +
        stack.entry(stack.depth()) + QStringLiteral("\n\nThis Pop:\n") + entry +
        QStringLiteral("\n\nA re-sync will be attempted.");
    MsgBox(GetResString(4029), vbExclamation, applicationTitle());
    LogMessage(stack.lastMessage);
    // Another procedure may have run while the box was open: search the stack as it is now.
    if (const int k = stack.find(current))
        stack.setDepth(k - 1);
}

void pop(const TraceSite &site) {
    ProcStackState &stack = procStackState();
    if (stack.depth() < 1) {
        stack.setDepth(0);
        return;
    }
    if (stack.topIs(site)) {
        stack.setDepth(stack.depth() - 1);
        return;
    }
    outOfSync(stack, site);
}

void unwind(const TraceSite &site) {
    ProcStackState &stack = procStackState();
    if (const int k = stack.find(site))
        stack.setDepth(k);
}

void showDialog(SevereErrorReport &report) {
    if (AnswerProvider *provider = answerProvider()) {
        Question question;
        question.kind = Question::Kind::SevereError;
        question.prompt = SevereErrorReport::title() + u'\n' + report.message();
        question.title = applicationTitle();
        question.buttons = {QStringLiteral("&OK"), QStringLiteral("Help")};
        provider->answer(question);
        return;
    }
    if (!CanShowWindows())
        return; // the log holds the report
    frmTraceRig dialog(report, DialogOwner());
    dialog.exec();
}

void restoreScreen() {
    if (!g_shell)
        return;
    // Each step on its own: one failing must not keep the others from running.
    auto ignoreErrors = [](auto &&step) {
        try {
            step();
        } catch (...) {
        }
    };
    ignoreErrors([] { g_shell->ShowActiveForm(); });
    ignoreErrors([] { g_shell->ShowProgress(0); });
    ignoreErrors([] { g_shell->ReleaseWindowUpdateLock(); });
    ignoreErrors([] { g_shell->ResetToBaseState(); });
}

void showError(int errNumber, const QString &message, const TraceSite &site) {
    const QString module = site.module.toString();
    const QString marked = site.markedName.toString();
    if (g_showing) {
        // An event that ran while the dialog is open: a row of its own, no second dialog.
        reportingStep(QStringLiteral("ShowError"), errNumber, message, site,
                      [&] { g_showing->addCascade(errNumber, module, marked); });
        return;
    }
    ProcStackState &stack = procStackState();
    SevereErrorReport report(errNumber, message, stack.entries(), stack.notes(), module, marked);
    g_showing = &report;
    beep();
    reportingStep(QStringLiteral("ShowError"), errNumber, message, site, [&] {
        for (const QString &line : report.logLines())
            logDirect(line);
    });
    reportingStep(QStringLiteral("ShowError"), errNumber, message, site, [&] {
        SetDefaultPointer();
        showDialog(report);
    });
    g_showing = nullptr;
    restoreScreen();
}

} // namespace

// --- the stack ---

ProcStackState::Slot &ProcStackState::nextSlot() {
    if (!m_initialized) {
        m_slots.reserve(kReservedSlots + 1);
        m_slots.resize(kInitialSlots + 1);
        m_depth = 0;
        m_initialized = true;
    }
    ++m_depth;
    if (m_depth > usableSlots())
        m_slots.resize(m_slots.size() + kGrowBy);
    Slot &slot = m_slots[m_depth];
    if (!slot.note.isNull())
        slot.note = QString();
    return slot;
}

bool ProcStackState::push(const TraceSite &site) {
    if (m_depth >= kMaxDepth)
        return false;
    Slot &slot = nextSlot();
    slot.module = site.module;
    slot.markedName = site.markedName;
    return true;
}

bool ProcStackState::pushCopy(const QString &module, const QString &markedName) {
    if (m_depth >= kMaxDepth)
        return false;
    Slot &slot = nextSlot();
    slot.ownModule = module;
    slot.ownMarkedName = markedName;
    slot.module = slot.ownModule;
    slot.markedName = slot.ownMarkedName;
    return true;
}

int ProcStackState::find(const TraceSite &site) const {
    for (int k = m_depth; k >= 1; --k)
        if (sameEntry(m_slots[k], site))
            return k;
    return 0;
}

QString ProcStackState::entry(int index) const {
    return FormatStackEntry(m_slots[index].module, m_slots[index].markedName);
}

void ProcStackState::setTopNote(const QString &note) {
    if (m_depth >= 1)
        m_slots[m_depth].note = u'.' + note;
}

QStringList ProcStackState::entries() const {
    QStringList list;
    for (int i = 1; i <= m_depth; ++i)
        list.append(entry(i));
    return list;
}

QStringList ProcStackState::notes() const {
    QStringList list;
    for (int i = 1; i <= m_depth; ++i)
        list.append(m_slots[i].note);
    return list;
}

ProcStackState &procStackState() {
    static ProcStackState state;
    return state;
}

TraceRigShell *traceRigShell() {
    return g_shell;
}
void setTraceRigShell(TraceRigShell *shell) {
    g_shell = shell;
}

// --- the operations of the window procedures ---

void TracePush(const TraceSite &site) noexcept {
    reportingStep(QStringLiteral("ProcStack"), -1, QString(), site, [&] {
        if (!procStackState().push(site))
            overflow(site);
    });
}

void TracePop(const TraceSite &site) noexcept {
    reportingStep(QStringLiteral("ProcStack"), -1, QString(), site, [&] { pop(site); });
}

void TraceUnwind(const TraceSite &site) noexcept {
    unwind(site);
}

void TraceUnwindPop(const TraceSite &site) noexcept {
    unwind(site);
    TracePop(site);
}

void TraceError(const TraceSite &site, int errNumber, const QString &errText) noexcept {
    reportingStep(QStringLiteral("ShowError"), errNumber, errText, site,
                  [&] { showError(errNumber, TraceErrorMessage(errNumber, errText), site); });
    unwind(site);
}

void TraceRig(short Op, int ErrNumber, QString &ErrText, QString &ModuleFile, QString &MarkedName) {
    const TraceSite site = siteOf(ModuleFile, MarkedName);
    switch (Op) {
    case 1:
    case ERROR_PROC:
        TraceError(site, ErrNumber, ErrText);
        break;
    case 2:
        TraceErrorMessage(ErrNumber, ErrText); // built and not shown
        unwind(site);
        break;
    case PUSH_PROC:
        reportingStep(QStringLiteral("ProcStack"), -1, QString(), site, [&] {
            if (!procStackState().pushCopy(ModuleFile, MarkedName))
                overflow(site);
        });
        break;
    case POP_PROC:
        TracePop(site);
        break;
    case UNWIND_PROC:
        unwind(site);
        break;
    case UNWIND_POP_PROC:
        TraceUnwindPop(site);
        break;
    case LIST_STACK: {
        ProcStackState &stack = procStackState();
        const int trap = stack.find(site);
        const QStringList entries = stack.entries();
        stack.lastList = entries.join(u',');
        ErrText = stack.lastList;
        ModuleFile = entries.isEmpty() ? QString() : entries.back();
        MarkedName = trap ? entries[trap - 1] : QString();
        break;
    }
    case LIST_TRAP_NOTES: {
        ProcStackState &stack = procStackState();
        stack.lastList = stack.notes().join(u',');
        ErrText = stack.lastList;
        break;
    }
    default:
        break;
    }
}

void ProcStack(short Op, const QString &ModuleFile, QString &MarkedName, QStringList &List) {
    ProcStackState &stack = procStackState();
    switch (Op) {
    case PUSH_PROC:
    case POP_PROC:
    case UNWIND_PROC: {
        QString errText, module = ModuleFile;
        TraceRig(Op, 0, errText, module, MarkedName);
        break;
    }
    case LIST_STACK:
    case LIST_TRAP_NOTES:
        List = Op == LIST_STACK ? stack.entries() : stack.notes();
        stack.lastList = List.join(u',');
        MarkedName = stack.lastList;
        break;
    case SET_TRAP_NOTE:
        stack.setTopNote(MarkedName);
        break;
    default:
        break;
    }
}

void ShowError(int ErrNumber, const QString &ErrText, const QString &ModuleFile, const QString &MarkedName) {
    const TraceSite site = siteOf(ModuleFile, MarkedName);
    reportingStep(QStringLiteral("ShowError"), ErrNumber, ErrText, site,
                  [&] { showError(ErrNumber, ErrText, site); });
}

const SevereErrorReport *SevereErrorShowing() {
    return g_showing;
}

void ReportInternalError(int ErrNumber, const QString &Explanation, const QString &ProcName, int AppErrNumber,
                         const QString &AppExplanation, const QString &ModuleFile,
                         const QString &MarkedName) {
    const QString rule(50, u'-');
    const bool noApp = AppErrNumber < 0;
    const QString block = QStringLiteral("KV997: ") + applicationTitle() + u'\n' + rule + u'\n' +
                          QStringLiteral("Error: ") + QString::number(ErrNumber) + QStringLiteral("\n\n") +
                          QStringLiteral("Explanation: ") + Explanation + QStringLiteral("\n\n") +
                          QStringLiteral("Procedure: ") + ProcName + QStringLiteral("\n\n\n\n") +
                          QStringLiteral("Application\n") + rule + u'\n' + QStringLiteral("Error: ") +
                          (noApp ? QStringLiteral("N/A") : QString::number(AppErrNumber)) +
                          QStringLiteral("\n\n") + QStringLiteral("Explanation: ") +
                          (noApp ? QStringLiteral("N/A") : AppExplanation) + QStringLiteral("\n\n") +
                          QStringLiteral("Procedure: ") + FormatStackEntry(ModuleFile, MarkedName) + u'\n';
    try {
        LogMessage(block);
        beep();
        MsgBox(GetResString(4031), vbExclamation, applicationTitle());
    } catch (...) {
        // The last resort of the error reporting: nothing is left to report to.
    }
}

// --- texts ---

QString FormatStackEntry(QStringView ModuleFile, QStringView MarkedName) {
    QString entry;
    entry.reserve(ModuleFile.size() + MarkedName.size() + 2);
    const bool signed_ = !MarkedName.isEmpty() && (MarkedName.front() == u'+' || MarkedName.front() == u'-');
    if (signed_)
        entry += MarkedName.front();
    entry += ModuleFile;
    entry += u'(';
    entry += signed_ ? MarkedName.mid(1) : MarkedName;
    entry += u')';
    return entry;
}

void FindStackFrames(const QString &ModuleFile, const QString &MarkedName, const QStringList &Entries,
                     short &Origin, short &Trap) {
    Origin = short(Entries.size());
    Trap = short(Entries.lastIndexOf(FormatStackEntry(ModuleFile, MarkedName)) + 1);
}

void SetTrapNote(const QString &Note) {
    if (Note.isEmpty())
        return;
    QString note = Note;
    QStringList unused;
    ProcStack(SET_TRAP_NOTE, QString(), note, unused);
}

QString FormatErrorContext(int ErrNumber, const QString &ErrMsg, const QString &ModuleFile,
                           const QString &MarkedName) {
    const ProcStackState &stack = procStackState();
    const QStringList entries = stack.entries();
    const QStringList notes = stack.notes();
    short origin = 0, trap = 0;
    FindStackFrames(ModuleFile, MarkedName, entries, origin, trap);
    auto frame = [&](int i) { return i >= 1 ? entries[i - 1] + notes[i - 1] : QString(); };
    return QStringLiteral("Err=%1, ErrMsg=%2, Origin=%3, Trap=%4")
        .arg(QString::number(ErrNumber), ErrMsg, frame(origin), frame(trap));
}

void ParseStackEntry(const QString &Entry, QString &ModuleFile, QString &MarkedName, QString &Note) {
    ModuleFile.clear();
    MarkedName.clear();
    Note.clear();
    const qsizetype open = Entry.indexOf(u'(');
    if (open < 0)
        return;
    const bool signed_ = Entry.startsWith(u'+') || Entry.startsWith(u'-');
    const QString sign = signed_ ? Entry.left(1) : QString();
    ModuleFile = Entry.mid(signed_ ? 1 : 0, open - (signed_ ? 1 : 0));
    const qsizetype close = Entry.indexOf(u')', open + 1);
    if (close < 0) {
        MarkedName = sign + Entry.mid(open + 1);
        return;
    }
    MarkedName = sign + Entry.mid(open + 1, close - open - 1);
    Note = Entry.mid(close + 1);
    if (Note.startsWith(u'.'))
        Note.remove(0, 1);
}

QString TraceErrorMessage(int ErrNumber, const QString &ErrText) {
    if (!ErrText.isEmpty())
        return ErrText;
    if (ErrNumber <= 0 || ErrNumber > 32767)
        return QStringLiteral("<none>");
    QString text = vb::errorText(ErrNumber);
    if (!text.endsWith(u'.'))
        text += u'.';
    return text;
}

} // namespace kv
