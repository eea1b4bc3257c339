// QtMessageCatcher.h - Qt's own warnings caught by a test instead of written.
#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kvtest {

// Catches every qDebug/qWarning message for the life of the object; one at a time.
class QtMessageCatcher {
public:
    QtMessageCatcher() {
        current() = this;
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            current()->messages.append(text);
        });
    }
    ~QtMessageCatcher() {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QtMessageCatcher(const QtMessageCatcher &) = delete;
    QtMessageCatcher &operator=(const QtMessageCatcher &) = delete;

    QStringList messages;

    // The caught messages that hold `text`.
    QStringList holding(const QString &text) const { return messages.filter(text); }

private:
    static QtMessageCatcher *&current() {
        static QtMessageCatcher *catcher = nullptr;
        return catcher;
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace kvtest
