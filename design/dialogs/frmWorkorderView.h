// frmWorkorderView.h - the framework's work-order window: the design's workorders to
// choose from, the chosen one's engineer, comment and start, and its entries; Print
// prints what is shown.
#pragma once

#include "design/dialogs/Report.h"

#include <QDialog>
#include <functional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace kvf {
class KFWLog;
}

namespace kvdesign {

using ReportPrinter = std::function<void(const Report &)>;

// Fills a grid with the rows of a report section (and its total), the columns' captions
// as heads; shows the section's empty text in label when it has no rows.
void showReportSection(QTableWidget &grid, QLabel &emptyLabel, const Report &report,
                       const ReportSection *section);

// The grid of a report window (named gridName), the label shown in its place when there
// are no rows, and the Print and Close buttons below them.
void addReportGrid(QBoxLayout &layout, QWidget *form, const char *gridName, QTableWidget *&grid,
                   QLabel *&emptyLabel, QPushButton *&print, QPushButton *&close);

class frmWorkorderView : public QDialog {
    Q_OBJECT
public:
    frmWorkorderView(const kvf::KFWLog &log, const QString &workorder, const QString &designName,
                     ReportPrinter print, QWidget *parent = nullptr);

private slots:
    void cboWorkorder_Click(int index);
    void cmdPrint_Click();
    void cmdClose_Click();

private:
    void showWorkorder();

    const kvf::KFWLog &m_log;
    QString m_designName;
    ReportPrinter m_print;
    Report m_report; // of the chosen workorder
    QComboBox *cboWorkorder;
    QLabel *lblNotes;
    QTableWidget *grdEntries;
    QLabel *lblEmpty;
    QPushButton *cmdPrint, *cmdClose;
};

} // namespace kvdesign
