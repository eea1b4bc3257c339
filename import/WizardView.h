// WizardView.h - what the wizard's window shows, as the logic sets it: every control's
// caption, visibility and enabled state, the lists' entries, the status line and the help
// context. The window paints it after each event; tests read it directly.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace kvimport {

struct ControlView {
    bool visible = false;
    bool enabled = true;
    QString caption;
};

struct LabelView : ControlView {
    int height = 255; // twips; the long texts of screens 1 and 2 take 3000
    bool wordWrap = false;
};

struct ListView {
    bool visible = false;
    QStringList items;
    int listIndex = -1; // the selected entry, -1 for none
};

struct ComboView {
    bool visible = false;
    bool enabled = true;
    QStringList items;
    QString text;
};

struct WizardView {
    QString caption;
    std::array<ControlView, 3> OptionButton;
    int optionSelected = -1; // the OptionButton that is on
    ComboView Combo1;
    ControlView Command2, Previous, NextButton, Cancel, Help;
    LabelView Label1, Label2, Label3;
    ListView List2;
    bool Grid1Visible = false;
    bool Grid2Visible = false;
    bool ImportOutlineVisible = false;
    QString ImportStatus;
    int HelpContextID = 0;
};

} // namespace kvimport
