// AskQuestion.h - the logic of the question box frmAsk: which buttons it shows with
// which captions, where everything stands (twips), and which answer a click, a key or
// Esc gives. frmAsk displays it; the answer provider's answers go through it too.
#pragma once

#include "foundation/AnswerProvider.h"

#include <QString>

namespace kv {

class AskQuestion {
public:
    // The form as drawn, in twips.
    static constexpr int kFormWidth = 6600, kFormHeight = 2745;
    static constexpr int kPromptLeft = 840, kPromptTop = 120, kPromptWidth = 5160;
    static constexpr int kButtonWidth = 1695, kButtonHeight = 495;
    static constexpr int kButtonLefts[3] = {600, 2400, 4200};
    static constexpr int kCheckLeft = 600, kCheckWidth = 5295, kCheckHeight = 255;

    struct Button {
        QString caption;
        bool visible = false;
        int left = 0;
    };

    // Style: the message-box bits; yes/no (4) gives Yes and No, else OK and Cancel.
    static AskQuestion userQuery(const QString &prompt, int style, const QString &title, bool showCheckbox);
    // One to three buttons (more are taken as three); CheckBoxCaption, when not empty,
    // replaces "Don't ask this question again.".
    static AskQuestion customQuery(const QString &prompt, int buttonCount, const QString &title,
                                   bool showCheckbox, const QString &caption1, const QString &caption2,
                                   const QString &caption3, const QString &checkBoxCaption);

    // Places the buttons, the check box and the form's inner height below a prompt of
    // the given height (twips).
    void layout(int promptHeight);

    // The answer of button 0..2: custom mode its number from 1, else OK 1, Cancel 2,
    // Yes 6, No 7; negated when the check box is ticked.
    int answerForButton(int index, bool ticked) const;
    // The visible button a typed character clicks, -1 when none.
    int buttonForKey(QChar key) const;
    // The answer the user's action gives (0 for Esc or a key that clicks nothing).
    int resolve(const UserAnswer &answer) const;
    // The question as the answer provider sees it.
    Question question() const;

    bool custom = false;
    int style = 0;
    QString prompt, title;
    bool showCheckbox = false;
    QString checkboxCaption;
    Button buttons[3];
    int promptWidth = kPromptWidth;
    int promptHeight = 0;
    int buttonsTop = 0, checkTop = 0;
    int innerWidth = kFormWidth, innerHeight = kFormHeight;

private:
    QList<int> visibleButtons() const;
};

} // namespace kv
