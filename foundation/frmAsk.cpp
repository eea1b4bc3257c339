// frmAsk.cpp - the question box and the two ways of asking with it.
#include "foundation/frmAsk.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/GPFunctions.h"
#include "foundation/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kv {

namespace {

// Turns a question into the number its caller gets. An answer provider comes first and its answer
// goes through resolve, so no dialog is built. Without a provider and without windows the prompt
// is logged and the result is 0, the same as after Esc. Otherwise the modal box runs and its
// answer is read once exec returns.
int ask(AskQuestion question) {
    if (AnswerProvider *provider = answerProvider())
        return question.resolve(provider->answer(question.question()));
    if (!CanShowWindows()) {
        LogMessage(QStringLiteral("no window to ask: ") + question.prompt);
        return 0;
    }
    frmAsk dialog(question, DialogOwner());
    // Centred after construction, because the constructor fixes the size that the centring depends
    // on.
    CenterOverMDI(&dialog);
    dialog.exec();
    return dialog.answer();
}

} // namespace

int UserQuery(const QString &Prompt, int Style, const QString &Title, bool ShowCheckbox) {
    return ask(AskQuestion::userQuery(Prompt, Style, Title, ShowCheckbox));
}

short CustomQuery(const QString &Prompt, int ButtonCount, const QString &Title, bool ShowCheckbox,
                  const QString &Button1Caption, const QString &Button2Caption, const QString &Button3Caption,
                  const QString &CheckBoxCaption) {
    // Tested before ask, so with no buttons neither the answer provider nor the log sees the
    // question.
    if (ButtonCount < 1)
        return 0;
    return short(ask(AskQuestion::customQuery(Prompt, ButtonCount, Title, ShowCheckbox, Button1Caption,
                                              Button2Caption, Button3Caption, CheckBoxCaption)));
}

// Works on its own copy of the question, since layout is run on that copy. The order matters: the
// font is set before the prompt is measured, the measured height goes into layout, and only then
// are the tops of the buttons and check box and the inner size read.
frmAsk::frmAsk(const AskQuestion &question, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_question(question) {
    setObjectName(QStringLiteral("frmAsk"));
    ApplyDialogFont(*this, true); // the controls made below take it from the form
    setModal(true);
    setWindowTitle(m_question.title);

    Label1 = new QLabel(m_question.prompt, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setTextFormat(Qt::PlainText);
    // The prompt grows downwards with its text.
    const int promptPixels = TwipsToPixelsX(m_question.promptWidth);
    // The label measures in pixels while the question is laid out in twips: at 15 twips a pixel, a
    // prompt 40 pixels high counts as 600.
    const int promptHeight = PixelsToTwipsY(Label1->heightForWidth(promptPixels));
    m_question.layout(promptHeight);
    PlaceInTwips(Label1, AskQuestion::kPromptLeft, AskQuestion::kPromptTop, m_question.promptWidth,
                 promptHeight);

    // All three buttons are made even when fewer are shown, so every Command1 entry is a valid
    // pointer and its index is the question's button index.
    for (int i = 0; i < 3; ++i) {
        const AskQuestion::Button &b = m_question.buttons[i];
        Command1[i] = new QPushButton(b.caption, this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        PlaceInTwips(Command1[i], b.left, m_question.buttonsTop, AskQuestion::kButtonWidth,
                     AskQuestion::kButtonHeight);
        Command1[i]->setVisible(b.visible);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    Command1[0]->setDefault(true);

    SSCheck1 = new QCheckBox(m_question.checkboxCaption, this);
    SSCheck1->setObjectName(QStringLiteral("SSCheck1"));
    PlaceInTwips(SSCheck1, AskQuestion::kCheckLeft, m_question.checkTop, AskQuestion::kCheckWidth,
                 AskQuestion::kCheckHeight);
    // Hidden rather than left out, because Command1_Click reads the box without a null test.
    SSCheck1->setVisible(m_question.showCheckbox);

    setFixedSize(TwipsSize(m_question.innerWidth, m_question.innerHeight));
}

void frmAsk::Command1_Click(int index) {
    // Read before accept(), which hides the dialog: a child of a hidden window is no longer
    // visible, and a tick would then be lost. A box that was never shown counts as not ticked.
    m_answer = m_question.answerForButton(index, SSCheck1->isVisible() && SSCheck1->isChecked());
    accept();
}

void frmAsk::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        m_answer = 0;
        reject();
        return;
    }
    // With the focus elsewhere, Enter goes on to QDialog, which presses the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Command1[0]->hasFocus()) {
        Command1[0]->click();
        return;
    }
    // Keys such as Shift or the arrows carry no printable text and skip the lookup; a negative
    // index means the character belongs to no button.
    const QString text = event->text();
    if (text.size() == 1 && text.front().isPrint()) {
        const int button = m_question.buttonForKey(text.front());
        if (button >= 0) {
            // Goes through click() so that a key takes the same path as the mouse, tick included.
            Command1[button]->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void frmAsk::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    activateWindow();
}

} // namespace kv
