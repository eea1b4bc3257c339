// frmSuggestWizard.cpp - the wizard's controls, painted from its logic.
#include "design/views/frmSuggestWizard.h"

#include "design/model/States.h"
#include "design/model/frmExtraResources.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/Help.h"
#include "foundation/MessageBox.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/controls/ControlDrag.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

namespace kvdesign {

namespace {

// Builds a dialog of seven stacked panels, passes what the user does to m_logic and paints the
// controls from the logic's fields. Input arrives through the connected signals, the key and close
// handlers and the event filter on the result list. The way back runs through the SuggestWizardUi
// overrides, chiefly showState, which holds m_painting so that its own writes are not taken for
// input. Result rows bypass showState: resultsCleared and resultAdded change lstResults directly,
// and a row's chassis id later feeds a drag or the quick look. Controls must be built and
// connected before Form_Load runs, because the logic paints through them.
constexpr QStringView kModule = u"SUGGWIZ";

// The panels' place and the margins around them, in twips.
constexpr double kMargin = 120;
// The rows below stack from these sizes: the buttons start at 120 + 3360 + 120 = 3600 and the
// status line at 3600 + 390 + 150 = 4140, so changing the panel height moves both.
constexpr double kPanelWidth = 7200;
constexpr double kPanelHeight = 3360;
constexpr double kButtonTop = kMargin + kPanelHeight + 120;
constexpr double kButtonWidth = 1440;
constexpr double kButtonHeight = 390;
constexpr double kStatusTop = kButtonTop + kButtonHeight + 150;
constexpr double kStatusHeight = 330;

// Pairs control names with string resource ids. The names must match those given in buildControls.
// cmdCancel is absent because its caption changes while the wizard runs and is painted by
// showState.
const kv::Caption kWizardCaptions[] = {
    {"frmSuggestWizard", 3524}, {"cmdHelp", 3516},      {"cmdPrevious", 3517}, {"cmdNext", 3519},
    {"SSOption1(1)", 3520},     {"SSOption1(0)", 3521}, {"Label1", 3497},      {"Label2", 3498},
};

// Makes a list show entries, keeping it as it is when it shows them already.
void syncList(QListWidget *list, const QStringList &entries) {
    // The length is compared first, so item(i) exists for the rows visited, and the loop stops at
    // the first difference.
    bool same = list->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = list->item(i)->text() == entries[i];
    if (same)
        return;
    // Refilling drops the current row and the selection, so showState sets both again after this
    // call. A list that already matches is left alone and keeps its scroll position.
    list->clear();
    list->addItems(entries);
}

// A row of -1 leaves the list without a current entry. The entries have to be in place first,
// since a row that does not exist yet cannot become current.
void syncCurrent(QListWidget *list, int row) {
    if (list->currentRow() != row)
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

} // namespace

// m_services is filled before m_logic because the logic is constructed from its members; the
// declaration order in the class keeps it so. The control pointers are declared after m_logic, so
// the logic must not call back into the dialog from its constructor.
frmSuggestWizard::frmSuggestWizard(SuggestWizardServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_services(std::move(services)), m_logic(m_services.deviceDatabase, *this, m_services.states) {
    setObjectName(QStringLiteral("frmSuggestWizard"));
    // Other windows have to stay usable while the wizard is open, since results are dragged out of
    // it.
    setModal(false);
    buildControls();
    connectControls();
    kv::RunTraced({kModule, u"+Form_Load"}, [this] {
        kv::ApplyDialogFont(*this, true);
        kv::SetCaptions(*this, kWizardCaptions);
        cmdCancel->setText(kv::GetResString(2004));
        // The size comes to 7440 by 4470 twips and is fixed before the position is restored or
        // centred, so that placing works with the final size.
        setFixedSize(kv::TwipsSize(kPanelWidth + 2 * kMargin, kStatusTop + kStatusHeight));
        if (!kv::RestoreFormPosition(*this, true))
            kv::CenterOverMDI(this);
        // This comes last: it may call showState, which needs the controls and their connections.
        m_logic.Form_Load();
    });
}

frmSuggestWizard::~frmSuggestWizard() = default;

// Creates the controls under their panels and buttons under the dialog. The Qt parent owns them,
// so the raw pointers in the class are never deleted by hand. The panels share one place, and
// showState picks the visible one.
void frmSuggestWizard::buildControls() {
    for (int i = 0; i < SuggestWizardLogic::kSteps; ++i) {
        // The name carries the index, as in picFrame(0), and is therefore set after the control is
        // created.
        QFrame *panel = kv::AddControl<QFrame>(this, "", {kMargin, kMargin, kPanelWidth, kPanelHeight});
        panel->setObjectName(QStringLiteral("picFrame(%1)").arg(i));
        panel->setFrameShape(QFrame::NoFrame);
        picFrame[std::size_t(i)] = panel;
        // Step 1 and step 7 give their message the width of the panel; the others keep
        // their list at the right.
        const QRectF message = i == 0   ? QRectF(720, 120, kPanelWidth - 840, 1200)
                               : i == 6 ? QRectF(120, 120, kPanelWidth - 240, 300)
                                        : QRectF(120, 120, 3000, kPanelHeight - 240);
        QLabel *label = kv::AddControl<QLabel>(panel, "", message);
        label->setObjectName(QStringLiteral("lblMessage(%1)").arg(i));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lblMessage[std::size_t(i)] = label;
    }
    // The lists begin at 3360, right of the narrow messages that end at 120 + 3000 = 3120, and run
    // to 3360 + 3720 = 7080, which leaves 120 twips to the panel's edge.
    const QRectF listPlace(3360, 120, kPanelWidth - 3480, kPanelHeight - 240);

    Image1 = kv::AddControl<QLabel>(picFrame[0], "Image1", {120, 120, 480, 480});
    // The pixmap is asked for at the label's size, so the label must have its geometry by now.
    Image1->setPixmap(QApplication::windowIcon().pixmap(Image1->size()));
    Label1 = kv::AddControl<QLabel>(picFrame[0], "Label1", {720, 1560, 2400, 300});
    Text1 = kv::AddControl<QLineEdit>(picFrame[0], "Text1", {3240, 1500, 900, 345});
    Label2 = kv::AddControl<QLabel>(picFrame[0], "Label2", {720, 2040, 2400, 300});
    Text2 = kv::AddControl<QLineEdit>(picFrame[0], "Text2", {3240, 1980, 900, 345});
    for (QLineEdit *box : {Text1, Text2})
        box->setMaxLength(4);

    // Button 0 stands for chassisOnlyChosen and button 1 for its opposite. Sharing a parent makes
    // the two radio buttons exclusive.
    SSOption1[0] =
        kv::AddControl<QRadioButton>(picFrame[1], "SSOption1(0)", {3240, 720, kPanelWidth - 3240, 360});
    SSOption1[1] =
        kv::AddControl<QRadioButton>(picFrame[1], "SSOption1(1)", {3240, 1320, kPanelWidth - 3240, 360});
    List1 = kv::AddControl<QListWidget>(picFrame[2], "List1", listPlace);
    lstLogical = kv::AddControl<QListWidget>(picFrame[3], "lstLogical", listPlace);
    lstPhysical = kv::AddControl<QListWidget>(picFrame[4], "lstPhysical", listPlace);
    List2 = kv::AddControl<QListWidget>(picFrame[5], "List2", listPlace);
    // A plain click toggles one row here and leaves the other rows as they are, so several can be
    // chosen without a modifier key.
    List2->setSelectionMode(QAbstractItemView::MultiSelection);
    ProgressBar1 =
        kv::AddControl<QProgressBar>(picFrame[6], "ProgressBar1", {120, 480, kPanelWidth - 240, 270});
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setVisible(false);
    lstResults = kv::AddControl<QListWidget>(picFrame[6], "lstResults", {120, 840, kPanelWidth - 240, 2400});
    // Both filters are needed: mouse events of an item view go to its viewport, while key events
    // go to the list itself.
    lstResults->viewport()->installEventFilter(this);
    lstResults->installEventFilter(this);

    cmdHelp =
        kv::AddControl<QPushButton>(this, "cmdHelp", {kMargin, kButtonTop, kButtonWidth, kButtonHeight});
    cmdPrevious =
        kv::AddControl<QPushButton>(this, "cmdPrevious", {2760, kButtonTop, kButtonWidth, kButtonHeight});
    cmdNext = kv::AddControl<QPushButton>(this, "cmdNext", {4320, kButtonTop, kButtonWidth, kButtonHeight});
    cmdCancel = kv::AddControl<QPushButton>(
        this, "cmdCancel", {kMargin + kPanelWidth - kButtonWidth, kButtonTop, kButtonWidth, kButtonHeight});
    // An auto-default button would take over Enter while it has the focus. With that off, Enter
    // goes to cmdNext from the other buttons too.
    for (QPushButton *button : {cmdHelp, cmdPrevious, cmdNext, cmdCancel})
        button->setAutoDefault(false);
    cmdNext->setDefault(true);
    GuessStatus = kv::AddControl<QLabel>(this, "GuessStatus",
                                         {0, kStatusTop, kPanelWidth + 2 * kMargin, kStatusHeight});
    GuessStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void frmSuggestWizard::connectControls() {
    connect(cmdNext, &QPushButton::clicked, this, [this] {
        kv::RunTraced({kModule, u"+cmdNext_Click"}, [this] { m_logic.cmdNext_Click(); });
    });
    connect(cmdPrevious, &QPushButton::clicked, this, [this] {
        kv::RunTraced({kModule, u"+cmdPrevious_Click"}, [this] { m_logic.cmdPrevious_Click(); });
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        kv::RunTraced({kModule, u"+cmdCancel_Click"}, [this] { m_logic.cmdCancel_Click(); });
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        kv::RunTraced({kModule, u"+cmdhelp_Click"}, [this] { kv::ShowHelp(m_logic.helpContext(), this); });
    });
    // No m_painting check is needed for the text boxes: when showState sets a text, the signal
    // hands the logic the value it has just supplied.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString &text) { m_logic.Text1 = text; });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString &text) { m_logic.Text2 = text; });
    // One connection covers both buttons, because checking button 1 unchecks button 0 and so
    // reports false here.
    connect(SSOption1[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!m_painting)
            m_logic.chassisOnlyChosen = on;
    });
    // Ties a list's current row to an index field of the logic. The inner lambda holds its own
    // copy of the member pointer, so it stays valid after this function returns. A row of -1 is
    // passed on as well and means no current entry.
    const auto follow = [this](QListWidget *list, int SuggestWizardLogic::*index) {
        connect(list, &QListWidget::currentRowChanged, this, [this, index](int row) {
            if (!m_painting)
                m_logic.*index = row;
        });
    };
    follow(List1, &SuggestWizardLogic::List1Index);
    follow(lstLogical, &SuggestWizardLogic::lstLogicalIndex);
    follow(lstPhysical, &SuggestWizardLogic::lstPhysicalIndex);
    follow(lstResults, &SuggestWizardLogic::resultIndex);
    connect(List2, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_painting)
            kv::RunTraced({kModule, u"+List2_Click"}, [this] { List2_Click(); });
    });
}

// Copies the selection into the logic's flags before telling it about the click, so that it
// decides on the new choice. The loop is bounded by both lengths, and the row passed is -1 when
// the list has no current entry.
void frmSuggestWizard::List2_Click() {
    for (int i = 0; i < List2->count() && i < m_logic.vendorSelected.size(); ++i)
        m_logic.vendorSelected[i] = List2->item(i)->isSelected();
    m_logic.List2_Click(List2->currentRow());
}

void frmSuggestWizard::showState() {
    // The rollback restores the previous value rather than false, so a nested call or an exception
    // leaves the flag right for the outer caller.
    const QScopedValueRollback painting(m_painting, true);
    const SuggestWizardLogic &logic = m_logic;
    for (int i = 0; i < SuggestWizardLogic::kSteps; ++i) {
        // Steps count from 1 and panels from 0: step 1 shows picFrame(0), step 7 shows
        // picFrame(6).
        picFrame[std::size_t(i)]->setVisible(i == logic.intStep - 1);
        lblMessage[std::size_t(i)]->setText(logic.lblMessage[std::size_t(i)]);
    }
    GuessStatus->setText(logic.GuessStatus);
    cmdPrevious->setEnabled(logic.backEnabled);
    cmdNext->setEnabled(logic.nextEnabled);
    cmdCancel->setText(logic.cancelCaption);
    ProgressBar1->setVisible(logic.progressVisible);
    ProgressBar1->setValue(logic.progressValue);
    // setText moves the cursor to the end, so a box that already shows the text is not touched;
    // otherwise a repaint would disturb someone typing in the middle.
    if (Text1->text() != logic.Text1)
        Text1->setText(logic.Text1);
    if (Text2->text() != logic.Text2)
        Text2->setText(logic.Text2);
    // Both calls are needed. Qt refuses to uncheck the checked button of an exclusive pair, so
    // when the choice is false it is checking button 1 that clears button 0.
    SSOption1[0]->setChecked(logic.chassisOnlyChosen);
    SSOption1[1]->setChecked(!logic.chassisOnlyChosen);
    syncList(List1, logic.List1);
    syncCurrent(List1, logic.List1Index);
    syncList(lstLogical, logic.lstLogical);
    syncCurrent(lstLogical, logic.lstLogicalIndex);
    syncList(lstPhysical, logic.lstPhysical);
    syncCurrent(lstPhysical, logic.lstPhysicalIndex);
    syncList(List2, logic.List2);
    // Changing a row's selection signals itemSelectionChanged; m_painting keeps that from running
    // List2_Click halfway through the loop.
    for (int i = 0; i < List2->count() && i < logic.vendorSelected.size(); ++i)
        List2->item(i)->setSelected(logic.vendorSelected[i]);
    // Gives the keyboard a row to start from. NoUpdate matters, because selecting the row would
    // choose a vendor.
    if (List2->currentRow() < 0 && List2->count() > 0)
        List2->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    // Unlike the lists above, a negative index leaves the current result as it is.
    if (logic.resultIndex >= 0 && lstResults->currentRow() != logic.resultIndex)
        lstResults->setCurrentRow(logic.resultIndex);
    // The focus moves just when the step changes, so a repaint within a step does not pull it
    // away. m_shownStep starts at 0, which makes the first paint of step 1 count as a change.
    if (logic.intStep != m_shownStep) {
        // The keys go on to the new step's choice, not to a button.
        m_shownStep = logic.intStep;
        // One entry for each panel, in panel order. intStep must lie between 1 and kSteps, as it
        // indexes this array. On step 2 the focus goes to the button that is checked.
        QWidget *const choice[SuggestWizardLogic::kSteps] = {
            Text1,     SSOption1[logic.chassisOnlyChosen ? 0 : 1], List1, lstLogical, lstPhysical, List2,
            lstResults};
        choice[logic.intStep - 1]->setFocus();
    }
}

// Clearing moves the current row to -1, which reaches the logic's resultIndex through the
// connected signal when no paint is under way.
void frmSuggestWizard::resultsCleared() {
    lstResults->clear();
}

// Constructing the item with the list appends it and gives the list ownership. The chassis id
// stored with it is what startResultDrag and showCurrentInQuickLook read back.
void frmSuggestWizard::resultAdded(const SuggestionEntry &entry) {
    auto *item = new QListWidgetItem(entry.text, lstResults);
    item->setData(Qt::UserRole, entry.chassisId);
}

// Called by the logic during a search. Events handled here may be clicks on this dialog, so the
// logic can be entered again before this returns. A supplied function replaces Qt's event
// processing.
void frmSuggestWizard::letEventsRun() {
    if (m_services.letEventsRun)
        m_services.letEventsRun();
    else
        QCoreApplication::processEvents();
}

void frmSuggestWizard::tell(const QString &text) {
    kv::MsgBox(text, kv::vbOKOnly);
}

// Finds the box by object name, so the logic has to pass a name such as Text1; an unknown name
// does nothing. Selecting the text lets the next typing replace it.
void frmSuggestWizard::focusOn(const QString &control) {
    if (auto *box = findChild<QLineEdit *>(control)) {
        box->setFocus();
        box->selectAll();
    }
}

// Goes through closeEvent, so the logic is asked mayClose on this path too.
void frmSuggestWizard::closeWizard() {
    close();
}

void frmSuggestWizard::closeEvent(QCloseEvent *event) {
    // Starts as true, so the dialog can still close if the logic's answer is never assigned.
    bool mayClose = true;
    kv::RunTraced({kModule, u"+Form_QueryUnload"}, [&] { mayClose = m_logic.mayClose(); });
    if (!mayClose) {
        event->ignore(); // the search stops first and then closes the wizard
        return;
    }
    // Reached once the close is certain; a refused close has returned without saving a position.
    kv::SaveFormPosition(*this);
    event->accept(); // QDialog's own would reject() here, which is the Cancel button
}

// Does not call QDialog's version, so Esc does not hide the dialog by itself. The logic decides
// and closes through closeWizard.
void frmSuggestWizard::reject() {
    kv::RunTraced({kModule, u"+cmdCancel_Click"}, [this] { m_logic.cmdCancel_Click(); });
}

void frmSuggestWizard::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_F1) {
        kv::RunTraced({kModule, u"+Form_KeyDown"}, [this] { kv::ShowHelp(m_logic.helpContext(), this); });
        return;
    }
    // The base class must still see the other keys, since it turns Esc into reject() and Enter
    // into a click on the default button.
    QDialog::keyPressEvent(event);
}

void frmSuggestWizard::changeEvent(QEvent *event) {
    // The event comes both when the window gains and when it loses activation; the check lets
    // through the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        kv::RunTraced({kModule, u"+Form_Activate"}, [this] { m_logic.Form_Activate(); });
    QDialog::changeEvent(event);
}

QString frmSuggestWizard::currentResultText() const {
    const QListWidgetItem *item = lstResults->currentItem();
    return item ? item->text() : QString();
}

QMimeData *frmSuggestWizard::startResultDrag() {
    const QListWidgetItem *item = lstResults->currentItem();
    if (!item)
        return nullptr;
    // The data names the form, the control and the chassis id of the current row. The drag that
    // uses it is ended with endControlDrag once it is over.
    return controls::startControlDrag({objectName(), lstResults->objectName(), item->data(Qt::UserRole)});
}

void frmSuggestWizard::showCurrentInQuickLook() {
    const QListWidgetItem *item = lstResults->currentItem();
    // Both functions are optional, and calling an empty std::function throws, so they are tested
    // first. The row is handed over when the quick look reports that it is open.
    if (item && m_services.quickLookOpen && m_services.quickLookOpen() && m_services.showInQuickLook)
        m_services.showInQuickLook(item->data(Qt::UserRole).toLongLong());
}

// Decides whether this press may turn into a drag: it needs the left button, a current entry and a
// state other than ST_Draw and ST_Validation. The quick look is updated whichever button was
// pressed.
void frmSuggestWizard::lstResults_MouseDown(Qt::MouseButton button) {
    m_pressed = false;
    const vb::Integer state = m_services.states ? m_services.states->st_state : 0;
    if (button == Qt::LeftButton && lstResults->currentItem() && state != ST_Draw && state != ST_Validation) {
        // The text is put into the logic's field and then painted. Written straight to the label,
        // it would be lost at the next showState.
        m_logic.GuessStatus = kv::GetResString(3492, {lstResults->currentItem()->text()});
        showState();
        m_pressed = true;
    }
    showCurrentInQuickLook();
}

// The list's own drag stays off: a press makes the entry current, and moving on with
// the left button drags it by hand.
bool frmSuggestWizard::eventFilter(QObject *watched, QEvent *event) {
    // On release the list has already moved its current row, so the quick look gets the new entry.
    // Returning false lets the list handle the key as well.
    if (watched == lstResults && event->type() == QEvent::KeyRelease) {
        kv::RunTraced({kModule, u"+lstResults_KeyUp"}, [this] { showCurrentInQuickLook(); });
        return false;
    }
    if (watched != lstResults->viewport())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The entry is made current before lstResults_MouseDown runs, because that method reads
        // the current item. A press where there is no entry leaves the current one in place.
        if (QListWidgetItem *item = lstResults->itemAt(mouse->position().toPoint()))
            lstResults->setCurrentItem(item);
        m_pressedAt = mouse->position().toPoint();
        kv::RunTraced({kModule, u"+lstResults_MouseDown"}, [&] { lstResults_MouseDown(mouse->button()); });
        return true;
    }
    if (event->type() == QEvent::MouseMove && m_pressed) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The horizontal and vertical ways are added: with a drag distance of 10, a move from
        // (10,10) to (16,14) gives 6 + 4 = 10 and starts the drag.
        if ((mouse->position().toPoint() - m_pressedAt).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Cleared before the drag, whose own event loop takes the button's release. Left set,
            // it would let a later plain move start a second drag.
            m_pressed = false;
            kv::RunTraced({kModule, u"+lstResults_Drag"}, [this] {
                if (QMimeData *data = startResultDrag()) {
                    auto *drag = new QDrag(this);
                    // The drag object takes ownership of the data. exec returns after the drop or
                    // the cancellation, and just then may the control drag be ended.
                    drag->setMimeData(data);
                    drag->setPixmap(QPixmap::fromImage(frmExtraResources::imgDragCursor(1)));
                    drag->exec(Qt::CopyAction);
                    controls::endControlDrag();
                }
            });
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease)
        m_pressed = false;
    return QDialog::eventFilter(watched, event);
}

} // namespace kvdesign
