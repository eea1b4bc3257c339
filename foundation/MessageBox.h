// MessageBox.h - the program's message box: the language runtime's MsgBox styles and
// answers, shown with Qt or answered by the installed answer provider.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kv {

enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

// Shows Prompt with the buttons and icon of Style, modal, titled Title or else with the
// application title (Program.h); returns the answer of the button chosen.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {});

// The answers of the buttons of a style, left to right.
QList<int> MsgBoxButtons(int style);

// Which of the captions a typed character picks: the first whose first character
// (an accelerator "&" skipped) equals it without regard to case; -1 when none does.
int ButtonForKey(const QStringList &captions, QChar key);

// The window that owns the program's dialogs: the main window once it is loaded, else
// the active window (nullptr before any).
QWidget *DialogOwner();

// True when windows can be shown (a QApplication runs, not a bare core application).
bool CanShowWindows();

} // namespace kv
