// MessageBox.h - the program's message box: the language runtime's MsgBox styles and
// answers, shown with Qt or answered by the installed answer provider.
#pragma once

#include "platform/vb/MsgBoxConstants.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kv {

// The runtime's constants, under the foundation's names as well (kv::vbYesNo).
using enum vb::MsgBoxStyle;
using enum vb::MsgBoxResult;

// Shows Prompt with the buttons and icon of Style, modal, titled Title or else with the
// application title (Program.h); returns the answer of the button chosen. With a help
// file, F1 opens its topic `helpContext` while the box is up.
int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {},
           const QString &helpFile = {}, int helpContext = 0);

// The answers of the buttons of a style, left to right.
QList<int> MsgBoxButtons(int style);
// The answer Esc gives a box of that style: Cancel, else OK, else its last button (No).
int MsgBoxEscapeAnswer(int style);

// Which of the captions a typed character picks: the first whose accelerator (the
// character after "&"), or else its first character, equals it without regard to case;
// -1 when none does.
int ButtonForKey(const QStringList &captions, QChar key);

// The window that owns the program's dialogs: the modal dialog in front while one is
// open, else MainWindowOwner().
QWidget *DialogOwner();
// The window that owns the windows a program keeps between uses, which must outlive any
// dialog: the main window once it is loaded, else the active window (nullptr before any).
QWidget *MainWindowOwner();

// True when windows can be shown (a QApplication runs, not a bare core application).
bool CanShowWindows();

} // namespace kv
