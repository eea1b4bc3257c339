// HelpWindow.h - the small window that shows one help topic at a time.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

namespace kv {

class HelpWindow : public QWidget {
public:
    explicit HelpWindow(QWidget *owner = nullptr);

    // Shows the topic, or the missing-topic message when topic is empty. A window that
    // was not on the screen opens centred over its owner (on the screen without one).
    void showTopic(const QString &helpFile, int context, const QUrl &topic);
    // The help file and context on display, and whether a topic was found for them.
    QString helpFile() const { return m_helpFile; }
    int context() const { return m_context; }
    bool topicFound() const { return m_found; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextBrowser *txtTopic;
    QString m_helpFile;
    int m_context = 0;
    bool m_found = false;
};

} // namespace kv
