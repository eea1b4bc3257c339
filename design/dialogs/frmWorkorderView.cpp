// frmWorkorderView.cpp - the work-order window over the log's report.
#include "design/dialogs/frmWorkorderView.h"

#include "design/dialogs/DialogParts.h"
#include "design/dialogs/DialogTexts.h"
#include "design/dialogs/FieldText.h"
#include "design/dialogs/WorkorderReports.h"
#include "foundation/TraceGuard.h"
#include "platform/framework/KFWLog.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvdesign {

// Turns one section of a Report into a read-only table and runs the dialog that shows it. The
// constructor fills the combo, builds grid and buttons through addReportGrid and picks the start
// entry. A later change of the combo reaches showWorkorder, which rebuilds m_report and hands its
// first section to showReportSection. m_report is the state the slots share: the print slot passes
// on the same report the grid was last filled from.
void showReportSection(QTableWidget &grid, QLabel &emptyLabel, const Report &report,
                       const ReportSection *section) {
    grid.clear();
    grid.setColumnCount(int(report.columns.size()));
    QStringList heads;
    for (const ReportColumn &c : report.columns)
        heads.append(c.caption);
    grid.setHorizontalHeaderLabels(heads);
    // A copy, so that appending the total below leaves the caller's section unchanged; a null
    // section gives no rows.
    QList<QStringList> rows = section ? section->rows : QList<QStringList>();
    const bool hasTotal = section && !section->total.isEmpty();
    if (hasTotal)
        rows.append(section->total);
    grid.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < report.columns.size(); ++c) {
            // value(c) yields an empty string where a row has fewer cells than there are columns,
            // so a short total row is allowed.
            auto *item = new QTableWidgetItem(rows[r].value(c));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            if (report.columns[c].right)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The total is the last row: three rows and a total give four grid rows, and r == 3 is
            // set bold.
            if (hasTotal && r == rows.size() - 1) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            grid.setItem(r, c, item);
        }
    grid.resizeColumnsToContents();
    grid.horizontalHeader()->setStretchLastSection(true);
    // Only section->rows counts here, so a section with nothing but a total still shows its empty
    // text and hides the grid.
    const QString empty = !section                  ? report.emptyText
                          : section->rows.isEmpty() ? section->emptyText
                                                    : QString();
    emptyLabel.setText(empty);
    emptyLabel.setVisible(!empty.isEmpty());
    grid.setVisible(empty.isEmpty());
}

void addReportGrid(QBoxLayout &layout, QWidget *form, const char *gridName, QTableWidget *&grid,
                   QLabel *&emptyLabel, QPushButton *&print, QPushButton *&close) {
    grid = named<QTableWidget>(form, gridName);
    grid->verticalHeader()->setVisible(false);
    layout.addWidget(grid, 1);
    emptyLabel = named<QLabel>(form, "lblEmpty");
    layout.addWidget(emptyLabel);
    const QList<QPushButton *> buttons =
        addButtonRow(layout, form, {{"cmdPrint", txtPrint}, {"cmdClose", txtClose}}, 1);
    // The indexes follow the order of the list passed to addButtonRow.
    print = buttons[0];
    close = buttons[1];
}

// The log is kept by reference and must outlive the dialog, since a change of the combo reads it
// again.
frmWorkorderView::frmWorkorderView(const kvf::KFWLog &log, const QString &workorder,
                                   const QString &designName, ReportPrinter print, QWidget *parent)
    : QDialog(parent), m_log(log), m_designName(designName), m_print(std::move(print)) {
    setObjectName(QStringLiteral("frmWorkorderView"));
    setWindowTitle(captionText(txtWorkorder));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    cboWorkorder = new QComboBox(this);
    cboWorkorder->setObjectName(QStringLiteral("cboWorkorder"));
    // Filled before the signal is connected: the first addItem already changes the current index,
    // and showWorkorder needs the grid made further down.
    for (const kvf::KFWLog::Workorder &w : log.workorders())
        cboWorkorder->addItem(w.name);
    layout->addWidget(cboWorkorder);
    lblNotes = new QLabel(this);
    lblNotes->setObjectName(QStringLiteral("lblNotes"));
    lblNotes->setTextFormat(Qt::PlainText);
    layout->addWidget(lblNotes);
    addReportGrid(*layout, this, "grdEntries", grdEntries, lblEmpty, cmdPrint, cmdClose);
    connect(cboWorkorder, &QComboBox::currentIndexChanged, this, &frmWorkorderView::cboWorkorder_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmWorkorderView::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmWorkorderView::cmdClose_Click);

    // The workorder asked for, else the active one, else the first.
    QString start = workorder.trimmed().isEmpty() ? log.ActiveWorkorder() : workorder.trimmed();
    // MatchFixedString ignores case, so a name typed in other capitals is still found.
    const int at = cboWorkorder->findText(start, Qt::MatchFixedString);
    cboWorkorder->setCurrentIndex(at >= 0 ? at : 0);
    // Called directly because setCurrentIndex emits nothing when index 0 was current already.
    showWorkorder();
    resize(640, 420);
}

void frmWorkorderView::showWorkorder() {
    const QString name = cboWorkorder->currentText();
    m_report = workorderReport(m_log, name, m_designName);
    if (name.isEmpty())
        m_report.sections.clear(); // a log without workorders
    // Points into m_report and is valid only until the report is next replaced.
    const ReportSection *section = m_report.sections.isEmpty() ? nullptr : &m_report.sections.first();
    lblNotes->setText(section ? section->notes.join(QLatin1Char('\n')) : QString());
    lblNotes->setVisible(section != nullptr);
    cboWorkorder->setEnabled(cboWorkorder->count() > 0);
    cmdPrint->setEnabled(section != nullptr);
    showReportSection(*grdEntries, *lblEmpty, m_report, section);
}

void frmWorkorderView::cboWorkorder_Click(int) {
    kv::RunTraced({u"FRMWORKORDERVIEW", u"+cboWorkorder_Click"}, [this] { showWorkorder(); });
}

void frmWorkorderView::cmdPrint_Click() {
    kv::RunTraced({u"FRMWORKORDERVIEW", u"+cmdPrint_Click"}, [this] { m_print(m_report); });
}

void frmWorkorderView::cmdClose_Click() {
    kv::RunTraced({u"FRMWORKORDERVIEW", u"+cmdClose_Click"}, [this] { accept(); });
}

} // namespace kvdesign
