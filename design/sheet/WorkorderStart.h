// WorkorderStart.h - what the Start Workorder dialog does with one design's work-order
// log: the names it offers, when Begin Order may be pressed, and the three ways out
// (begin or switch, no order, Esc). The dialog (frmStartWorkOrder) only shows it.
#pragma once

#include <QString>
#include <QStringList>

namespace kvf {
class KFWLog;
}

namespace kvdesign {

class ShellServices;
class cDesignSheet;

class WorkorderStart {
public:
    WorkorderStart(cDesignSheet &design, ShellServices &shell);

    // The frame's caption: the design's file name without its folder.
    QString frameCaption() const;
    // The log's workorder names, trimmed.
    const QStringList &names() const { return m_names; }
    // "Switch To:" only when there is a name to switch to; the "don't show" box only
    // while the dialog comes up for new designs.
    bool switchEnabled() const { return !m_names.isEmpty(); }
    static bool dontShowEnabled();
    // Begin Order needs an order name that is not blank.
    static bool canBegin(const QString &order) { return !order.trimmed().isEmpty(); }

    // Begin Order: True when the workorder runs and the dialog may close; False when the
    // log refused the name (error 380), and the dialog stays for another.
    bool BeginOrder(const QString &order, const QString &engineer, const QString &comments, bool clearFirst,
                    bool dontShowAgain);
    // No Order: no workorder collects changes.
    void NoOrder(bool dontShowAgain);
    // Help: only the "don't show" box is taken.
    void Help(bool dontShowAgain);
    // Esc: the dialog's result is whether a workorder still runs.
    void Escape();

    // The dialog's answer: True when a workorder was begun or switched to.
    bool result() const { return m_result; }

private:
    void takeDontShow(bool dontShowAgain);

    cDesignSheet &m_design;
    kvf::KFWLog &m_log;
    ShellServices &m_shell;
    QStringList m_names;
    bool m_result = false;
};

} // namespace kvdesign
