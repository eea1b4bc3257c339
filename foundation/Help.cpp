// Help.cpp - finds help topics by context and opens them in the one help window.
#include "foundation/Help.h"

#include "foundation/GPFunctions.h"
#include "foundation/HelpWindow.h"
#include "foundation/Settings.h"

#include <QFileInfo>
#include <QPointer>

namespace kv {

namespace {

QPointer<HelpWindow> &window() {
    static QPointer<HelpWindow> instance;
    return instance;
}

QString topicFolder(const QString &helpFile) {
    QString name = helpFile.toLower();
    if (name.endsWith(QStringLiteral(".hlp")))
        name.chop(4);
    return name;
}

} // namespace

QUrl FindHelpTopic(const QString &helpFile, int context) {
    const QString relative = topicFolder(helpFile) + QLatin1Char('/') + QString::number(context) + ".html";
    const QString helpFolder = settings().helpFolder;
    if (!helpFolder.isEmpty() && QFileInfo(helpFolder + relative).isFile())
        return QUrl::fromLocalFile(helpFolder + relative);
    if (QFileInfo(QStringLiteral(":/help/") + relative).isFile())
        return QUrl(QStringLiteral("qrc:/help/") + relative);
    return {};
}

void OpenHelp(const QString &helpFile, int context, QWidget *owner) {
    if (!owner)
        owner = FindMDIForm(); // help belongs to the main window unless a window says otherwise
    QPointer<HelpWindow> &help = window();
    if (help && owner && help->parentWidget() != owner) {
        help->setParent(owner, Qt::Window); // help follows the window that asked for it
    } else if (!help) {
        help = new HelpWindow(owner);
    }
    const QUrl topic = FindHelpTopic(helpFile, context);
    if (topic.isEmpty())
        LogMessage(QStringLiteral("help topic %1 of %2 not found").arg(context).arg(helpFile));
    help->showTopic(helpFile, context, topic);
}

void ShowHelp(int contextId, QWidget *owner) {
    OpenHelp(kDesignHelpFile, contextId + 11000, owner);
}

void ShowValidationErrorHelp(int contextId, QWidget *owner) {
    OpenHelp(kValidationHelpFile, contextId + 10000, owner);
}

void ShowRulesHelp(int contextId, QWidget *owner) {
    LogTrace(QStringLiteral("looking for help in ") + settings().helpFolder + kRulesHelpFile +
             QStringLiteral(" with context ") + QString::number(contextId));
    OpenHelp(kRulesHelpFile, contextId, owner);
}

HelpWindow *helpWindow() {
    return window().data();
}

} // namespace kv
