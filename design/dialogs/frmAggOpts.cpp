// frmAggOpts.cpp - the Create Combined Device dialog.
#include "design/dialogs/frmAggOpts.h"

#include "design/dialogs/DialogParts.h"
#include "design/dialogs/NameTyping.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Asks for the identifier of a combined device and reports the answer in accepted as well as in
// the dialog's result. The constructor proposes a name and connects the box so that OK is
// available only while it holds text. Key presses in the box pass through eventFilter first, which
// can refuse them. List1 starts out empty.
constexpr kv::Caption kAggOptsCaptions[] = {
    {"frmAggOpts", 2006},  {"Frame1", 2389},      {"Frame3", 2002},
    {"Command1(0)", 2005}, {"Command1(1)", 2004}, {"Command1(2)", 2003},
};

constexpr int kLongestIdentifier = 25; // typing stops once it holds more

} // namespace

frmAggOpts::frmAggOpts(int itemsOnSheet, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      Beep([] { QApplication::beep(); }) {
    setObjectName(QStringLiteral("frmAggOpts"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->installEventFilter(this);
    (new QVBoxLayout(Frame1))->addWidget(Text1);
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    List1 = new QListWidget(Frame3);
    List1->setObjectName(QStringLiteral("List1"));
    (new QVBoxLayout(Frame3))->addWidget(List1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i)
        Command1[std::size_t(i)] =
            addCommandButton(this, i, buttons, u"FRMAGGOPTS", [this](int index) { Command1_Click(index); });
    Command1[0]->setDefault(true);
    // Connected before the proposed name is set below, so that setting it already brings the OK
    // button into the right state.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString &text) {
        kv::RunTraced({u"FRMAGGOPTS", u"+Text1_Change"}, [&] { Command1[0]->setEnabled(!text.isEmpty()); });
    });
    auto *column = new QVBoxLayout(this);
    column->addWidget(Frame1);
    column->addWidget(Frame3);
    column->addLayout(buttons);

    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kAggOptsCaptions);
    if (QWidget *main = kv::FindMDIForm())
        setWindowIcon(main->windowIcon());
    adjustSize();
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOnScreen(this);
    // With 4 items on the sheet the proposed name carries the number 5.
    Text1->setText(kv::LoadResText(2387).arg(itemsOnSheet + 1));
    kv::SetHelpKey(*this, {Command1[2]});
}

frmAggOpts::~frmAggOpts() {
    kv::SaveFormPosition(*this);
}

void frmAggOpts::Command1_Click(int Index) {
    switch (Index) {
    case 0:
        // Set before accept ends the dialog. Esc does not come through here, and then accepted
        // keeps its initial false.
        accepted = true;
        accept();
        break;
    case 1:
        accepted = false;
        reject();
        break;
    default:
        kv::OpenHelp(kv::Help::CombinedDeviceOptions, this);
        break;
    }
}

// Returning true swallows a refused key, so the box never sees it. Focus events are passed on
// after the text is selected, as the box still needs them itself.
bool frmAggOpts::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Text1) {
        if (event->type() == QEvent::KeyPress) {
            if (RefusedAsTooLong(*Text1, *static_cast<QKeyEvent *>(event), kLongestIdentifier)) {
                // Beep may be replaced or emptied; without it the key is refused in silence.
                if (Beep)
                    Beep();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            SelectAllOnEntry(Text1);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvdesign
