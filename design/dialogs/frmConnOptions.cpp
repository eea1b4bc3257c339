// frmConnOptions.cpp - the controls of the port-choice dialog and its buttons.
#include "design/dialogs/frmConnOptions.h"

#include "design/dialogs/frmAggList.h"
#include "design/model/ItemActual.h"
#include "design/model/ModelContext.h"
#include "design/model/ShellServices.h"
#include "design/model/States.h"
#include "foundation/Fonts.h"
#include "foundation/FormPosition.h"
#include "foundation/Help.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/ScreenPointer.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/WindowPlacement.h"
#include "foundation/modResource.h"
#include "platform/common/Identity.h"
#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvdesign {

// Puts the state kept in m_logic on the screen and passes the user's choices back to it. Handlers
// that change the logic call showState() afterwards, which rebuilds the lists and sets the
// buttons; the constructor does not, so the lists are empty until that call. Accept, Cancel and
// the whiteboard button only hide the dialog and leave the outcome in booAccepted, booWhiteboard
// and objRemedyPort. From construction to destruction the dialog is registered as the framework's
// owner window.
frmConnOptions::frmConnOptions(ModelContext &model, RemedyChooser &remedies, QWidget *parent)
    : QDialog(parent), m_model(model), m_remedies(remedies), m_logic(model.states, remedies) {
    setObjectName(QStringLiteral("frmConnOptions"));
    setWindowTitle(kv::GetResString(2191));
    auto *layout = new QVBoxLayout(this);

    Frame1 = new QGroupBox(kv::GetResString(2188), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *problem = new QHBoxLayout(Frame1);
    Label1 = new QLabel(kv::GetResString(2190), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Plain text keeps Qt from reading characters in the message as markup.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setWordWrap(true);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdExplain = new QPushButton(kv::GetResString(2189), Frame1);
    cmdExplain->setObjectName(QStringLiteral("cmdExplain"));
    problem->addWidget(Label1, 1);
    problem->addWidget(cmdExplain);
    layout->addWidget(Frame1);

    Frame4 = new QGroupBox(kv::GetResString(2185), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto *ports = new QVBoxLayout(Frame4);
    lstOptions = new QListWidget(Frame4);
    lstOptions->setObjectName(QStringLiteral("lstOptions"));
    Command2 = new QPushButton(kv::GetResString(2184), Frame4);
    Command2->setObjectName(QStringLiteral("Command2"));
    ports->addWidget(lstOptions);
    ports->addWidget(Command2, 0, Qt::AlignRight);
    layout->addWidget(Frame4, 1);

    Frame3 = new QGroupBox(kv::GetResString(2186), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto *alternatives = new QHBoxLayout(Frame3);
    lstMedia = new QListWidget(Frame3);
    lstMedia->setObjectName(QStringLiteral("lstMedia"));
    Command3 = new QPushButton(QStringLiteral("?"), Frame3);
    Command3->setObjectName(QStringLiteral("Command3"));
    QFont big = Command3->font();
    big.setPointSize(12);
    Command3->setFont(big);
    Command3->setToolTip(kv::GetResString(2180));
    alternatives->addWidget(lstMedia, 1);
    alternatives->addWidget(Command3, 0, Qt::AlignTop);
    layout->addWidget(Frame3);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *bottom = new QVBoxLayout(Picture1);
    bottom->setContentsMargins(0, 0, 0, 0);
    Frame2 = new QGroupBox(kv::GetResString(2179), Picture1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *options = new QVBoxLayout(Frame2);
    // These arrays run in parallel: index i picks the caption and the starting value of one
    // option. copyChecksToSettings() stores the boxes by the same order, so all three places must
    // change together.
    const int checkTexts[3] = {2181, 2182, 2180};
    const bool checkValues[3] = {kv::settings().booAcceptDefaults, m_model.shell.whiteboardMode(),
                                 kv::settings().booEvaluateAlternativeMedia};
    for (int i = 0; i < 3; ++i) {
        auto *row = new QHBoxLayout;
        SSRibbon1[i] = new QToolButton(Frame2);
        SSRibbon1[i]->setObjectName(QStringLiteral("SSRibbon1_%1").arg(i));
        SSRibbon1[i]->setCheckable(true);
        SSRibbon1[i]->setChecked(checkValues[i]);
        Check1[i] = new QCheckBox(kv::GetResString(checkTexts[i]), Frame2);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        Check1[i]->setChecked(checkValues[i]);
        // The ribbon button and its check box mirror each other; the button shows its state
        // pressed in, the check box alone carries the check mark.
        connect(Check1[i], &QCheckBox::toggled, SSRibbon1[i], &QToolButton::setChecked);
        // The pair of connections does not run in circles, because toggled is emitted only when
        // the state really changes.
        connect(SSRibbon1[i], &QToolButton::toggled, Check1[i], &QCheckBox::setChecked);
        row->addWidget(SSRibbon1[i]);
        row->addWidget(Check1[i], 1);
        options->addLayout(row);
    }
    bottom->addWidget(Frame2);
    auto *buttons = new QHBoxLayout;
    // The position in this list is the index Command1_Click() switches on: 0 accepts, 1 cancels, 2
    // opens help and 3 chooses the whiteboard.
    const int buttonTexts[4] = {2176, 2177, 2178, 2183};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(kv::GetResString(buttonTexts[i]), Picture1);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        buttons->addWidget(Command1[i]);
    }
    Command1[0]->setDefault(true);
    // Enter accepts: the focus starts on Accept, not on the first button of the dialog.
    Command1[0]->setFocus();
    bottom->addLayout(buttons);
    layout->addWidget(Picture1);

    connect(Command2, &QPushButton::clicked, this, &frmConnOptions::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmConnOptions::Command3_Click);
    connect(cmdExplain, &QPushButton::clicked, this, &frmConnOptions::cmdExplain_Click);
    connect(lstMedia, &QListWidget::itemClicked, this, &frmConnOptions::lstMedia_Click);
    connect(lstMedia, &QListWidget::itemDoubleClicked, this, &frmConnOptions::lstMedia_DblClick);
    connect(lstOptions, &QListWidget::itemDoubleClicked, this, &frmConnOptions::lstOptions_DblClick);
    connect(lstOptions, &QListWidget::itemPressed, this, &frmConnOptions::lstOptions_Press);

    // The framework's windows opened from here (the device editor) belong to this dialog.
    m_previousOwner = kvcomm::KVGetMDIFormHWnd();
    kvcomm::KVSetMDIFormHWnd(this);
    kv::ApplyDialogFont(*this, true);
    // This is the size for a dialog with no restored position; it is set first so that a restored
    // one can replace it and centring can use it.
    resize(520, 560);
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOnScreen(this);
    kv::SetHelpKey(*this, {Command1[2]});
}

frmConnOptions::~frmConnOptions() {
    kv::SaveFormPosition(*this);
    // Ownership goes back to the window that had it, or to the main window when there was none, so
    // the framework does not keep a pointer to a destroyed dialog.
    kvcomm::KVSetMDIFormHWnd(m_previousOwner ? m_previousOwner : m_model.shell.mainWindow());
}

// Everything is rebuilt from m_logic, so a choice made only in the widgets is lost unless it was
// copied there first.
void frmConnOptions::showState() {
    const ConnOptionsLogic &l = m_logic;
    setWindowTitle(l.caption);
    Frame1->setTitle(l.frame1);
    Label1->setText(l.label1);
    Frame4->setTitle(l.frame4);
    lstOptions->clear();
    for (const ConnOptionsEntry &e : l.options)
        lstOptions->addItem(e.text);
    // Clearing the list dropped the selection, so it is set again from the logic; -1 leaves no row
    // selected. Rows follow the order of l.options, which lets Command1_Click() use a row as an
    // index into it.
    lstOptions->setCurrentRow(l.optionsIndex);
    lstMedia->clear();
    for (const ConnOptionsEntry &e : l.media)
        lstMedia->addItem(e.text);
    // Setting the row from code does not emit itemClicked, so this does not call lstMedia_Click()
    // again.
    lstMedia->setCurrentRow(l.mediaIndex);
    Command1[0]->setEnabled(l.acceptEnabled);
    // The members of a group start alike: no configuring, no options, no whiteboard.
    Command2->setVisible(!l.groupStartLayout);
    // A combined device's contents dialog, while it is open, owns the device's configuration.
    Command2->setEnabled(l.configureEnabled && !m_model.states.booWaitIcon && !frmAggList::loaded());
    Frame2->setVisible(!l.groupStartLayout);
    // The alternatives need both conditions: the logic asks for them and this is not the start of
    // a group layout.
    Frame3->setVisible(l.showAlternatives && !l.groupStartLayout);
    Command1[3]->setEnabled(!l.groupStartLayout);
}

// Two of the options are program settings, while the whiteboard mode belongs to the shell.
void frmConnOptions::copyChecksToSettings() {
    kv::settings().booAcceptDefaults = Check1[0]->isChecked();
    m_model.shell.setWhiteboardMode(Check1[1]->isChecked());
    kv::settings().booEvaluateAlternativeMedia = Check1[2]->isChecked();
}

void frmConnOptions::Command1_Click(int index) {
    KV_TRACE(u"FRMCONNOPTIONS", u"+Command1_Click");
    try {
        // This runs for all four buttons, so changed check boxes are kept even when the user then
        // cancels or only asks for help.
        copyChecksToSettings();
        // The selected row is handed to the logic, where it remains available after the dialog is
        // hidden.
        m_logic.optionsIndex = lstOptions->currentRow();
        switch (index) {
        case 0: { // Accept
            const int row = lstOptions->currentRow();
            // With ports in the list, the selected row is the whole answer. When adaptors are
            // listed, a port on a remedy device has to be obtained first.
            if (!m_logic.booShowingAdaptors) {
                booAccepted = true;
                hide();
                break;
            }
            // With no row selected, currentRow() is -1 and the id becomes -1 too; the test for
            // rowId > 0 below then skips the remedy.
            const qint64 rowId =
                row >= 0 && row < m_logic.options.size() ? m_logic.options[row].itemData : -1;
            // The buttons are off while the remedy is obtained, so a second click cannot start
            // another one or close the dialog meanwhile.
            for (QPushButton *b : Command1)
                b->setEnabled(false);
            // In line drawing mode the remedy call also receives the source port; in other states
            // it receives null.
            const bool atTheEnd = m_model.states.st_state == ST_LineDrawMode;
            kvf::PortPtr port;
            cScreenObject *item = m_logic.surrogate() ? m_logic.surrogate()->objScreenObject : nullptr;
            if (rowId > 0 && item) {
                const kv::WaitPointer working;
                port = m_remedies.objGetRemedyPort(rowId, item, atTheEnd ? m_logic.sourcePort() : nullptr,
                                                   m_logic.SelectedMedia(), this);
            }
            // The dialog closes only if a port came back. Otherwise it stays open with nothing
            // accepted.
            if (port) {
                kv::LogTrace(QStringLiteral("returning a port on an auto-instantiated remedy device..."));
                objRemedyPort = port;
                booAccepted = true;
                hide();
            }
            // Nothing chosen: another entry may be tried.
            for (QPushButton *b : Command1)
                b->setEnabled(true);
            break;
        }
        case 1:
            booAccepted = false;
            hide();
            break;
        case 2:
            kv::OpenHelp(kv::Help::ConnectionOptions, this);
            break;
        case 3:
            // booAccepted is not touched here, so the caller has to look at booWhiteboard to
            // recognise this way out.
            booWhiteboard = true;
            hide();
            break;
        default:
            break;
        }
    } catch (...) {
        // Errors are dealt with inside the handler, as Qt does not support exceptions that leave a
        // slot and pass through its event loop.
        kvTrace.handleError();
    }
}

void frmConnOptions::Command2_Click() {
    KV_TRACE(u"FRMCONNOPTIONS", u"+Command2_Click");
    try {
        bool edited = false;
        try {
            // Without a surrogate, && skips the edit and the display is still refreshed below.
            edited = m_logic.surrogate() && m_logic.surrogate()->ObjectEdit(false);
        } catch (const vb::VbError &e) {
            // A VbError from the editor is logged and ends the handler with the display unchanged;
            // other exceptions go to the outer handler.
            kv::LogMessage(QStringLiteral("Error returned from object edit. Error code %1: %2")
                               .arg(e.number())
                               .arg(e.description()));
            return;
        }
        Q_UNUSED(edited);
        // The refresh does not depend on the edit's return value. It lists the ports and evaluates
        // the alternatives again, since configuring the device can change both.
        m_logic.FreshenDisplay(ConnOptionsLogic::ListPorts | ConnOptionsLogic::EvaluateAlternatives);
        showState();
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmConnOptions::Command3_Click() {
    KV_TRACE(u"FRMCONNOPTIONS", u"+Command3_Click");
    try {
        // The wait cursor is removed on the normal path and in the handler, so an error in the
        // loop does not leave it showing.
        setCursor(Qt::WaitCursor);
        m_logic.loopAltMedia();
        unsetCursor();
        showState();
    } catch (...) {
        unsetCursor();
        kvTrace.handleError();
    }
}

void frmConnOptions::cmdExplain_Click() {
    KV_TRACE(u"FRMCONNOPTIONS", u"+cmdExplain_Click");
    try {
        // The help topic comes from the logic, so the explanation belongs to the problem it
        // currently holds.
        kv::ShowRulesHelp(m_logic.lngHelpContext, this);
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmConnOptions::lstMedia_Click() {
    KV_TRACE(u"FRMCONNOPTIONS", u"+lstMedia_Click");
    try {
        // The row is read before showState() clears the list. That call deletes the clicked item
        // during its own signal, so a pointer to the item must not be used afterwards.
        m_logic.lstMedia_Click(lstMedia->currentRow());
        showState();
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmConnOptions::lstMedia_DblClick() {
    KV_TRACE(u"FRMCONNOPTIONS", u"+lstMedia_DblClick");
    try {
        kv::LogTrace(QStringLiteral("on lstMedia_DblClick, consider setting the current media to the "
                                    "double-clicked entry!"));
        // The type and subtype come from m_logic and not from the row, so they are those the logic
        // holds at that moment. The dialog stays open.
        m_model.Media.SetCurrentSubtype(m_logic.intMedType, m_logic.intMedSubType);
        m_model.Media.SetCurrentMedia(m_logic.intMedType);
    } catch (...) {
        kvTrace.handleError();
    }
}

void frmConnOptions::lstOptions_DblClick() {
    // A double-click takes the full Accept path, including the copying of the check boxes and the
    // fetching of a remedy port.
    Command1_Click(0);
}

void frmConnOptions::lstOptions_Press() {
    // Pressing on an entry makes Accept available at once; the next showState() sets it from the
    // logic again.
    Command1[0]->setEnabled(lstOptions->currentRow() >= 0);
}

} // namespace kvdesign
