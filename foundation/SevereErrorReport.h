// SevereErrorReport.h - what the severe-error dialog shows and logs: the error, the
// trace stack rows with their origin and trap marks, and the errors that cascade in
// while the dialog is open. frmTraceRig displays it; tests read it without a screen.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

class SevereErrorReport {
public:
    struct Row {
        QString text; // tab-separated columns
        bool flagged; // the origin or the trap row
    };

    // Entries and notes of the stack from the bottom up; the reporting procedure's own
    // entry gives the trap.
    SevereErrorReport(int errNumber, const QString &message, const QStringList &entries,
                      const QStringList &notes, const QString &moduleFile, const QString &markedName);

    int errNumber() const { return m_errNumber; }
    const QString &message() const { return m_message; }
    int origin() const { return m_origin; } // counted from 1, 0 for an empty stack
    int trap() const { return m_trap; }     // 0 when the reporter is not on the stack
    const QList<Row> &stackRows() const { return m_rows; }
    // The log lines: the issue line, then one per stack row.
    QStringList logLines() const;

    // A cascaded error: one row "number TAB sign TAB entry without its sign".
    void addCascade(int errNumber, const QString &moduleFile, const QString &markedName);
    const QStringList &cascadeRows() const { return m_cascade; }
    // Told of each cascade row as it is added.
    std::function<void(const QString &row)> onCascade;

    static QString title() { return QStringLiteral("KV999: An unexpected error has occurred."); }
    static QString helpText(); // placeholders expanded
    static QString stackHeading() { return QStringLiteral("Origin\tTrap\t \tProcedure"); }
    static QString cascadeHeading() { return QStringLiteral("Error\t \tProcedure"); }

private:
    int m_errNumber;
    QString m_message;
    int m_origin = 0;
    int m_trap = 0;
    QList<Row> m_rows;
    QStringList m_rowLogLines; // one per row, the stack part of logLines()
    QStringList m_cascade;
};

} // namespace kv
