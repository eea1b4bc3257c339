// MessageBox.cpp - MsgBox over QMessageBox or the answer provider.
#include "foundation/MessageBox.h"
#include "foundation/Program.h"

#include "foundation/AnswerProvider.h"
#include "foundation/GPFunctions.h"
#include "foundation/Help.h"
#include "platform/common/Identity.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <optional>

namespace kv {

namespace {

// The English caption of a button and the text Qt's own standard button of that kind
// carries, which Qt's translations hold in the other languages.
struct ButtonText {
    const char *caption;
    const char *qtText;
};

ButtonText textOf(int answer) {
    switch (answer) {
    case vbOK:
        return {"OK", "OK"};
    case vbCancel:
        return {"Cancel", "Cancel"};
    case vbAbort:
        return {"&Abort", "Abort"};
    case vbRetry:
        return {"&Retry", "Retry"};
    case vbIgnore:
        return {"&Ignore", "Ignore"};
    case vbYes:
        return {"&Yes", "&Yes"};
    default:
        return {"&No", "&No"};
    }
}

// The letter after the accelerator mark "&", or a null character.
QChar acceleratorOf(const QString &caption) {
    const qsizetype mark = caption.indexOf(QChar('&'));
    return mark >= 0 && mark + 1 < caption.size() ? caption.at(mark + 1) : QChar();
}

// A box's buttons speak the language of the program, as the system's own boxes did: in
// another language than English the caption is Qt's translation of its standard button,
// keeping the English caption's key as "(&Y)" when the translation has none of its own.
QString captionOf(int answer) {
    const ButtonText text = textOf(answer);
    const QString caption = QString::fromLatin1(text.caption);
    const QString translated = QCoreApplication::translate("QPlatformTheme", text.qtText);
    if (translated.isEmpty() || translated == QLatin1String(text.qtText))
        return caption;
    const QChar key = acceleratorOf(caption);
    if (key.isNull() || !acceleratorOf(translated).isNull())
        return translated;
    return translated + QStringLiteral("(&%1)").arg(key);
}

// The answer Esc gives: Cancel where the box has one, OK on an OK-only box; boxes
// without either (yes/no, abort/retry/ignore) take their last button.
int escapeAnswer(const QList<int> &buttons) {
    if (buttons.contains(vbCancel))
        return vbCancel;
    return buttons.contains(vbOK) ? vbOK : buttons.back();
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0x70) {
    case vbCritical:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case vbExclamation:
        return QMessageBox::Warning;
    case vbInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Texts of the string tables break lines with CR LF or a lone CR, as the original's
// message boxes did; Qt breaks on LF only.
QString displayText(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    return text;
}

// Opens a help topic on F1 while it is installed, wherever the focus is: it listens at
// the application, so that it also hears the keys while an answer provider answers.
class HelpKey : public QObject {
public:
    HelpKey(QString file, int context) : m_file(std::move(file)), m_context(context) {
        if (!m_file.isEmpty() && QCoreApplication::instance())
            QCoreApplication::instance()->installEventFilter(this);
    }
    ~HelpKey() override {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
            OpenHelp(m_file, m_context, QApplication::activeModalWidget());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QString m_file;
    int m_context;
};

// Raises a window and makes it the active one once the window manager shows it: asked
// before the manager has taken the window in, the manager would still place it as it will.
class InFrontOnceShown : public QObject {
public:
    explicit InFrontOnceShown(QWidget &window) : m_window(window) {
        m_window.createWinId();
        if (QWindow *handle = m_window.windowHandle())
            handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            m_window.raise();
            m_window.activateWindow();
        }
        return false;
    }

private:
    QWidget &m_window;
};

// The title bar's icon and its three buttons, beside the title itself, in pixels at 96 dpi.
constexpr int kTitleBarAllowance = 120;

// A window manager elides a title wider than its window, as in "Kavo...plash": the box is
// made wide enough for the whole title in the bold face title bars use, as the system's own
// message boxes were. Qt's own allowance for the title counts neither the bold face nor the
// title bar's buttons. The box sizes itself to its layout's minimum on every change, so the
// width goes on the button row, which spans the box whatever else it shows.
void fitTitle(QMessageBox &box) {
    auto *buttonRow = box.findChild<QDialogButtonBox *>();
    if (!buttonRow)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    const int allowance = kTitleBarAllowance * box.logicalDpiX() / 96;
    buttonRow->setMinimumWidth(QFontMetrics(bold, &box).horizontalAdvance(box.windowTitle()) + allowance);
}

int showMessageBox(const QString &prompt, int style, const QString &title, const QList<int> &buttons) {
    QMessageBox box(iconOf(style), title, QString(), QMessageBox::NoButton, DialogOwner());
    box.setObjectName(QStringLiteral("MsgBox"));
    // A prompt may hold a name or another program's words: as rich text, which Qt takes
    // it for when it looks like HTML, it would load the pictures an <img> names.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(prompt));
    fitTitle(box);
    QList<QAbstractButton *> added;
    for (int answer : buttons) {
        QPushButton *button = box.addButton(captionOf(answer), QMessageBox::ActionRole);
        button->setObjectName(QStringLiteral("MsgBoxButton%1").arg(answer));
        added.append(button);
    }
    const int defaultIndex = qMin((style >> 8) & 3, int(buttons.size()) - 1);
    box.setDefaultButton(static_cast<QPushButton *>(added[defaultIndex]));
    box.setEscapeButton(added[buttons.indexOf(escapeAnswer(buttons))]);
    // A box with no window of the program under it (a check at start-up, before the main
    // window) is the program's only window: a window manager that keeps new windows from
    // taking the focus would open it behind another program's, and nothing seems to happen.
    std::optional<InFrontOnceShown> inFront;
    if (!box.parentWidget())
        inFront.emplace(box);
    box.exec();
    const int index = added.indexOf(box.clickedButton());
    return index >= 0 ? buttons[index] : escapeAnswer(buttons);
}

} // namespace

QList<int> MsgBoxButtons(int style) {
    switch (style & 7) {
    case vbOKCancel:
        return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
        return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
        return {vbYes, vbNo, vbCancel};
    case vbYesNo:
        return {vbYes, vbNo};
    case vbRetryCancel:
        return {vbRetry, vbCancel};
    default:
        return {vbOK};
    }
}

int MsgBoxEscapeAnswer(int style) {
    return escapeAnswer(MsgBoxButtons(style));
}

int ButtonForKey(const QStringList &captions, QChar key) {
    for (int i = 0; i < captions.size(); ++i) {
        QChar first = acceleratorOf(captions[i]);
        if (first.isNull() && !captions[i].isEmpty())
            first = captions[i].front();
        if (!first.isNull() && first.toCaseFolded() == key.toCaseFolded())
            return i;
    }
    return -1;
}

QWidget *DialogOwner() {
    // A box asked while a modal dialog is open stands over that dialog: were it the main
    // window's, a click on the dialog would bring the dialog over its own question.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return MainWindowOwner();
}

QWidget *MainWindowOwner() {
    if (QWidget *main = kvcomm::KVGetMDIFormHWnd())
        return main;
    return QApplication::activeWindow();
}

bool CanShowWindows() {
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

int MsgBox(const QString &prompt, int style, const QString &title, const QString &helpFile, int helpContext) {
    const HelpKey help(helpFile, helpContext);
    const QList<int> buttons = MsgBoxButtons(style);
    const QString caption = title.isEmpty() ? applicationTitle() : title;
    if (AnswerProvider *provider = answerProvider()) {
        Question question;
        question.kind = Question::Kind::MessageBox;
        question.prompt = prompt;
        question.title = caption;
        question.style = style;
        for (int answer : buttons)
            question.buttons.append(captionOf(answer));
        const UserAnswer answer = provider->answer(question);
        int index = -1;
        if (answer.action == UserAnswer::Action::Button)
            index = answer.button;
        else if (answer.action == UserAnswer::Action::Key)
            index = ButtonForKey(question.buttons, answer.key);
        return index >= 0 && index < buttons.size() ? buttons[index] : escapeAnswer(buttons);
    }
    if (!CanShowWindows()) {
        LogMessage(QStringLiteral("no window to show the message: ") + prompt);
        return escapeAnswer(buttons);
    }
    return showMessageBox(prompt, style, caption, buttons);
}

} // namespace kv
