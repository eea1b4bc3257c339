// frmStartWorkOrder.cpp - the Start Workorder dialog: a fixed dialog laid out in twips,
// its captions from the string table, its place remembered between uses.
#include "design/sheet/frmStartWorkOrder.h"

#include "design/model/ShellServices.h"
#include "design/sheet/SheetContext.h"
#include "design/sheet/cDesignSheet.h"
#include "foundation/AnswerProvider.h"
#include "foundation/FormKit.h"
#include "foundation/FormPosition.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/UserIdentity.h"
#include "foundation/modResource.h"
#include "platform/framework/KFWLog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kvdesign {

namespace {

// The first half of the trace name given to RunTraced; the second half is the event procedure
// being run. The handlers below wrap their calls this way, so the log can be read by module and
// procedure.
constexpr char16_t kModule[] = u"STARTLOG";
// QLineEdit cuts longer text at this length, also text put in by setText, so a long user name
// filled in by the constructor is shortened too.
constexpr int kEngineerLength = 40;

// The keys are the object names the constructor gives the dialog and its controls, so renaming a
// control there means renaming it here. The frame FormID is not in the table, because its title
// comes from m_logic.
constexpr kv::Caption kStartCaptions[] = {
    {"frmStartWorkOrder", 3452}, {"Label1_0", 3442},   {"Label1_1", 3443},
    {"Label1_2", 3444},          {"Label2", 3445},     {"Command2", 3446},
    {"Check1_1", 3447},          {"Check1_0", 3448},   {"Command1_2", 3449},
    {"Command1_1", 3450},        {"Command1_0", 3451},
};

// The size is a double because the dialog uses 8.25 and 9.75 points, which setPointSize, taking an
// int, could not hold.
QFont sansSerif(double points, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

// The order of steps matters. The controls and their connections come first, Form_Load then
// captions, fits and places them, and after that m_logic supplies the frame title, the names and
// the enabled states.
frmStartWorkOrder::frmStartWorkOrder(cDesignSheet &DesSht, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_logic(DesSht, DesSht.context().shell()) {
    setObjectName(QStringLiteral("frmStartWorkOrder"));
    // At 96 dpi 15 twips make a pixel, so the inside is 337 x 262 pixels. The frame ends at 120 +
    // 4815 = 4935 twips, which leaves the same 120 margin on the right as on the left.
    setFixedSize(kv::TwipsSize(5055, 3930)); // 5175 x 4350 with the border and title

    FormID = kv::AddControl<QGroupBox>(this, "FormID", {120, 60, 4815, 2640});
    for (int i = 0; i < 3; ++i) {
        static constexpr QRectF places[] = {
            {120, 300, 1050, 255}, {120, 1500, 1050, 255}, {120, 1890, 1050, 450}};
        Label1[size_t(i)] = kv::AddControl<QLabel>(
            FormID, QStringLiteral("Label1_%1").arg(i).toLatin1().constData(), places[i]);
        // Wrapping is what lets heightForWidth report several lines; without it fitLabels would
        // measure one line and find nothing to grow.
        Label1[size_t(i)]->setWordWrap(true);
    }
    Label2 = kv::AddControl<QLabel>(FormID, "Label2", {120, 660, 1050, 255});
    Combo1 = kv::AddControl<QWidget>(FormID, "Combo1", {1200, 270, 3480, 1140});
    Combo1Text = kv::AddControl<QLineEdit>(Combo1, "Combo1Text", {0, 0, 3480, 315});
    Combo1List = kv::AddControl<QListWidget>(Combo1, "Combo1List", {0, 315, 3480, 825});
    // Sorting is switched on before the constructor adds the names, so they appear in text order
    // whatever order m_logic returns them in.
    Combo1List->setSortingEnabled(true);
    // The buddies do more than carry the caption's shortcut key: fitLabels follows buddy() to find
    // the box beside a label without testing for null, so the three Label1 labels must each have
    // one.
    Label1[0]->setBuddy(Combo1Text);
    Text1_1 = kv::AddControl<QLineEdit>(FormID, "Text1_1", {1200, 1470, 3480, 315});
    Text1_1->setMaxLength(kEngineerLength);
    Label1[1]->setBuddy(Text1_1);
    Text1_2 = kv::AddControl<QPlainTextEdit>(FormID, "Text1_2", {1200, 1860, 3480, 660});
    Text1_2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the comments box instead of typing a tab character into it.
    Text1_2->setTabChangesFocus(true);
    Label1[2]->setBuddy(Text1_2);
    Check1[1] = kv::AddControl<QCheckBox>(this, "Check1_1", {120, 2790, 4815, 255});
    Check1[0] = kv::AddControl<QCheckBox>(this, "Check1_0", {120, 3060, 4815, 255});
    static constexpr QRectF buttons[] = {
        {120, 3420, 1335, 375}, {1560, 3420, 1095, 375}, {2760, 3420, 1095, 375}};
    for (int i = 0; i < 3; ++i) {
        Command1[size_t(i)] = kv::AddControl<QPushButton>(
            this, QStringLiteral("Command1_%1").arg(i).toLatin1().constData(), buttons[i]);
        // With autoDefault off, a focused button does not take over the Enter key. Enter goes to
        // Command1[0], the default button, and does nothing while that one is disabled.
        Command1[size_t(i)]->setAutoDefault(false);
        Command1[size_t(i)]->setFont(sansSerif(8.25, true));
        // The index is captured by value, because the click arrives long after the loop variable
        // is gone.
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({kModule, u"+Command1_Click"}, [&] { Command1_Click(i); });
        });
    }
    Command1[0]->setDefault(true);
    Command2 = kv::AddControl<QPushButton>(this, "Command2", {3960, 3420, 975, 375});
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, [this] {
        kv::RunTraced({kModule, u"+Command2_Click"}, [&] { Command2_Click(); });
    });
    for (QWidget *box : {static_cast<QWidget *>(Combo1Text), static_cast<QWidget *>(Combo1List),
                         static_cast<QWidget *>(Text1_1), static_cast<QWidget *>(Text1_2)}) {
        box->setFont(sansSerif(9.75, false));
        box->installEventFilter(this);
    }
    connect(Combo1Text, &QLineEdit::textChanged, this, [this] {
        kv::RunTraced({kModule, u"+Combo1_Change"}, [&] { Combo1_Change(); });
    });
    // Setting the text already emits textChanged when it differs. The extra Combo1_Change covers a
    // click on the name that is in the box already, and running it twice is harmless as it just
    // recomputes the button state.
    connect(Combo1List, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        kv::RunTraced({kModule, u"+Combo1_Click"}, [&] {
            Combo1Text->setText(item->text());
            Combo1_Change();
        });
    });
    // The name is copied first, since Command1_Click reads the order from the text box and not
    // from the list.
    connect(Combo1List, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        kv::RunTraced({kModule, u"+Combo1_DblClick"}, [&] {
            Combo1Text->setText(item->text());
            Combo1_DblClick();
        });
    });
    kv::RunTraced({kModule, u"+Form_Load"}, [&] { Form_Load(); });

    FormID->setTitle(m_logic.frameCaption());
    Combo1List->addItems(m_logic.names());
    Label2->setEnabled(m_logic.switchEnabled());
    Check1[1]->setEnabled(WorkorderStart::dontShowEnabled());
    Text1_1->setText(kv::userName());
    // The order box has not been filled yet, so no textChanged has come; this call gives the begin
    // button its first state.
    Combo1_Change();
    kv::SetHelpKey(*this, {Command1[2]});
}

frmStartWorkOrder::~frmStartWorkOrder() = default;

// The captions must be set before fitLabels measures them. The dialog is centred just when
// RestoreFormPosition reports that it placed nothing.
void frmStartWorkOrder::Form_Load() {
    kv::LogTrace(QStringLiteral("loading frmStartWorkOrder..."));
    kv::SetCaptions(*this, kStartCaptions);
    fitLabels();
    if (!kv::RestoreFormPosition(*this, true))
        kv::CenterOverMDI(this);
    unsetCursor();
}

// The box labels keep their designed width. A caption wider than that, as the Japanese
// ones in the 9-point face are, wraps: its label grows downwards to hold every line, and
// where the next label (or the frame's edge) leaves too little room it starts higher, at
// most level with its box. They are fitted from the bottom up, each making room for
// where the one below it now starts; then a label that moved up is brought down again
// where the one above it reaches, so that no two overlap.
void frmStartWorkOrder::fitLabels() {
    QWidget *const next[] = {Label2, Label1[2], nullptr};
    // The test reads i before lowering it, so the unsigned index runs 2, 1, 0 and stops without
    // wrapping round.
    for (size_t i = Label1.size(); i-- > 0;) {
        QLabel *label = Label1[i];
        const int needed = label->heightForWidth(label->width());
        if (needed <= label->height())
            continue;
        const int below = next[i] ? next[i]->y() : FormID->contentsRect().bottom() + 1;
        // Combo1Text is a child of Combo1, so its own y would be 0; mapTo brings the box into the
        // frame's coordinates, which the labels use.
        const int boxTop = label->buddy()->mapTo(FormID, QPoint()).y();
        // Example: a label at y 100 beside a box at 98 needs 34 pixels and the next label starts
        // at 126. 126 - 34 = 92 lies above the box, so the label starts at 98 and ends before 132;
        // the second loop then moves the next label down to 132.
        const int top = std::max(boxTop, std::min(label->y(), below - needed));
        label->setGeometry(label->x(), top, label->width(), needed);
    }
    QWidget *const above[] = {nullptr, Label2, Label1[1]};
    // Working downwards means the label above already has its final place when it is read. The max
    // moves labels down, not up, and label 0 has nothing above it.
    for (size_t i = 1; i < Label1.size(); ++i)
        Label1[i]->move(Label1[i]->x(), std::max(Label1[i]->y(), above[i]->geometry().bottom() + 1));
}

// GetWorkorderNumber calls this once the dialog has closed; the destructor does not, so a dialog
// shown some other way must call it to keep its position.
void frmStartWorkOrder::Form_Unload() {
    kv::LogTrace(QStringLiteral("saving position of StartWorkorder window"));
    kv::SaveFormPosition(*this);
}

QString frmStartWorkOrder::orderText() const {
    return Combo1Text->text();
}

void frmStartWorkOrder::Combo1_Change() {
    Command1[0]->setEnabled(WorkorderStart::canBegin(orderText()));
}

// Command1_Click does not check whether the order is acceptable, so the button's enabled state
// stands guard here.
void frmStartWorkOrder::Combo1_DblClick() {
    if (Command1[0]->isEnabled())
        Command1_Click(0);
}

void frmStartWorkOrder::Command1_Click(int Index) {
    const bool dontShow = Check1[1]->isChecked();
    switch (Index) {
    case 0:
        // A refused order clears just the order box, which disables or enables the begin button
        // through textChanged. The engineer and comments stay, and the dialog remains open for
        // another try.
        if (!m_logic.BeginOrder(orderText(), Text1_1->text(), Text1_2->toPlainText(), Check1[0]->isChecked(),
                                dontShow)) {
            Combo1Text->clear();
            Combo1Text->setFocus();
            return;
        }
        accept();
        return;
    case 1:
        m_logic.NoOrder(dontShow);
        accept();
        return;
    default:
        m_logic.Help(dontShow);
        kv::OpenHelp(kv::Help::StartWorkorder, this);
        return;
    }
}

// The base class is named on purpose: a plain reject() would reach the override below, which calls
// this method again without end.
void frmStartWorkOrder::Command2_Click() {
    m_logic.Escape();
    QDialog::reject();
}

// QDialog sends both the Esc key and the title bar's close button here, so they take the same path
// as Command2 and m_logic hears of them.
void frmStartWorkOrder::reject() {
    kv::RunTraced({kModule, u"+Command2_Click"}, [&] { Command2_Click(); });
}

// This selects the text of a box as it gains focus, then lets the event go on. Combo1List is
// filtered too but matches neither cast.
bool frmStartWorkOrder::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            line->selectAll();
        else if (auto *text = qobject_cast<QPlainTextEdit *>(watched))
            text->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

bool frmStartWorkOrder::GetWorkorderNumber(cDesignSheet &DesSht) {
    ShellServices &shell = DesSht.context().shell();
    kv::LogTrace(QStringLiteral("the active workorder is <%1>").arg(DesSht.Workorder()));
    frmStartWorkOrder form(DesSht, shell.mainWindow());
    shell.ShowStatusMessage(kv::GetResString(3441));
    // A runModal hook comes first, then a scripted run, which shows nothing and so returns the
    // result m_logic started with; otherwise exec blocks until the dialog closes.
    if (DesSht.context().runModal)
        DesSht.context().runModal(form);
    else if (kv::answerProvider())
        kv::LogTrace(QStringLiteral("questions are answered by script: the workorder dialog is not shown"));
    else
        form.exec();
    if (form.isVisible()) // a test left it open: Esc
        form.reject();
    kv::RunTraced({kModule, u"+Form_Unload"}, [&] { form.Form_Unload(); });
    if (QWidget *main = shell.mainWindow())
        main->activateWindow();
    // This is the class's own result(), which hides QDialog::result() and asks m_logic. The accept
    // or reject code therefore does not decide the answer.
    return form.result();
}

} // namespace kvdesign
