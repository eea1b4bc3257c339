// Help.h - help by context number: the topics of a help file are HTML pages found by
// their context, shown in the help window.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace kv {

class HelpWindow;

// The help files of the suite.
inline const QString kDesignHelpFile = QStringLiteral("KVDESIGN.HLP");
inline const QString kRulesHelpFile = QStringLiteral("KVRULES.HLP");
inline const QString kValidationHelpFile = QStringLiteral("KVVERR.HLP");
inline const QString kTutorialHelpFile = QStringLiteral("KVTUTOR.HLP");
inline const QString kTechnicalHelpFile = QStringLiteral("KVTech.HLP");
inline const QString kGlossaryHelpFile = QStringLiteral("KVGLOSS.HLP");

// One topic of a help file: its context, its title and the keywords the search offers
// (a topic's <meta name="keywords" content="one; two">).
struct HelpTopic {
    int context = 0;
    QString title;
    QStringList keywords;
    QUrl url;
};

// Where a topic lies: the help folder of the settings (<folder>/<file>/<context>.html,
// <file> in lower case without ".hlp", so that installed topics can be added or
// replaced), else the topics built into the programs (:/help/<file>/<context>.html).
// An empty URL when neither has it. A help file given with its full path keeps its
// topics beside it (<folder>/<file>/<context>.html).
QUrl FindHelpTopic(const QString &helpFile, int context);
// Every topic of a help file, by context; an installed topic replaces the built-in one.
QList<HelpTopic> HelpTopics(const QString &helpFile);

// Opens the help file at the context in the help window; a missing topic shows a message
// there instead. The window belongs to owner, else to the main window when there is one.
void OpenHelp(const QString &helpFile, int context, QWidget *owner = nullptr);

// The finder: the help file's contents beside its topic of that context (the first topic
// when it has none of that context).
void OpenHelpFinder(const QString &helpFile, int context, QWidget *owner = nullptr);
// The partial-key search: the help file's keywords, narrowed to those that begin with
// what the user types.
void OpenHelpSearch(const QString &helpFile, QWidget *owner = nullptr);

void ShowHelp(int contextId, QWidget *owner = nullptr);                // KVDESIGN.HLP at context + 11000
void ShowValidationErrorHelp(int contextId, QWidget *owner = nullptr); // KVVERR.HLP at context + 10000
void ShowRulesHelp(int contextId, QWidget *owner = nullptr);           // KVRULES.HLP at the context

// The help window once help was opened, else nullptr.
HelpWindow *helpWindow();

} // namespace kv
