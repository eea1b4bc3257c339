// frmInputBox.cpp - the text prompt and InputBoxEx.
#include "foundation/frmInputBox.h"
#include "foundation/Program.h"

#include "foundation/AnswerProvider.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/GPFunctions.h"
#include "foundation/MessageBox.h"
#include "foundation/ScreenMetrics.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace kv {

// Works wholly in twips, and one coordinate without the other is ignored. A screen of 28800 by
// 16200 with a dialog of 5775 by 1665 gives x = 23025 / 2 = 11512 and y = 14535 / 3 = 4845.
QPoint InputBoxPosition(QSize screen, QSize dialog, std::optional<int> XPos, std::optional<int> YPos) {
    if (XPos && YPos)
        return {*XPos, *YPos};
    return {(screen.width() - dialog.width()) / 2, (screen.height() - dialog.height()) / 3};
}

// Gets the text from the answer provider when there is one, else from the modal dialog. An empty
// result can mean a cancel, an OK on an empty box or no window to ask in; the caller cannot tell
// them apart.
QString InputBoxEx(const QString &Prompt, const QString &Title, const QString &Default,
                   std::optional<int> XPos, std::optional<int> YPos, const QString &HelpFile,
                   std::optional<int> Context) {
    Q_UNUSED(HelpFile);
    Q_UNUSED(Context);
    const QString title = Title.isEmpty() ? applicationTitle() : Title;
    if (AnswerProvider *provider = answerProvider()) {
        Question question;
        question.kind = Question::Kind::InputBox;
        question.prompt = Prompt;
        question.title = title;
        question.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
        question.defaultText = Default;
        const UserAnswer answer = provider->answer(question);
        // Button 0 is OK, by its place in the list above; any other answer counts as a cancel.
        const bool ok = answer.action == UserAnswer::Action::Button && answer.button == 0;
        // OK without typed text returns the default, just as the dialog does when its prefilled
        // text is left alone.
        return ok ? (answer.typed ? answer.text : Default) : QString();
    }
    if (!CanShowWindows()) {
        LogMessage(QStringLiteral("no window to ask: ") + Prompt);
        return QString();
    }
    frmInputBox dialog(DialogOwner());
    dialog.setPrompt(Prompt);
    dialog.setWindowTitle(title);
    dialog.setText(Default);
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Converted from pixels because the dialog's constants and the optional position are in twips;
    // TwipsPoint turns the result back for move.
    const QSize screenTwips = screen ? QSize(screen->geometry().width() * TwipsPerPixelX(),
                                             screen->geometry().height() * TwipsPerPixelY())
                                     : QSize();
    const QPoint at = InputBoxPosition(screenTwips, {frmInputBox::kWidth, frmInputBox::kHeight}, XPos, YPos);
    dialog.move(TwipsPoint(at.x(), at.y()));
    dialog.exec();
    return dialog.InputResults;
}

frmInputBox::frmInputBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmInputBox"));
    ApplyDialogFont(*this, true); // the controls made below take it from the form
    setModal(true);
    setFixedSize(TwipsSize(kWidth, kHeight));

    lblPrompt = new QLabel(this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    lblPrompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPrompt->setTextFormat(Qt::PlainText);
    PlaceInTwips(lblPrompt, 120, 120, 4200, 855);

    txtResults = new QLineEdit(this);
    txtResults->setObjectName(QStringLiteral("txtResults"));
    PlaceInTwips(txtResults, 120, 1080, 5535, 315);
    txtResults->installEventFilter(this);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    PlaceInTwips(cmdOK, 4440, 120, 1215, 375);
    connect(cmdOK, &QPushButton::clicked, this, &frmInputBox::cmdOK_Click);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceInTwips(cmdCancel, 4440, 600, 1215, 375);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInputBox::cmdCancel_Click);
    // Esc is the cancel button's key.
    connect(this, &QDialog::rejected, this, [this] {
        // The Cancel button, Esc and the title bar's close button all end in reject(), so this one
        // handler clears the result for each of them.
        InputSucceeded = false;
        InputResults.clear();
    });
}

void frmInputBox::setPrompt(const QString &prompt) {
    lblPrompt->setText(prompt);
}

void frmInputBox::setText(const QString &text) {
    txtResults->setText(text);
}

void frmInputBox::cmdOK_Click() {
    // The results are stored before accept() ends exec(), after which InputBoxEx reads
    // InputResults.
    InputSucceeded = true;
    InputResults = txtResults->text();
    accept();
}

void frmInputBox::cmdCancel_Click() {
    reject();
}

// Filters the events of txtResults, installed in the constructor, to select the text whenever the
// box gains the focus, so that typing replaces the default.
bool frmInputBox::eventFilter(QObject *watched, QEvent *event) {
    // Entering the box selects its whole text: the box's own focus handling runs first.
    if (watched == txtResults && event->type() == QEvent::FocusIn) {
        // Calling event() directly bypasses the event filters, so this does not come back here.
        // Selecting must follow it, since the box's own handling may change the selection.
        txtResults->event(event);
        txtResults->selectAll();
        // The box has already had the event; returning false would deliver it a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kv
