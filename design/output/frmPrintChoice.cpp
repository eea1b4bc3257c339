// frmPrintChoice.cpp - the Print Selection dialog.
#include "design/output/frmPrintChoice.h"

#include "design/sheet/cDesignSheet.h"
#include "design/sheet/cSheetWindow.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/TraceGuard.h"
#include "foundation/modResource.h"
#include "platform/framework/KFWLog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace kvdesign {

namespace {

// Pairs control names with string resource numbers; the last entry names the dialog itself. The
// printer label and the sheet list have no entry because DisplayPrinter and PopulateSheetList fill
// them at run time.
constexpr kv::Caption kPrintChoiceCaptions[] = {
    {"Frame2", 3773},      {"Check1(4)", 3774},   {"Check1(3)", 3775},   {"Check1(2)", 3776},
    {"Check1(1)", 3777},   {"Check1(0)", 3778},   {"Frame1", 3779},      {"Option1(3)", 3780},
    {"Option1(2)", 3781},  {"Option1(1)", 3782},  {"Option1(0)", 3783},  {"Command1(3)", 3784},
    {"Command1(2)", 3785}, {"Command1(1)", 3786}, {"Command1(0)", 3787}, {"frmPrintChoice", 3788},
};

// Builds the indexed names that the caption table uses as keys: base "Option1" with index 2 gives
// "Option1(2)". A different spelling here would no longer match the table.
QString controlName(const char *base, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

} // namespace

// Builds the controls first and then runs Form_Load, which fills them and therefore needs every
// pointer set. After that the clicks drive the dialog: the option, check and list handlers end in
// TestOKButton, and OK goes through Command1_Click to printRange and PrintWhatever. The services
// are moved in, and their function members may be empty, so each use tests for that first.
frmPrintChoice::frmPrintChoice(PrintChoiceServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_services(std::move(services)) {
    setObjectName(QStringLiteral("frmPrintChoice"));
    setModal(true);
    buildControls();
    kv::RunTraced({u"PRTCHOIX", u"+Form_Load"}, [&] { Form_Load(); });
    kv::SetHelpKey(*this, {Command1[3]});
}

frmPrintChoice::~frmPrintChoice() = default;

void frmPrintChoice::buildControls() {
    lblPrinterName = new QLabel(this);
    lblPrinterName->setObjectName(QStringLiteral("lblPrinterName"));
    // A device name comes from outside the program, so it is shown literally; otherwise QLabel
    // could take characters in it for markup.
    lblPrinterName->setTextFormat(Qt::PlainText);
    // QLabel has no double-click signal, so eventFilter picks the event up and calls
    // lblPrinterName_DblClick.
    lblPrinterName->installEventFilter(this);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto *range = new QVBoxLayout(Frame1);
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(Frame1);
        option->setObjectName(controlName("Option1", i));
        Option1[std::size_t(i)] = option;
        range->addWidget(option);
        // The clicked signal comes from the user and not from setChecked, so preselecting an
        // option in EnableOptionButtons doesn't run Option1_Click.
        connect(option, &QRadioButton::clicked, this, [this, i] {
            kv::RunTraced({u"PRTCHOIX", u"+Option1_Click"}, [&] { Option1_Click(i); });
        });
    }
    lstOpenSheets = new QListWidget(Frame1);
    lstOpenSheets->setObjectName(QStringLiteral("lstOpenSheets"));
    lstOpenSheets->setSelectionMode(QAbstractItemView::MultiSelection);
    range->addWidget(lstOpenSheets);
    // Unlike clicked, this signal also follows selection changes made by code, which is why
    // UnselectSheetList blocks it.
    connect(lstOpenSheets, &QListWidget::itemSelectionChanged, this, [this] {
        kv::RunTraced({u"PRTCHOIX", u"+lstOpenSheets_Click"}, [&] { lstOpenSheets_Click(); });
    });

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto *contents = new QVBoxLayout(Frame2);
    for (int i = 0; i < 5; ++i) {
        auto *check = new QCheckBox(Frame2);
        check->setObjectName(controlName("Check1", i));
        Check1[std::size_t(i)] = check;
        contents->addWidget(check);
        connect(check, &QCheckBox::clicked, this, [this, i] {
            kv::RunTraced({u"PRTCHOIX", u"+Check1_Click"}, [&] { Check1_Click(i); });
        });
    }
    contents->addStretch();

    auto *buttons = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(controlName("Command1", i));
        // Push buttons in a QDialog are auto-default, so the focused one would take the Enter key.
        // With that off, Enter stays with the default button, Command1[0].
        button->setAutoDefault(false);
        Command1[std::size_t(i)] = button;
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, i] {
            kv::RunTraced({u"PRTCHOIX", u"+Command1_Click"}, [&] { Command1_Click(i); });
        });
    }
    Command1[0]->setDefault(true);
    buttons->addStretch();

    auto *groups = new QHBoxLayout;
    groups->addWidget(Frame1, 1);
    groups->addWidget(Frame2);
    groups->addLayout(buttons);
    auto *whole = new QVBoxLayout(this);
    whole->addWidget(lblPrinterName);
    whole->addLayout(groups);
}

void frmPrintChoice::initfrmPrintChoiceCaptions_() {
    kv::SetCaptions(*this, kPrintChoiceCaptions);
}

// Sets the starting state from the active window and the open designs. The list ends up filled but
// disabled, because EnableOptionButtons has chosen ActiveSheet and the rows count only for
// SelectedSheets.
void frmPrintChoice::Form_Load() {
    kv::ApplyDialogFont(*this, true);
    initfrmPrintChoiceCaptions_();
    DisplayPrinter();
    EnableOptionButtons();
    EnableCheckBoxes();
    PopulateSheetList();
    lstOpenSheets->setEnabled(false);
}

void frmPrintChoice::DisplayPrinter() {
    std::optional<std::pair<QString, QString>> printer;
    try {
        // Without this service the optional stays empty, and the label gets string 3243 instead of
        // 3772 with the name and port filled in.
        if (m_services.currentPrinter)
            printer = m_services.currentPrinter();
    } catch (...) {
        return; // a printer that cannot be read leaves the line as it was
    }
    lblPrinterName->setText(printer ? kv::GetResString(3772, {printer->first, printer->second})
                                    : kv::GetResString(3243));
}

// Offers a range only where it would differ from a smaller one. With two open designs of one
// window each, CurrentDesign is disabled, while AllDesigns and SelectedSheets are enabled.
void frmPrintChoice::EnableOptionButtons() {
    cSheetWindow *active = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    const cDesignSheet *design = active ? active->DesignSheet() : nullptr;
    const bool currentDesign = design && design->SheetWindows.Count() > 1;
    const bool allDesigns = m_services.openDesigns && m_services.openDesigns().size() > 1;
    Option1[ActiveSheet]->setEnabled(true);
    Option1[ActiveSheet]->setChecked(true);
    Option1[CurrentDesign]->setEnabled(currentDesign);
    Option1[AllDesigns]->setEnabled(allDesigns);
    Option1[SelectedSheets]->setEnabled(currentDesign || allDesigns);
}

// Preselects what the user is looking at: the spreadsheet if the active window shows it, otherwise
// the drawing. With no active window neither is ticked. Workorder and BillOfMaterials are left as
// they were created, unticked.
void frmPrintChoice::EnableCheckBoxes() {
    cSheetWindow *active = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    const bool spreadsheet = active && active->ActiveState() == asSpreadSheet;
    Check1[Graphics]->setChecked(active && !spreadsheet);
    Check1[Spreadsheet]->setChecked(spreadsheet);
    Check1[Notes]->setChecked(m_services.sheetNotesOpen && m_services.sheetNotesOpen());
}

// Gives the one order shared by the list and the printing: design by design, and within a design
// in collection order. PopulateSheetList and printRange both rely on it, so row n stands for
// element n. The pointers don't own the windows; the shared pointers in SheetWindows do.
std::vector<cSheetWindow *> frmPrintChoice::windowsInListOrder() const {
    std::vector<cSheetWindow *> windows;
    if (!m_services.openDesigns)
        return windows;
    for (cDesignSheet *design : m_services.openDesigns())
        for (const std::shared_ptr<cSheetWindow> &window : design->SheetWindows)
            windows.push_back(window.get());
    return windows;
}

void frmPrintChoice::PopulateSheetList() {
    lstOpenSheets->clear();
    for (const cSheetWindow *window : windowsInListOrder())
        lstOpenSheets->addItem(window->Title());
}

void frmPrintChoice::UnselectSheetList() {
    if (lstOpenSheets->selectedItems().isEmpty())
        return;
    // Clearing would emit itemSelectionChanged and run TestOKButton in the middle of the change.
    // Option1_Click calls it once when everything is settled.
    const QSignalBlocker quiet(lstOpenSheets);
    lstOpenSheets->setCurrentRow(-1);
    lstOpenSheets->clearSelection();
}

// OK needs at least one ticked content and a usable range. With SelectedSheets chosen and no row
// selected the range fails, so OK is off even if Graphics is ticked; the other three ranges need
// no selection.
void frmPrintChoice::TestOKButton() {
    bool content = false;
    for (const QCheckBox *check : Check1)
        content = content || check->isChecked();
    const bool range = !Option1[SelectedSheets]->isChecked() || !lstOpenSheets->selectedItems().isEmpty();
    Command1[0]->setEnabled(content && range);
}

void frmPrintChoice::Option1_Click(int Index) {
    if (Index == SelectedSheets) {
        lstOpenSheets->setEnabled(true);
        Command1[0]->setEnabled(false);
    } else {
        // Dropping the selection on leaving SelectedSheets means that coming back to it starts
        // with no rows picked, rather than with an earlier choice.
        UnselectSheetList();
        lstOpenSheets->setEnabled(false);
    }
    // Has the last word on the OK button, whatever the branches above did to it.
    TestOKButton();
}

void frmPrintChoice::Check1_Click(int) {
    TestOKButton();
}

void frmPrintChoice::lstOpenSheets_Click() {
    TestOKButton();
}

void frmPrintChoice::lblPrinterName_DblClick() {
    Command1_Click(2);
}

void frmPrintChoice::Command1_Click(int Index) {
    switch (Index) {
    case 0: {
        hide();
        // The dialog closes also when an error stops the run; the error is reported by
        // the handler this procedure runs under.
        const auto close = qScopeGuard([this] { done(Accepted); });
        if (m_services.beginPrintRun)
            m_services.beginPrintRun();
        // What printed before an error still reaches the file.
        try {
            printRange();
        } catch (...) {
            if (m_services.endPrintRun)
                m_services.endPrintRun();
            // Passes the error on after the run has been ended; the scope guard closes the dialog
            // while the stack unwinds.
            throw;
        }
        if (m_services.endPrintRun)
            m_services.endPrintRun();
        break;
    }
    case 1:
        done(Rejected);
        break;
    case 2:
        if (m_services.printerSetup)
            m_services.printerSetup(this);
        // Reads the printer again, since the setup dialog may have changed the current one.
        DisplayPrinter();
        break;
    case 3:
        kv::OpenHelp(kv::Help::PrintSelection, this);
        break;
    default:
        break;
    }
}

// Turns the chosen range into calls of PrintWhatever, one per window. Without an active window the
// first two ranges print nothing, whereas the last two work from the open designs and don't need
// one.
void frmPrintChoice::printRange() {
    cSheetWindow *active = m_services.activeSheetWindow ? m_services.activeSheetWindow() : nullptr;
    if (Option1[ActiveSheet]->isChecked()) {
        if (active)
            PrintWhatever(*active);
    } else if (Option1[CurrentDesign]->isChecked()) {
        if (cDesignSheet *design = active ? active->DesignSheet() : nullptr) {
            // A copy, so that the walk does not depend on the collection while printing.
            const QList<std::shared_ptr<cSheetWindow>> windows = design->SheetWindows.values();
            for (const std::shared_ptr<cSheetWindow> &window : windows)
                PrintWhatever(*window);
        }
    } else {
        // This branch serves both AllDesigns and SelectedSheets. The first prints each window; the
        // second looks up the list row at the same position and prints only if it is selected.
        const bool selectedOnly = Option1[SelectedSheets]->isChecked();
        const std::vector<cSheetWindow *> windows = windowsInListOrder();
        for (std::size_t position = 0; position < windows.size(); ++position) {
            const QListWidgetItem *entry = lstOpenSheets->item(int(position));
            // QListWidget::item returns null for a position beyond the last row, so such a window
            // counts as not selected.
            if (!selectedOnly || (entry && entry->isSelected()))
                PrintWhatever(*windows[position]);
        }
    }
}

// Prints the ticked contents of one window in a fixed order: drawing, spreadsheet, notes, work
// order, bill of materials. Notes are skipped for a window whose notes are empty.
void frmPrintChoice::PrintWhatever(cSheetWindow &SheetWindow) {
    KV_TRACE(u"PRTCHOIX", u"-PrintWhatever");
    if (Check1[Graphics]->isChecked() && m_services.PrintDesignSheet)
        m_services.PrintDesignSheet(SheetWindow);
    if (Check1[Spreadsheet]->isChecked() && m_services.PrintGrid)
        m_services.PrintGrid(SheetWindow);
    if (Check1[Notes]->isChecked() && !SheetWindow.strSheetNotes().isEmpty() && m_services.PrintNotes)
        m_services.PrintNotes(SheetWindow);
    cDesignSheet *design = SheetWindow.DesignSheet();
    // The work order and bill of materials come from the design's log rather than from the window,
    // so a window without a design, or a design without a log, gets neither.
    kvf::KFWLog *log = design ? design->KFWLog : nullptr;
    if (Check1[Workorder]->isChecked() && log)
        log->PrintWorkorder(0, QString());
    if (Check1[BillOfMaterials]->isChecked() && log)
        log->PrintBillOfMaterials();
}

bool frmPrintChoice::eventFilter(QObject *watched, QEvent *event) {
    if (watched == lblPrinterName && event->type() == QEvent::MouseButtonDblClick)
        kv::RunTraced({u"PRTCHOIX", u"+lblPrinterName_DblClick"}, [&] { lblPrinterName_DblClick(); });
    // The double-click is passed on rather than swallowed, so the label still receives it after
    // the handler has run.
    return QDialog::eventFilter(watched, event);
}

void frmPrintChoice::closeEvent(QCloseEvent *event) {
    kv::RunTraced({u"PRTCHOIX", u"+Form_QueryUnload"},
                  [&] { kv::LogTrace(QStringLiteral("why did you hit the EXIT button?")); });
    // The base class does the actual closing, by rejecting the dialog; the lines above only write
    // a trace entry.
    QDialog::closeEvent(event);
}

} // namespace kvdesign
