// Help.cpp - finds help topics by context and opens them in the one help window.
#include "foundation/Help.h"

#include "foundation/GPFunctions.h"
#include "foundation/HelpWindow.h"
#include "foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>

namespace kv {

namespace {

QPointer<HelpWindow> &window() {
    // The QPointer turns null by itself when the window is destroyed, for instance along with its
    // parent, so windowFor can then make a new one instead of using a dead pointer.
    static QPointer<HelpWindow> instance;
    return instance;
}

// The folders that may hold a help file's topics, the first that has a topic wins.
QStringList topicFolders(const QString &helpFile) {
    // Backslashes become slashes first, so that QFileInfo splits a Windows path into folder and
    // name on any platform.
    const QFileInfo file(QString(helpFile).replace(u'\\', u'/'));
    // Topic folders are in lower case, which matters for resource paths and case-sensitive file
    // systems: "KVDESIGN.HLP" becomes "kvdesign" and leads to ":/help/kvdesign/".
    QString name = file.fileName().toLower();
    if (name.endsWith(QStringLiteral(".hlp")))
        name.chop(4);
    // Without a name the paths would point at the help folder itself, so no folder is searched and
    // the topic counts as not found.
    if (name.isEmpty())
        return {};
    // A file given with its full path has just the folder beside it; neither the settings' help
    // folder nor the built-in topics are tried.
    if (file.isAbsolute())
        return {file.path() + u'/' + name + u'/'};
    QStringList folders;
    const QString helpFolder = settings().helpFolder;
    // The folder is joined without a separator, so the setting has to end in one.
    if (!helpFolder.isEmpty())
        folders.append(helpFolder + name + u'/');
    folders.append(QStringLiteral(":/help/") + name + u'/');
    return folders;
}

QUrl topicUrl(const QString &path) {
    // QFile knows resources as ":/help/...", but a URL needs the qrc scheme:
    // ":/help/kvdesign/5.html" becomes "qrc:/help/kvdesign/5.html".
    return path.startsWith(u':') ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
}

// Title and keywords of a topic page; pages are small, a page beyond a megabyte is read
// only that far.
HelpTopic readTopic(const QString &path, int context) {
    HelpTopic topic;
    topic.context = context;
    topic.url = topicUrl(path);
    QFile file(path);
    // A page that cannot be opened still gives a topic with its context and URL, but with an empty
    // title and no keywords.
    if (!file.open(QIODevice::ReadOnly))
        return topic;
    const QString page = QString::fromUtf8(file.read(1024 * 1024));
    // The lazy match stops at the first closing tag, and since the dot also matches line ends, a
    // title broken over lines is found; simplified() then folds it into one line.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression keywords(
        QStringLiteral("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    topic.title = title.match(page).captured(1).simplified();
    if (topic.title.isEmpty())
        topic.title = QStringLiteral("Topic %1").arg(context);
    // Content "one; two;" gives "one" and "two": each part is trimmed and the empty one after the
    // last semicolon is skipped.
    for (const QString &word : keywords.match(page).captured(1).split(u';'))
        if (!word.trimmed().isEmpty())
            topic.keywords.append(word.trimmed());
    return topic;
}

HelpWindow &windowFor(QWidget *owner) {
    if (!owner)
        owner = FindMDIForm(); // help belongs to the main window unless a window says otherwise
    QPointer<HelpWindow> &help = window();
    // Without any owner an existing window stays where it is.
    if (help && owner && help->parentWidget() != owner) {
        // Qt::Window keeps it a window of its own; as a plain child it would be drawn inside the
        // owner. setParent also hides it, so it must be shown again afterwards.
        help->setParent(owner, Qt::Window); // help follows the window that asked for it
    } else if (!help) {
        help = new HelpWindow(owner);
    }
    return *help;
}

void logMissing(const QString &helpFile, int context) {
    LogMessage(QStringLiteral("help topic %1 of %2 not found").arg(context).arg(helpFile));
}

} // namespace

QUrl FindHelpTopic(const QString &helpFile, int context) {
    const QString page = QString::number(context) + QStringLiteral(".html");
    // Stops at the first folder that has the page, so an installed topic hides the built-in one of
    // the same number.
    for (const QString &folder : topicFolders(helpFile))
        if (QFileInfo(folder + page).isFile())
            return topicUrl(folder + page);
    return {};
}

QList<HelpTopic> HelpTopics(const QString &helpFile) {
    QMap<int, HelpTopic> topics;
    const QStringList folders = topicFolders(helpFile);
    // The built-in folder comes last in the list; installed topics replace its pages.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        const QStringList pages = QDir(*folder).entryList({QStringLiteral("*.html")}, QDir::Files);
        for (const QString &page : pages) {
            bool number = false;
            // Only pages with a number for a name are topics: "12.html" is context 12, while
            // "index.html" is passed over.
            const int context = QFileInfo(page).completeBaseName().toInt(&number);
            if (number)
                topics.insert(context, readTopic(*folder + page, context));
        }
    }
    // The map is ordered by its key, so the topics come out by ascending context.
    return topics.values();
}

void OpenHelp(const QString &helpFile, int context, QWidget *owner) {
    HelpWindow &help = windowFor(owner);
    const QUrl topic = FindHelpTopic(helpFile, context);
    if (topic.isEmpty())
        logMissing(helpFile, context);
    // A missing topic is logged but still passed on, with an empty URL, so the help window opens
    // in either case.
    help.showTopic(helpFile, context, topic);
}

void OpenHelpFinder(const QString &helpFile, int context, QWidget *owner) {
    HelpWindow &help = windowFor(owner);
    // Reads every page of the help file anew at each call, so pages added while the program runs
    // are found.
    const QList<HelpTopic> topics = HelpTopics(helpFile);
    if (topics.isEmpty()) {
        logMissing(helpFile, context);
        help.showTopic(helpFile, context, {});
        return;
    }
    help.showFinder(helpFile, topics, context);
}

void OpenHelpSearch(const QString &helpFile, QWidget *owner) {
    HelpWindow &help = windowFor(owner);
    const QList<HelpTopic> topics = HelpTopics(helpFile);
    if (topics.isEmpty()) {
        // The search starts from no topic, so 0 stands in for the context in the log and in the
        // window.
        logMissing(helpFile, 0);
        help.showTopic(helpFile, 0, {});
        return;
    }
    help.showSearch(helpFile, topics);
}

void ShowHelp(int contextId, QWidget *owner) {
    // The offset is part of the page's name: context 5 opens "11005.html" in the "kvdesign"
    // folder.
    OpenHelp(kDesignHelpFile, contextId + 11000, owner);
}

void ShowValidationErrorHelp(int contextId, QWidget *owner) {
    // Likewise context 25 opens "10025.html" in the "kvverr" folder.
    OpenHelp(kValidationHelpFile, contextId + 10000, owner);
}

void ShowRulesHelp(int contextId, QWidget *owner) {
    LogTrace(QStringLiteral("looking for help in ") + settings().helpFolder + kRulesHelpFile +
             QStringLiteral(" with context ") + QString::number(contextId));
    OpenHelp(kRulesHelpFile, contextId, owner);
}

HelpWindow *helpWindow() {
    // Also null again after the window has been destroyed, so callers must test the result each
    // time rather than keep it.
    return window().data();
}

} // namespace kv
