// frmAsk.h - the question box: a prompt, up to three buttons with free captions and the
// optional check box "Don't ask this question again.", whose tick negates the answer.
#pragma once

#include "foundation/AskQuestion.h"
#include "foundation/ScreenPointer.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kv {

// Buttons of Style's yes/no bit (Yes 6, No 7) or else OK 1 and Cancel 2; negated when
// the box was ticked; 0 after Esc.
int UserQuery(const QString &Prompt, int Style, const QString &Title = {}, bool ShowCheckbox = false);
// The number of the button from 1, negated when the box was ticked; 0 after Esc, and 0
// at once without a dialog when ButtonCount is below 1.
short CustomQuery(const QString &Prompt, int ButtonCount, const QString &Title = {},
                  bool ShowCheckbox = false, const QString &Button1Caption = {},
                  const QString &Button2Caption = {}, const QString &Button3Caption = {},
                  const QString &CheckBoxCaption = {});

class frmAsk : public QDialog {
public:
    explicit frmAsk(const AskQuestion &question, QWidget *parent = nullptr);
    int answer() const { return m_answer; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Command1_Click(int index);

    AskQuestion m_question;
    int m_answer = 0;
    DefaultPointerScope m_pointer; // the pointer found at load comes back at unload

    QLabel *Label1;
    QPushButton *Command1[3]; // objectNames Command1_0 .. Command1_2
    QCheckBox *SSCheck1;
};

} // namespace kv
