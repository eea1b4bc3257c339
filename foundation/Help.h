// Help.h - help by context number: the topics of a help file are HTML pages found by
// their context, shown in the help window.
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace kv {

class HelpWindow;

// The help files of the suite.
inline const QString kDesignHelpFile = QStringLiteral("KVDESIGN.HLP");
inline const QString kRulesHelpFile = QStringLiteral("KVRULES.HLP");
inline const QString kValidationHelpFile = QStringLiteral("KVVERR.HLP");

// Where a topic lies: the help folder of the settings (<folder>/<file>/<context>.html,
// <file> in lower case without ".hlp", so that installed topics can be added or
// replaced), else the topics built into the programs (:/help/<file>/<context>.html).
// An empty URL when neither has it.
QUrl FindHelpTopic(const QString &helpFile, int context);

// Opens the help file at the context in the help window; a missing topic shows a message
// there instead. The window belongs to owner, else to the main window when there is one.
void OpenHelp(const QString &helpFile, int context, QWidget *owner = nullptr);

void ShowHelp(int contextId, QWidget *owner = nullptr);                // KVDESIGN.HLP at context + 11000
void ShowValidationErrorHelp(int contextId, QWidget *owner = nullptr); // KVVERR.HLP at context + 10000
void ShowRulesHelp(int contextId, QWidget *owner = nullptr);           // KVRULES.HLP at the context

// The help window once help was opened, else nullptr.
HelpWindow *helpWindow();

} // namespace kv
