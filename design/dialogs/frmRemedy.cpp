// frmRemedy.cpp - the adaptor dialog's controls and buttons.
#include "design/dialogs/frmRemedy.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/HelpContexts.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// The strings match the object names the constructor gives the controls, index in brackets
// included, so renaming a control means changing its row here. Command1(2) has no row and keeps
// the literal text set in the constructor.
constexpr kv::Caption kRemedyCaptions[] = {
    {"frmRemedy", 3232}, {"Label1", 3231},      {"Frame1(0)", 3230},
    {"Frame1(1)", 3229}, {"Command1(0)", 3228}, {"Command1(1)", 3227},
};

} // namespace

frmRemedy::frmRemedy(QWidget *over)
    : QDialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmRemedy"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    auto *lists = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Frame1[i] = new QGroupBox(this);
        Frame1[i]->setObjectName(QStringLiteral("Frame1(%1)").arg(i));
        List1[i] = new QListWidget(Frame1[i]);
        List1[i]->setObjectName(QStringLiteral("List1(%1)").arg(i));
        List1[i]->setMinimumSize(220, 160);
        (new QVBoxLayout(Frame1[i]))->addWidget(List1[i]);
        lists->addWidget(Frame1[i]);
        connect(List1[i], &QListWidget::itemClicked, this, [this] {
            kv::RunTraced({u"FRMREMEDY", u"+List1_Click"}, [&] { List1_Click(); });
        });
        connect(List1[i], &QListWidget::itemDoubleClicked, this, [this] {
            kv::RunTraced({u"FRMREMEDY", u"+List1_DblClick"}, [&] { List1_DblClick(); });
        });
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 3; ++i) {
        Command1[i] = new QPushButton(this);
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        buttons->addWidget(Command1[i]);
        connect(Command1[i], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"FRMREMEDY", u"+Command1_Click"}, [&] { Command1_Click(i); });
        });
    }
    Command1[2]->setText(QStringLiteral("Help"));
    Command1[0]->setDefault(true);
    // Accepting stays off until both lists have a current row; showState turns it on through
    // List1_Click if the logic already proposes both.
    Command1[0]->setEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);

    kv::ApplyDialogFont(*this, true);
    kv::SetCaptions(*this, kRemedyCaptions);
    adjustSize();
    kv::SetHelpKey(*this, {Command1[2]});
}

frmRemedy::~frmRemedy() = default;

// The logic does the search and calls back into askUser when it needs an answer. The callback
// ignores its argument because askUser works on m_logic directly.
kvf::PortPtr frmRemedy::objGetRemedyPort(qint64 lngChassisID, cScreenObject &objScreenObj,
                                         const kvf::PortPtr &RemotePort, vb::Long media) {
    return m_logic.objGetRemedyPort(lngChassisID, objScreenObj, RemotePort, media,
                                    [this](RemedyLogic &) { return askUser(); });
}

// Runs one question from start to end. The answer is cleared first, so an earlier acceptance
// cannot be taken for this one, and the lists are filled before the dialog is placed and run.
bool frmRemedy::askUser() {
    booAccepted = false;
    showState();
    // Centred over the connection dialog that asked.
    if (const QWidget *over = parentWidget()) {
        // Half the difference in size is added to the parent's corner: a parent at x 100 and 800
        // wide, with a dialog 500 wide, gives 100 + 150 = 250.
        const QRect o = over->frameGeometry(), self = frameGeometry();
        move(o.x() + (o.width() - self.width()) / 2, o.y() + (o.height() - self.height()) / 2);
    }
    {
        const kv::DefaultPointerScope asking;
        RunModal(*this, m_runModal);
    }
    // The rows go back to the logic whatever the answer was, and are -1 for a list without a
    // current row, so the return value must be looked at first.
    m_logic.portIndex = List1[0]->currentRow();
    m_logic.cableIndex = List1[1]->currentRow();
    return booAccepted;
}

void frmRemedy::showState() {
    setWindowTitle(m_logic.caption);
    Frame1[0]->setTitle(m_logic.frame0);
    const QList<ConnOptionsEntry> *entries[2] = {&m_logic.ports, &m_logic.cables};
    const int chosen[2] = {m_logic.portIndex, m_logic.cableIndex};
    for (int i = 0; i < 2; ++i) {
        List1[i]->clear();
        for (const ConnOptionsEntry &e : *entries[i])
            List1[i]->addItem(e.text);
        // An index of -1 leaves the list without a current row.
        List1[i]->setCurrentRow(chosen[i]);
    }
    // Called by hand because setCurrentRow does not emit itemClicked, and the button would keep
    // the state of the last question.
    List1_Click();
}

void frmRemedy::Command1_Click(int Index) {
    switch (Index) {
    case 0:
        booAccepted = true;
        // The dialog is only hidden, not destroyed, so askUser can still read the chosen rows from
        // the lists.
        hide();
        break;
    case 1:
        m_logic.removeAdaptor();
        booAccepted = false;
        hide();
        break;
    case 2:
        kv::OpenHelp(kv::Help::AdaptorDevice, this);
        break;
    default:
        break;
    }
}

void frmRemedy::List1_Click() {
    Command1[0]->setEnabled(List1[0]->currentRow() >= 0 && List1[1]->currentRow() >= 0);
}

void frmRemedy::List1_DblClick() {
    // The same test as for the button is repeated here, since Command1_Click(0) accepts without
    // checking the rows.
    if (List1[0]->currentRow() >= 0 && List1[1]->currentRow() >= 0)
        Command1_Click(0);
}

void frmRemedy::reject() {
    booAccepted = false;
    hide();
}

} // namespace kvdesign
