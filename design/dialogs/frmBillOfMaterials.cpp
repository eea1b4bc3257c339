// frmBillOfMaterials.cpp - the bill-of-materials window over its report.
#include "design/dialogs/frmBillOfMaterials.h"

#include "design/dialogs/DialogParts.h"
#include "design/dialogs/DialogTexts.h"
#include "design/dialogs/FieldText.h"
#include "foundation/TraceGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvdesign {

// Shows a finished report in a grid and passes it to a print function on request. The constructor
// moves both into the window, has the shared helper create the grid, the empty-report label and
// the buttons, and then fills the grid.
frmBillOfMaterials::frmBillOfMaterials(Report report, ReportPrinter print, QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_print(std::move(print)) {
    setObjectName(QStringLiteral("frmBillOfMaterials"));
    setWindowTitle(m_report.title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    addReportGrid(*layout, this, "grdItems", grdItems, lblEmpty, cmdPrint, cmdClose);
    connect(cmdPrint, &QPushButton::clicked, this, &frmBillOfMaterials::cmdPrint_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmBillOfMaterials::cmdClose_Click);

    // Only the first section is shown, and a report without sections gives null. The pointer leads
    // into m_report, so it must not be kept beyond a change of that member.
    const ReportSection *section = m_report.sections.isEmpty() ? nullptr : &m_report.sections.first();
    showReportSection(*grdItems, *lblEmpty, m_report, section);
    resize(720, 460);
}

void frmBillOfMaterials::cmdPrint_Click() {
    // Prints the whole report, not just the section shown, and leaves the window open.
    kv::RunTraced({u"FRMBILLOFMATERIALS", u"+cmdPrint_Click"}, [this] { m_print(m_report); });
}

void frmBillOfMaterials::cmdClose_Click() {
    kv::RunTraced({u"FRMBILLOFMATERIALS", u"+cmdClose_Click"}, [this] { accept(); });
}

} // namespace kvdesign
