// frmDefaultLayoutOptions.cpp - the Make Default question.
#include "design/dialogs/frmDefaultLayoutOptions.h"

#include "foundation/Fonts.h"
#include "foundation/HelpContexts.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// The texts of the two boxes by what is made the default; none for an unknown kind.
std::array<int, 2> boxTexts(int intType) {
    // The captions depend only on the kind, and kinds 1 and 6 share one pair.
    switch (intType) {
    case 1:
    case 6:
        return {2270, 2271};
    case 2:
        return {2268, 2269};
    case 8:
        return {2272, 2273};
    case -1:
        return {3189, 3190};
    default:
        // Zero means there is no text to load: the constructor then leaves the box without a
        // caption instead of asking for resource 0.
        return {0, 0};
    }
}

} // namespace

// The window hints give a title bar without a close button, so the dialog is left by its buttons
// or by Esc.
frmDefaultLayoutOptions::frmDefaultLayoutOptions(int type, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), intType(type) {
    setObjectName(QStringLiteral("frmDefaultLayoutOptions"));
    setWindowTitle(kv::LoadResText(2266));
    Frame1 = new QGroupBox(kv::LoadResText(2267), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *boxes = new QVBoxLayout(Frame1);
    const std::array<int, 2> texts = boxTexts(intType);
    for (int i = 0; i < 2; ++i) {
        chkApplyTo[size_t(i)] =
            new QCheckBox(texts[size_t(i)] ? kv::LoadResText(texts[size_t(i)]) : QString(), Frame1);
        chkApplyTo[size_t(i)]->setObjectName(QStringLiteral("chkApplyTo(%1)").arg(i));
        boxes->addWidget(chkApplyTo[size_t(i)]);
        // The clicked signal comes from the user only, so ticking a box from code does not run
        // chkApplyTo_Click.
        connect(chkApplyTo[size_t(i)], &QCheckBox::clicked, this, [this] {
            kv::RunTraced({u"DLAYOPT", u"+chkApplyTo_Click"}, [&] { chkApplyTo_Click(); });
        });
    }
    // The first box starts ticked, which agrees with Command2[0] being enabled from the start.
    // Starting with both boxes clear would need a call to chkApplyTo_Click here.
    chkApplyTo[0]->setChecked(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The order of the captions sets the button indexes, and Command2_Click switches on these: 0
    // accepts, 1 cancels, 2 opens the help.
    const int captions[3] = {2276, 2275, 2274};
    for (int i = 0; i < 3; ++i) {
        Command2[size_t(i)] = new QPushButton(kv::LoadResText(captions[i]), this);
        Command2[size_t(i)]->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        buttons->addWidget(Command2[size_t(i)]);
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"DLAYOPT", u"+Command2_Click"}, [&] { Command2_Click(i); });
        });
    }
    Command2[0]->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    kv::ApplyDialogFont(*this, true);
    // The size is frozen after the font is applied, because the size hint depends on the font.
    setFixedSize(sizeHint());
    kv::SetHelpKey(*this, {Command2[2]});
}

// At least one box must be ticked to accept, so Apply is 1, 2 or 3 after the accept button and
// never 0.
void frmDefaultLayoutOptions::chkApplyTo_Click() {
    Command2[0]->setEnabled(chkApplyTo[0]->isChecked() || chkApplyTo[1]->isChecked());
}

void frmDefaultLayoutOptions::Command2_Click(int Index) {
    switch (Index) {
    case 0:
        Result = true;
        // Each box adds its own bit: the first alone gives 1, the second alone 2, both together 3.
        Apply = (chkApplyTo[0]->isChecked() ? 1 : 0) + (chkApplyTo[1]->isChecked() ? 2 : 0);
        accept();
        break;
    case 1:
        // Result stays false and Apply stays 0, which is how a caller sees that nothing was
        // chosen.
        reject();
        break;
    case 2:
        kv::OpenHelp(kv::Help::MakeDefault, this);
        break;
    }
}

} // namespace kvdesign
