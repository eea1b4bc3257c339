// MessageRecorder.h - answers the editor's message boxes in tests, through the
// foundation's answer provider, and keeps what they said; and the state a test starts from.
#pragma once

#include "foundation/AnswerProvider.h"
#include "foundation/MessageBox.h"
#include "foundation/Program.h"
#include "foundation/ProgramStart.h"
#include "staticedit/ProgramState.h"

#include <QList>
#include <QString>
#include <functional>
#include <utility>

namespace kvstatic {

// One message box as the editor put it.
struct Message {
    QString text;
    int style = kv::vbOKOnly;
    QString title;
};

class MessageRecorder : public kv::AnswerProvider {
public:
    MessageRecorder() : m_scope(this) {
        kv::StartProgram(kv::ProgramId::Static);
        kv::setApplicationTitle(Text(50));
    }

    kv::UserAnswer answer(const kv::Question &q) override {
        const Message m{q.prompt, q.style, q.title};
        messages.append(m);
        if (whileAsked)
            whileAsked(m);
        int wanted = onOther ? onOther(m) : int(kv::vbOK);
        for (const auto &[start, value] : answers)
            if (m.text.startsWith(start)) {
                wanted = value;
                break;
            }
        const int button = int(kv::MsgBoxButtons(q.style).indexOf(wanted));
        return button >= 0 ? kv::UserAnswer::click(button) : kv::UserAnswer::escape();
    }

    // The answer to a box whose text starts as the text of number id (its first words).
    void answer(int id, int answerValue) {
        answers.append({Text(id).section(QLatin1Char('%'), 0, 0), answerValue});
    }
    QStringList texts() const {
        QStringList t;
        for (const Message &m : messages)
            t << m.text;
        return t;
    }
    bool saw(int id) const {
        const QString start = Text(id).section(QLatin1Char('%'), 0, 0);
        for (const Message &m : messages)
            if (m.text.startsWith(start))
                return true;
        return false;
    }

    QList<Message> messages;
    QList<std::pair<QString, int>> answers;
    std::function<int(const Message &)> onOther;
    std::function<void(const Message &)> whileAsked; // runs while the box is up

private:
    kv::ScopedAnswerProvider m_scope;
};

// The program's state as its start leaves it: nothing chosen or open, the editor's title.
inline ProgramState startedState() {
    ProgramState program;
    program.strAppTitle = Text(50);
    return program;
}

} // namespace kvstatic
