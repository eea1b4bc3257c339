// AnswerProvider.h - answers the program's questions in place of the user, so that code
// which asks (message boxes, question boxes, text prompts, the severe-error dialog) runs
// in tests and scripted sessions without a screen.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

namespace kv {

// What a dialog puts to the user, as the dialog has laid it out.
struct Question {
    enum class Kind { MessageBox, UserQuery, CustomQuery, InputBox, SevereError };
    Kind kind = Kind::MessageBox;
    QString prompt;
    QString title;
    int style = 0;       // message-box style bits (MessageBox, UserQuery)
    QStringList buttons; // captions of the visible buttons, left to right
    bool showCheckbox = false;
    QString checkboxCaption; // when shown
    QString defaultText;     // InputBox
};

// What the user did with the dialog.
struct UserAnswer {
    enum class Action { Button, Escape, Key };
    Action action = Action::Escape;
    int button = 0;      // Button: position among the visible buttons, from 0
    QChar key;           // Key: a character typed while the dialog has the focus
    bool ticked = false; // the check box "Don't ask this question again." ticked
    bool typed = false;  // InputBox: a text was typed before OK (else the default stays)
    QString text;        // InputBox: that text

    static UserAnswer click(int button, bool ticked = false);
    static UserAnswer escape();
    static UserAnswer type(QChar key, bool ticked = false);
    static UserAnswer enter(const QString &text); // InputBox: text typed, then OK
};

// Installed for the life of a test or a scripted session; while one is installed no
// dialog of these kinds opens on the screen.
class AnswerProvider {
public:
    virtual ~AnswerProvider() = default;
    virtual UserAnswer answer(const Question &question) = 0;
};

// The installed provider, or nullptr when the user answers.
AnswerProvider *answerProvider();
void setAnswerProvider(AnswerProvider *provider);

// Installs a provider for its own lifetime and puts the previous one back.
class ScopedAnswerProvider {
public:
    explicit ScopedAnswerProvider(AnswerProvider *provider);
    ~ScopedAnswerProvider();
    ScopedAnswerProvider(const ScopedAnswerProvider &) = delete;
    ScopedAnswerProvider &operator=(const ScopedAnswerProvider &) = delete;

private:
    AnswerProvider *m_previous;
};

// Answers from a queue given in advance and keeps every question asked; when the queue
// runs dry it answers with Escape (the dialog's cancel), so a missing answer never hangs.
class ScriptedAnswers : public AnswerProvider {
public:
    ScriptedAnswers &then(const UserAnswer &answer);
    UserAnswer answer(const Question &question) override;

    const QList<Question> &asked() const { return m_asked; }
    const Question &last() const { return m_asked.back(); }

private:
    std::deque<UserAnswer> m_queue;
    QList<Question> m_asked;
};

// For a server that no user may be watching (a test hook): every question is written
// to the log ("message box: " and the prompt) and answered as Esc answers it, so the
// program never waits on a dialog. Installed for its own lifetime.
class LoggedAnswers : public AnswerProvider {
public:
    LoggedAnswers() : m_installed(this) {}
    UserAnswer answer(const Question &question) override;

private:
    ScopedAnswerProvider m_installed;
};

} // namespace kv
