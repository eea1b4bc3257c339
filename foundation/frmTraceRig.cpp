// frmTraceRig.cpp - layout and events of the severe-error dialog.
#include "foundation/frmTraceRig.h"
#include "foundation/Program.h"

#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/GPFunctions.h"
#include "foundation/MessageBox.h"
#include "foundation/PlainLabels.h"
#include "foundation/SevereErrorReport.h"
#include "foundation/TabStopText.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

namespace kv {

namespace {

constexpr int kWidth = 8070, kHeight = 2625;
constexpr int kStackHeadingTop = 3360; // the dialog grows to here when errors cascade
constexpr int kFlagRole = Qt::UserRole + 1;

QLabel *label(QWidget *parent, const char *name, const QString &text) {
    return NewPlainLabel(parent, QString::fromLatin1(name), text); // an error's words can hold a file's name
}

QListWidget *list(QWidget *parent, const char *name, TabStopDelegate *columns) {
    auto *l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setItemDelegate(columns);
    l->setUniformItemSizes(true);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return l;
}

} // namespace

frmTraceRig::frmTraceRig(SevereErrorReport &report, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_report(report) {
    setObjectName(QStringLiteral("frmTraceRig"));
    ApplyDialogFont(*this, true); // the controls made below take it from the form
    setModal(true);
    setWindowTitle(applicationTitle());
    setFixedSize(TwipsSize(kWidth, kHeight));

    Text1 = new QLineEdit(SevereErrorReport::title(), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setAlignment(Qt::AlignCenter);
    QFont bold = Text1->font();
    bold.setBold(true);
    Text1->setFont(bold);
    PlaceInTwips(Text1, 120, 120, 6240, 315);

    lblError = label(this, "lblError", QStringLiteral("Error:"));
    PlaceInTwips(lblError, 240, 600, 1200, 255);
    lblErr = label(this, "lblErr", QString::number(report.errNumber()));
    PlaceInTwips(lblErr, 1500, 600, 4860, 255);
    lblExplanation = label(this, "lblExplanation", QStringLiteral("Explanation:"));
    PlaceInTwips(lblExplanation, 240, 960, 1200, 255);
    lblErrMsg = label(this, "lblErrMsg", report.message());
    lblErrMsg->setWordWrap(true);
    lblErrMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceInTwips(lblErrMsg, 1500, 960, 4860, 1500);
    lblHelp = label(this, "lblHelp", SevereErrorReport::helpText());
    lblHelp->setWordWrap(true);
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblHelp->setAutoFillBackground(true);
    PlaceInTwips(lblHelp, 120, 540, 6240, 1980);
    lblHelp->hide();

    const QString captions[3] = {QStringLiteral("&OK"), QStringLiteral("Help"), QString()};
    for (int i = 0; i < 3; ++i) {
        cmdButton[i] = new QPushButton(captions[i], this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton_%1").arg(i));
        PlaceInTwips(cmdButton[i], 6600, 120 + i * 480, 1335, 375);
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    cmdButton[0]->setDefault(true); // and the cancel button: Esc ends the dialog too
    cmdButton[2]->hide();

    // Below the visible area: the cascade rows come into view when the dialog grows; the
    // stack stays for whoever looks at the window's contents.
    m_cascadeColumns = new TabStopDelegate(this);
    lblCascaded = label(this, "lblCascaded", QStringLiteral("Cascaded"));
    PlaceInTwips(lblCascaded, 120, 2700, 900, 255);
    lblErrors = label(this, "lblErrors", QStringLiteral("Errors"));
    PlaceInTwips(lblErrors, 120, 2940, 900, 255);
    txtCascade = new TabStopLabel(this);
    txtCascade->setObjectName(QStringLiteral("txtCascade"));
    PlaceInTwips(txtCascade, 1080, 2655, 6840, 240);
    lstCascade = list(this, "lstCascade", m_cascadeColumns);
    PlaceInTwips(lstCascade, 1080, 2895, 6840, 420);

    m_stackColumns = new TabStopDelegate(this);
    lblProcedure = label(this, "lblProcedure", QStringLiteral("Procedure"));
    PlaceInTwips(lblProcedure, 120, 3420, 900, 255);
    lblStack = label(this, "lblStack", QStringLiteral("Stack"));
    PlaceInTwips(lblStack, 120, 3660, 900, 255);
    txtStack = new TabStopLabel(SevereErrorReport::stackHeading(), this);
    txtStack->setObjectName(QStringLiteral("txtStack"));
    PlaceInTwips(txtStack, 1080, kStackHeadingTop, 6840, 240);
    lstStack = list(this, "lstStack", m_stackColumns);
    lstStack->setSelectionMode(QAbstractItemView::MultiSelection);
    PlaceInTwips(lstStack, 1080, 3600, 6840, 1500);

    const QList<int> stackStops = {22, 42, 50};
    txtStack->setTabStops(stackStops);
    m_stackColumns->setTabStops(stackStops);
    m_stackColumns->setExtent(2 * lstStack->width());
    for (const SevereErrorReport::Row &row : report.stackRows()) {
        auto *item = new QListWidgetItem(row.text, lstStack);
        item->setData(kFlagRole, row.flagged);
    }
    if (report.trap() > 0)
        lstStack->scrollToItem(lstStack->item(report.trap() - 1), QAbstractItemView::PositionAtTop);
    if (lstStack->count() > 0)
        lstStack->item(0)->setSelected(true);
    for (const QString &row : report.cascadeRows())
        addCascadeRow(row);
    report.onCascade = [this](const QString &row) { addCascadeRow(row); };

    connect(lstStack, &QListWidget::itemSelectionChanged, this, &frmTraceRig::lstStack_Click);
    connect(lstCascade, &QListWidget::itemSelectionChanged, this, &frmTraceRig::lstCascade_Click);
    lstStack->installEventFilter(this);
    lstCascade->installEventFilter(this);

    CenterOnScreen(this);
}

frmTraceRig::~frmTraceRig() {
    m_report.onCascade = nullptr;
}

void frmTraceRig::cmdButton_Click(int index) {
    switch (index) {
    case 0:
        accept(); // hiding ends the modal display
        break;
    case 1:
        cmdButton[1]->setEnabled(false);
        lblHelp->show();
        lblHelp->raise();
        break;
    default:
        break;
    }
}

void frmTraceRig::addCascadeRow(const QString &row) {
    lstCascade->addItem(row);
    if (lstCascade->count() != 1)
        return;
    // The first cascaded error: the dialog grows to show the cascade list.
    setFixedSize(width(), TwipsToPixelsY(kStackHeadingTop));
    CenterOnScreen(this, Qt::Vertical);
    txtCascade->setText(SevereErrorReport::cascadeHeading());
    const QList<int> stops = {27, 35};
    txtCascade->setTabStops(stops);
    m_cascadeColumns->setTabStops(stops);
    m_cascadeColumns->setExtent(2 * lstCascade->width());
}

void frmTraceRig::lstStack_Click() {
    if (m_inClick)
        return;
    m_inClick = true;
    const int top = lstStack->verticalScrollBar()->value();
    for (int i = 0; i < lstStack->count(); ++i)
        lstStack->item(i)->setSelected(lstStack->item(i)->data(kFlagRole).toBool());
    lstStack->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    lstStack->verticalScrollBar()->setValue(top);
    m_inClick = false;
}

void frmTraceRig::lstCascade_Click() {
    if (m_inClick)
        return;
    m_inClick = true;
    const int top = lstCascade->verticalScrollBar()->value();
    lstCascade->clearSelection();
    lstCascade->verticalScrollBar()->setValue(top);
    m_inClick = false;
}

bool frmTraceRig::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn && (watched == lstStack || watched == lstCascade) && isVisible())
        cmdButton[0]->setFocus();
    return QDialog::eventFilter(watched, event);
}

} // namespace kv
