// AskQuestion.cpp - captions, layout and answers of the question box.
#include "foundation/AskQuestion.h"
#include "foundation/Program.h"

#include "foundation/MessageBox.h"
#include "foundation/modResource.h"

namespace kv {

namespace {

// Builds a question box as plain data and turns the user's action into a number. Both factories
// start from common() and then set captions, visibility and widths; layout() must follow once the
// prompt's height is known, since buttonsTop and checkTop stay 0 until then. question() lists only
// the visible captions, and resolve() maps a position in that list, or a key, back to an index in
// buttons and on to the answer.
constexpr int kYesNoBit = 4;

AskQuestion common(const QString &prompt, const QString &title, bool showCheckbox) {
    AskQuestion q;
    q.prompt = prompt;
    q.title = title.isEmpty() ? applicationTitle() : title;
    q.showCheckbox = showCheckbox;
    q.checkboxCaption = GetResString(2398);
    for (int i = 0; i < 3; ++i)
        q.buttons[i].left = AskQuestion::kButtonLefts[i];
    return q;
}

} // namespace

// Both widths derive from the second button: 2400 + 1695 + 600 = 4695 inside, which leaves 4695 -
// 840 - 600 = 3255 for the prompt.
AskQuestion AskQuestion::userQuery(const QString &prompt, int style, const QString &title,
                                   bool showCheckbox) {
    AskQuestion q = common(prompt, title, showCheckbox);
    q.style = style;
    // The captions and the answers both follow the yes/no bit, so that a box never shows
    // Yes and answers OK.
    const bool yesNo = style & kYesNoBit;
    q.buttons[0] = {GetResString(yesNo ? 2396 : 2010), true, kButtonLefts[0]};
    q.buttons[1] = {GetResString(yesNo ? 2397 : 2004), true, kButtonLefts[1]};
    q.buttons[2].visible = false;
    // Equal margins left and right of the two buttons.
    q.innerWidth = kButtonLefts[1] + kButtonWidth + kButtonLefts[0];
    // The box is narrower than the prompt's usual width: the prompt wraps inside it, with
    // the buttons' margin on the right, where it was cut off at the box's edge.
    q.promptWidth = q.innerWidth - kPromptLeft - kButtonLefts[0];
    return q;
}

AskQuestion AskQuestion::customQuery(const QString &prompt, int buttonCount, const QString &title,
                                     bool showCheckbox, const QString &caption1, const QString &caption2,
                                     const QString &caption3, const QString &checkBoxCaption) {
    AskQuestion q = common(prompt, title, showCheckbox);
    q.custom = true;
    // From the first button's left edge to the third's right edge: 4200 + 1695 - 600 = 5295. Two
    // buttons keep the default prompt width of 5160.
    const int span = kButtonLefts[2] + kButtonWidth - kButtonLefts[0];
    q.buttons[0] = {caption1, true, kButtonLefts[0]};
    if (buttonCount == 1) {
        q.promptWidth = span;
        q.buttons[0].left = kButtonLefts[1]; // alone, in the middle
    }
    q.buttons[1] = {caption2, buttonCount >= 2, kButtonLefts[1]};
    q.buttons[2] = {caption3, buttonCount >= 3, kButtonLefts[2]};
    if (buttonCount >= 3)
        q.promptWidth = span;
    if (!checkBoxCaption.isEmpty())
        q.checkboxCaption = checkBoxCaption;
    return q;
}

// A prompt 600 high puts the buttons at 360 + 600 = 960 and the check box at 240 + 960 + 495 =
// 1695; the inner height is 2070 with the check box, 1815 without.
void AskQuestion::layout(int height) {
    promptHeight = height;
    buttonsTop = 3 * kPromptTop + promptHeight;
    checkTop = 2 * kPromptTop + buttonsTop + kButtonHeight;
    innerHeight = kPromptTop + checkTop + (showCheckbox ? kCheckHeight : 0);
}

int AskQuestion::answerForButton(int index, bool ticked) const {
    int answer;
    if (custom)
        answer = index + 1;
    else if (style & kYesNoBit)
        answer = index == 0 ? vbYes : vbNo;
    else
        answer = index == 0 ? vbOK : vbCancel;
    // No answer is 0, so the sign can carry the tick: a ticked No gives -7.
    return ticked ? -answer : answer;
}

QList<int> AskQuestion::visibleButtons() const {
    QList<int> visible;
    for (int i = 0; i < 3; ++i)
        if (buttons[i].visible)
            visible.append(i);
    return visible;
}

int AskQuestion::buttonForKey(QChar key) const {
    const QList<int> visible = visibleButtons();
    QStringList captions;
    for (int i : visible)
        captions.append(buttons[i].caption);
    // The match is a position among the visible captions, so it is mapped back to an index in
    // buttons.
    const int found = ButtonForKey(captions, key);
    return found >= 0 ? visible[found] : -1;
}

int AskQuestion::resolve(const UserAnswer &answer) const {
    int button = -1;
    if (answer.action == UserAnswer::Action::Button) {
        const QList<int> visible = visibleButtons();
        button = answer.button >= 0 && answer.button < visible.size() ? visible[answer.button] : -1;
    } else if (answer.action == UserAnswer::Action::Key) {
        button = buttonForKey(answer.key);
    }
    // A tick counts only when the check box is shown. Esc, an unmatched key and a position out of
    // range all end as 0.
    return button >= 0 ? answerForButton(button, showCheckbox && answer.ticked) : 0;
}

Question AskQuestion::question() const {
    Question q;
    q.kind = custom ? Question::Kind::CustomQuery : Question::Kind::UserQuery;
    q.prompt = prompt;
    q.title = title;
    q.style = style;
    for (const Button &b : buttons)
        if (b.visible)
            q.buttons.append(b.caption);
    q.showCheckbox = showCheckbox;
    if (showCheckbox)
        q.checkboxCaption = checkboxCaption;
    return q;
}

} // namespace kv
