// AnswerProvider.cpp - the installed answer provider and the scripted one.
#include "foundation/AnswerProvider.h"

#include "foundation/Log.h"

namespace kv {

namespace {
// Holds the single process-wide pointer to whatever answers dialogs in place of the user, and
// builds the answers such a provider returns. The pointer is not owned, so a provider must outlive
// its installation. A scope object restores what was installed when it began, so nested scopes
// must end in reverse order.
AnswerProvider *g_provider = nullptr;
}

UserAnswer UserAnswer::click(int button, bool ticked) {
    UserAnswer a;
    a.action = Action::Button;
    a.button = button;
    a.ticked = ticked;
    return a;
}

UserAnswer UserAnswer::escape() {
    return UserAnswer{};
}

UserAnswer UserAnswer::type(QChar key, bool ticked) {
    UserAnswer a;
    a.action = Action::Key;
    a.key = key;
    a.ticked = ticked;
    return a;
}

UserAnswer UserAnswer::enter(const QString &text) {
    // Sets typed even for an empty text, so entering nothing stays distinct from keeping the
    // default.
    UserAnswer a = click(0);
    a.typed = true;
    a.text = text;
    return a;
}

AnswerProvider *answerProvider() {
    return g_provider;
}

void setAnswerProvider(AnswerProvider *provider) {
    g_provider = provider;
}

ScopedAnswerProvider::ScopedAnswerProvider(AnswerProvider *provider) : m_previous(g_provider) {
    g_provider = provider;
}

ScopedAnswerProvider::~ScopedAnswerProvider() {
    g_provider = m_previous;
}

ScriptedAnswers &ScriptedAnswers::then(const UserAnswer &answer) {
    m_queue.push_back(answer);
    return *this;
}

UserAnswer ScriptedAnswers::answer(const Question &question) {
    m_asked.append(question);
    if (m_queue.empty())
        return UserAnswer::escape();
    // Moved out first, because pop_front destroys the front element.
    UserAnswer next = std::move(m_queue.front());
    m_queue.pop_front();
    return next;
}

UserAnswer LoggedAnswers::answer(const Question &question) {
    LogMessage(QStringLiteral("message box: ") + question.prompt);
    return UserAnswer::escape();
}

} // namespace kv
