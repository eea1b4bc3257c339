// StatusLog.cpp - appending to the status log at its end without touching what is there.
#include "merge/StatusLog.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace kvmerge {

void StatusLog::attach(QPlainTextEdit *box) {
    m_box = box;
    if (m_box && !m_text.isEmpty()) {
        QString held = m_text;
        m_text.clear();
        m_box->setPlainText(held.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    }
}

void StatusLog::add(const QString &text) {
    pump();
    pump();
    if (m_box) {
        // A cursor of our own at the end: the user's cursor and the scroll position stay.
        QTextCursor cursor(m_box->document());
        cursor.movePosition(QTextCursor::End);
        QString line = text;
        line.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        cursor.insertText(line);
        cursor.insertBlock();
    } else {
        m_text += text;
        m_text += QLatin1String("\r\n");
    }
    pump();
}

QString StatusLog::text() const {
    if (!m_box)
        return m_text;
    // Each block break of the box is one CR LF of the log.
    QString plain = m_box->document()->toPlainText();
    return plain.replace('\n', QLatin1String("\r\n"));
}

} // namespace kvmerge
