// frmBillOfMaterials.h - the framework's bill-of-materials window: the design's devices
// and their cards with part numbers and prices, and the total; Print prints it.
#pragma once

#include "design/dialogs/frmWorkorderView.h"

namespace kvdesign {

class frmBillOfMaterials : public QDialog {
    Q_OBJECT
public:
    frmBillOfMaterials(Report report, ReportPrinter print, QWidget *parent = nullptr);

private slots:
    void cmdPrint_Click();
    void cmdClose_Click();

private:
    Report m_report;
    ReportPrinter m_print;
    QTableWidget *grdItems;
    QLabel *lblEmpty;
    QPushButton *cmdPrint, *cmdClose;
};

} // namespace kvdesign
