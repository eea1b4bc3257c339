// Messages.cpp - message boxes through the foundation's MsgBox, with F1 help.
#include "staticedit/Messages.h"

#include "foundation/Help.h"

#include <QApplication>
#include <QKeyEvent>

namespace kvstatic {

namespace {

// Opens a help topic on F1 while it is installed, wherever the focus is: the box is
// the foundation's, so its keys are caught at the application.
class HelpKey : public QObject {
public:
    HelpKey(QString file, int context) : m_file(std::move(file)), m_context(context) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            kv::OpenHelp(m_file, m_context, QApplication::activeModalWidget());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_file;
    int m_context;
};

} // namespace

int ShowMessage(const Message &message) {
    if (message.helpFile.isEmpty() || !QCoreApplication::instance())
        return kv::MsgBox(message.text, message.style, message.title);
    HelpKey help(message.helpFile, message.helpContext);
    QCoreApplication::instance()->installEventFilter(&help);
    const int answer = kv::MsgBox(message.text, message.style, message.title);
    QCoreApplication::instance()->removeEventFilter(&help);
    return answer;
}

} // namespace kvstatic
