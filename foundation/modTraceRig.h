// modTraceRig.h - the procedure trace stack of the design application's window
// procedures, the severe-error report and the repair of unpaired entries and exits.
// Window procedures use TraceGuard (TraceGuard.h); the rest is the module's own interface.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace kv {

class SevereErrorReport;

enum TraceOp : short {
    ERROR_PROC = 3,
    PUSH_PROC = 4,
    POP_PROC = 5,
    UNWIND_PROC = 6,
    UNWIND_POP_PROC = 7,
    LIST_STACK = 8,
    SET_TRAP_NOTE = 9, // ProcStack only
    LIST_TRAP_NOTES = 10,
};

// Where a window procedure stands: its window's upper-case source module name and its
// own name behind a "+" (own error handler) or "-" (none). The views must point at
// strings that outlive the procedure's entry, such as u"..." literals.
struct TraceSite {
    QStringView module;
    QStringView markedName;

    bool hasHandler() const { return !markedName.isEmpty() && markedName.front() == u'+'; }
};

// The stack itself: entries kept as views of the callers' names, so that a push or pop
// costs no allocation once the slots exist. Slots are counted from 1.
class ProcStackState {
public:
    static constexpr int kGrowBy = 8;
    static constexpr int kMaxDepth = 32767; // the depth is a 16-bit number

    int depth() const { return m_depth; }
    int usableSlots() const { return m_initialized ? int(m_slots.size()) - 1 : 0; }
    bool initialized() const { return m_initialized; }

    // False when the stack is full (the caller reports the overflow).
    bool push(const TraceSite &site);
    // The same for names that are not static: the slot keeps its own copies.
    bool pushCopy(const QString &module, const QString &markedName);
    void setDepth(int depth) { m_depth = depth; }

    bool topIs(const TraceSite &site) const { return m_depth >= 1 && sameEntry(m_slots[m_depth], site); }
    // The highest index from the top down whose entry equals the site's; 0 when none.
    int find(const TraceSite &site) const;

    QString entry(int index) const; // formatted, as FormatStackEntry gives it
    QString note(int index) const { return m_slots[index].note; }
    void setTopNote(const QString &note);
    QStringList entries() const; // 1 .. depth
    QStringList notes() const;

    QString lastList;    // the last comma-joined list
    QString lastMessage; // the last out-of-sync message

private:
    struct Slot {
        QStringView module, markedName;
        QString ownModule, ownMarkedName; // only for pushCopy
        QString note;
    };
    static bool sameEntry(const Slot &slot, const TraceSite &site) {
        return (slot.module.data() == site.module.data() || slot.module == site.module) &&
               (slot.markedName.data() == site.markedName.data() || slot.markedName == site.markedName);
    }
    Slot &nextSlot();

    std::vector<Slot> m_slots; // index 0 unused
    int m_depth = 0;
    bool m_initialized = false;
};

// The one stack of the program.
ProcStackState &procStackState();

// The one entry point of the window procedures. Ops 8 and 10 write their results into
// ErrText, ModuleFile and MarkedName.
void TraceRig(short Op, int ErrNumber, QString &ErrText, QString &ModuleFile, QString &MarkedName);

// The same operations for static names, without allocation: what TraceGuard calls.
void TracePush(const TraceSite &site) noexcept;
void TracePop(const TraceSite &site) noexcept;
void TraceUnwind(const TraceSite &site) noexcept;
void TraceUnwindPop(const TraceSite &site) noexcept;
void TraceError(const TraceSite &site, int errNumber, const QString &errText) noexcept;

// The stack operations: 4 push, 5 pop, 6 unwind, 8 list the entries, 9 set the trap note
// of the top entry (the note comes in MarkedName), 10 list the notes. For 8 and 10 the
// comma-joined text comes back in MarkedName and the entries in List (depth items).
void ProcStack(short Op, const QString &ModuleFile, QString &MarkedName, QStringList &List);

// The severe-error dialog, or a cascade row when it is already showing.
void ShowError(int ErrNumber, const QString &ErrText, const QString &ModuleFile, const QString &MarkedName);
// The report of the severe-error dialog while it is showing, else nullptr.
const SevereErrorReport *SevereErrorShowing();

// Report of an error raised inside this module; an AppErrNumber below 0 means that no
// application error is involved.
void ReportInternalError(int ErrNumber, const QString &Explanation, const QString &ProcName, int AppErrNumber,
                         const QString &AppExplanation, const QString &ModuleFile, const QString &MarkedName);

QString FormatStackEntry(QStringView ModuleFile, QStringView MarkedName);
// Origin: the top of Entries (counted from 1); Trap: the highest entry equal to the one
// formatted from the names, 0 when none.
void FindStackFrames(const QString &ModuleFile, const QString &MarkedName, const QStringList &Entries,
                     short &Origin, short &Trap);
void SetTrapNote(const QString &Note);
QString FormatErrorContext(int ErrNumber, const QString &ErrMsg, const QString &ModuleFile,
                           const QString &MarkedName);
void ParseStackEntry(const QString &Entry, QString &ModuleFile, QString &MarkedName, QString &Note);

// The message that ops 1 to 3 show: ErrText, else "<none>" or the standard text.
QString TraceErrorMessage(int ErrNumber, const QString &ErrText);

} // namespace kv
