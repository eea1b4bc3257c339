// HelpWindow.h - the small window that shows one help topic at a time, with the file's
// contents or its keyword search beside it when the finder or the search opened it.
#pragma once

#include "foundation/Help.h"

#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;

namespace kv {

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget *owner = nullptr);

    // Shows the topic alone, or the missing-topic message when topic is empty. A window
    // that was not on the screen opens centred over its owner (on the screen without one).
    void showTopic(const QString &helpFile, int context, const QUrl &topic);
    // The contents list of the file's topics beside the topic of that context (the first
    // one when no topic has it).
    void showFinder(const QString &helpFile, const QList<HelpTopic> &topics, int context);
    // The keywords of the file's topics, narrowed to those beginning with what is typed;
    // the first topic is shown until one is chosen.
    void showSearch(const QString &helpFile, const QList<HelpTopic> &topics);

    // The help file and context on display, and whether a topic was found for them.
    QString helpFile() const { return m_helpFile; }
    int context() const { return m_context; }
    bool topicFound() const { return m_found; }
    // The keyword search or the contents list is beside the topic.
    bool searchShown() const;
    bool contentsShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void display(const QString &helpFile, int context, const QUrl &topic);
    void fillList(bool byKeyword);
    void narrowTo(const QString &key);
    void openListed();
    void bringUp();

    QWidget *fraFinder;
    QLineEdit *txtKeyword;
    QListWidget *lstTopics;
    QTextBrowser *txtTopic;
    QList<HelpTopic> m_topics;
    QString m_helpFile;
    int m_context = 0;
    bool m_found = false;
};

} // namespace kv
