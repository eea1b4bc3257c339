// frmMultiSelect.cpp - the conversion choice: Accept only with something selected,
// Cancel leaves nothing selected.
#include "design/dialogs/frmMultiSelect.h"

#include "design/dialogs/DialogParts.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {
// Resource text numbers by control name; a control renamed in the constructor needs its entry here
// renamed too.
constexpr kv::Caption kMultiSelectCaptions[] = {
    {"frmMultiSelect", 2964}, {"Check1", 4037}, {"Command1(0)", 2962}, {"Command1(1)", 2963}};
} // namespace

frmMultiSelect::frmMultiSelect(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmMultiSelect"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(360);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    List1 = new QListWidget(Frame1);
    List1->setObjectName(QStringLiteral("List1"));
    // Each click switches one row on or off and leaves the others as they are, so several devices
    // can be picked without a modifier key.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    (new QVBoxLayout(Frame1))->addWidget(List1);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // The loop number becomes the Index of Command1_Click: 0 accepts, 1 cancels.
    for (int i = 0; i < 2; ++i)
        Command1[std::size_t(i)] = addCommandButton(this, i, buttons, u"FRMMULTISELECT",
                                                    [this](int index) { Command1_Click(index); });
    Command1[0]->setDefault(true);
    connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
        kv::RunTraced({u"FRMMULTISELECT", u"+List1_Click"}, [&] { List1_Click(); });
    });
    auto *column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Frame1);
    column->addWidget(Check1);
    column->addLayout(buttons);

    if (QWidget *main = kv::FindMDIForm())
        setWindowIcon(main->windowIcon());
    // Font and captions change how much room the controls need, so they come before adjustSize,
    // and centring comes last because it depends on the final size.
    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kMultiSelectCaptions);
    adjustSize();
    kv::CenterOverMDI(this);
}

// Runs on each change of the selection, so rows picked by keyboard or by code count as well as
// mouse clicks.
void frmMultiSelect::List1_Click() {
    Command1[0]->setEnabled(!List1->selectedItems().isEmpty());
}

// Accept leaves the selection standing in List1, where the caller reads it after the dialog has
// closed. The log takes each device's number from the row's UserRole data, not from its text.
void frmMultiSelect::Command1_Click(int Index) {
    if (Index == 0) {
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i)->isSelected())
                kv::LogTrace(QStringLiteral("you selected device %1")
                                 .arg(List1->item(i)->data(Qt::UserRole).toLongLong()));
        accept();
        return;
    }
    // Clearing also fires itemSelectionChanged, so List1_Click disables the first button before
    // reject() ends the dialog.
    List1->clearSelection();
    kv::LogTrace(QStringLiteral("you selected NOTHING!"));
    reject();
}

} // namespace kvdesign
