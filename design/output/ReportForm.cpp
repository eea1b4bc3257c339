// ReportForm.cpp - the Reports window's controls, its choices and the run.
#include "design/output/ReportForm.h"

#include "design/model/States.h"
#include "design/output/PredefinedReports.h"
#include "foundation/FileDialog.h"
#include "foundation/Fonts.h"
#include "foundation/FormKit.h"
#include "foundation/HelpContexts.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/ScreenPointer.h"
#include "foundation/Settings.h"
#include "foundation/TraceGuard.h"
#include "foundation/WindowPlacement.h"
#include "foundation/modResource.h"
#include "platform/print/ReportOutput.h"
#include "platform/vb/VbError.h"
#include "platform/win/FileReplace.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <vector>

namespace kvdesign {

namespace {

// Runs a modal window where a report, its output and the scope of its data are picked and then
// produced. The constructor fills in missing services, builds the controls, connects their signals
// and loads them, in that order. The click handlers keep the choices in the controls and in
// m_destination; a run copies them to m_export and Report1, exports first and then runs the report
// over the export. While a run lasts, m_running is set and Command2 is disabled, which turns away
// a second run and the closing of the window. A vb::VbError from the report ends in reportFailure,
// which shows a message or, if a file is to be replaced, starts the report again.
constexpr kv::Caption kReportCaptions[] = {
    {"Frame4", 3384},
    {"SetFileCheck", 3385},
    {"ExportOnlyCheck", 3386},
    {"Label8", 3387},
    {"Frame3", 3388},
    {"ReportFilter(1)", 3389},
    {"ReportFilter(2)", 3390},
    {"ReportFilter(0)", 3391},
    {"Frame2", 3392},
    {"ReportDestination(0)", 3393},
    {"ReportDestination(1)", 3394},
    {"ReportDestination(2)", 3395},
    {"Label7", 3396},
    {"Label4", 3397},
    {"Frame1", 3398},
    {"Command3", 3399},
    {"Command2", 3400},
    {"Label2", 3401},
    {"Label1", 3402},
    {"ReportForm", 3403},
};

// The print file types in list order: text number and the engine's type code.
constexpr std::pair<int, int> kFileTypes[] = {
    {3290, print::CommaSeparated}, {3291, print::TabSeparated}, {3292, print::RecordFormat},
    {3293, print::TextFormat},     {3294, print::DifFormat},    {3295, print::TabSeparatedText},
};

// The result has the form of the indexed keys in kReportCaptions: base "ReportFilter" and index 2
// give "ReportFilter(2)".
QString reportControlName(const char *base, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(base)).arg(index);
}

// The string table's filter ("description|patterns|") as the file dialog reads it.
QString dialogFilterOf(const QString &tableFilter) {
    // Descriptions and patterns alternate, so the loop takes them in pairs and a last part without
    // a partner is left out. "Text (*.txt)|*.txt|" splits into three parts, the last one empty:
    // the first pair gives "Text (*.txt)", since the description is cut at its first parenthesis
    // before the pattern is added, and then i = 2 ends the loop.
    const QStringList parts = tableFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i].section(u'(', 0, 0).trimmed(), parts[i + 1]));
    return filters.join(QStringLiteral(";;"));
}

// The save dialog: it asks before replacing an existing file, but the file need not exist
// and nothing is deleted here.
std::optional<QString> askForSaveFile(QWidget *owner, const QString &title, const QString &filter,
                                      const QString &suffix, const QString &folder) {
    kv::FileDialog dialog(owner, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix is added only to a name typed without one.
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// File names are appended straight to this value elsewhere, so the setting has to end with a
// separator.
QString reportsFolder() {
    return kv::settings().reportsFolder;
}

// The Reports Directory without its trailing separator, as a folder to start in.
QString reportsFolderPath() {
    QString folder = reportsFolder();
    // The size test keeps a folder that is only a separator, such as "/", from shrinking to
    // nothing.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

} // namespace

ReportForm::ReportForm(ReportFormServices services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_services(std::move(services)) {
    setObjectName(QStringLiteral("ReportForm"));
    setModal(true);
    if (!m_services.ReportDialog)
        m_services.ReportDialog = askForSaveFile;
    if (!m_services.msgBox)
        m_services.msgBox = [](const QString &prompt, int style, const QString &title) {
            return kv::MsgBox(prompt, style, title);
        };
    if (!m_services.exportData)
        m_services.exportData = [](ReportExport &exporter) { return exporter.ExportReportData(); };
    if (!m_services.showHelp)
        m_services.showHelp = [](kv::Help topic, QWidget *owner) { kv::OpenHelp(topic, owner); };
    m_export.activeSheetWindow = m_services.activeSheetWindow;
    Report1.previewSurface = m_services.previewSurface;
    // The preview and the messages of a run take the arrow, the run the hourglass.
    Report1.showPreview = [this] {
        if (m_services.showPreview) {
            kv::DefaultPointerScope arrow;
            m_services.showPreview();
        }
    };
    // This has to follow the default set above, so that the chosen or default box is what gets
    // wrapped. The capture moves the old function out before the wrapper is stored in its place;
    // calling m_services.msgBox inside the lambda instead would make it call itself without end.
    m_services.msgBox = [ask = std::move(m_services.msgBox)](const QString &prompt, int style,
                                                             const QString &title) {
        kv::DefaultPointerScope arrow;
        return ask(prompt, style, title);
    };
    Report1.printerSurface = m_services.printerSurface;
    buildControls();
    connectEvents();
    // Loading comes after connecting, so changes made while loading already reach the handlers.
    // Form_Load relies on this for Text1 and blocks the signals of List1 where it does not want
    // them.
    kv::RunTraced({u"REPORTFO", u"+Form_Load"}, [&] { Form_Load(); });
    kv::SetHelpKey(*this, {Command3});
}

ReportForm::~ReportForm() = default;

void ReportForm::buildControls() {
    setFixedSize(kv::TwipsSize(8640, 5040));
    Label2 = kv::AddControl<QLabel>(this, "Label2", {120, 120, 4080, 255});
    Text1 = kv::AddControl<QLineEdit>(this, "Text1", {120, 390, 4080, 315});
    Text1->setReadOnly(true);
    Label1 = kv::AddControl<QLabel>(this, "Label1", {120, 795, 4080, 255});
    List1 = kv::AddControl<QListWidget>(this, "List1", {120, 1065, 4080, 1950});
    // File1 covers the same rectangle as List1. Only one of the two is shown at a time, and
    // ReportBrowse_Click swaps them.
    File1 = kv::AddControl<QListWidget>(this, "File1", {120, 1065, 4080, 1950});
    File1->hide();
    Frame1 = kv::AddControl<QGroupBox>(this, "Frame1", {120, 3105, 4080, 1335});
    ReportDescription = kv::AddControl<QPlainTextEdit>(Frame1, "ReportDescription", {120, 270, 3840, 975});
    ReportDescription->setReadOnly(true);
    ReportDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReportBrowse = kv::AddControl<QPushButton>(this, "ReportBrowse", {120, 4560, 2400, 375});
    ReportBrowse->setAutoDefault(false);

    Frame2 = kv::AddControl<QGroupBox>(this, "Frame2", {4380, 120, 4140, 1575});
    // The tops fall at 300, 690 and 1080, which puts the later choices beside Label7 and
    // OutputFileType; fitFileTypes deals with that overlap. Having Frame2 as their parent makes
    // these buttons exclude one another without touching the group in Frame3.
    for (int i = 0; i < 3; ++i) {
        const std::string name = reportControlName("ReportDestination", i).toStdString();
        ReportDestination[std::size_t(i)] =
            kv::AddControl<QRadioButton>(Frame2, name.c_str(), {150, 300 + 390.0 * i, 1800, 285});
    }
    Label4 = kv::AddControl<QLabel>(Frame2, "Label4", {2010, 270, 2000, 255});
    ReportFileName = kv::AddControl<QLineEdit>(Frame2, "ReportFileName", {2010, 510, 2010, 315});
    ReportFileName->setEnabled(false);
    Label7 = kv::AddControl<QLabel>(Frame2, "Label7", {2010, 870, 2000, 255});
    OutputFileType = kv::AddControl<QComboBox>(Frame2, "OutputFileType", {2010, 1110, 2010, 315});

    Frame3 = kv::AddControl<QGroupBox>(this, "Frame3", {4380, 1785, 4140, 1140});
    for (int i = 0; i < 3; ++i) {
        const std::string name = reportControlName("ReportFilter", i).toStdString();
        ReportFilter[std::size_t(i)] =
            kv::AddControl<QRadioButton>(Frame3, name.c_str(), {150, 270 + 270.0 * i, 3840, 270});
    }
    Frame4 = kv::AddControl<QGroupBox>(this, "Frame4", {4380, 3015, 4140, 1425});
    ExportOnlyCheck = kv::AddControl<QCheckBox>(Frame4, "ExportOnlyCheck", {150, 270, 3840, 270});
    SetFileCheck = kv::AddControl<QCheckBox>(Frame4, "SetFileCheck", {150, 570, 3840, 270});
    Label8 = kv::AddControl<QLabel>(Frame4, "Label8", {150, 930, 1000, 255});
    ExportDBName = kv::AddControl<QLineEdit>(Frame4, "ExportDBName", {1150, 900, 2840, 315});

    Command1 = kv::AddControl<QPushButton>(this, "Command1", {4380, 4560, 1290, 375});
    // Push buttons in a QDialog are auto-default and would take over Enter when focused. The
    // others have that switched off, so Enter stays with Command1.
    Command1->setDefault(true);
    Command2 = kv::AddControl<QPushButton>(this, "Command2", {5805, 4560, 1290, 375});
    Command2->setAutoDefault(false);
    Command3 = kv::AddControl<QPushButton>(this, "Command3", {7230, 4560, 1290, 375});
    Command3->setAutoDefault(false);
}

void ReportForm::connectEvents() {
    // The returned lambda keeps copies of name and body, because it runs long after this function
    // has returned; a copied name pointer stays valid because string literals live as long as the
    // program. It takes no parameters, so the arguments of a signal are dropped and the handlers
    // read the controls instead.
    auto traced = [](const char16_t *name, auto body) {
        return [name, body] { kv::RunTraced({u"REPORTFO", name}, [&] { body(); }); };
    };
    // Both signals are needed: the arrow keys change the row without a click, and a click on the
    // row that is already current changes no row. A click on another row runs the handler twice,
    // which only sets the same texts again.
    connect(List1, &QListWidget::itemClicked, this, traced(u"+List1_Click", [this] { List1_Click(); }));
    connect(List1, &QListWidget::currentRowChanged, this, traced(u"+List1_Click", [this] { List1_Click(); }));
    connect(List1, &QListWidget::itemDoubleClicked, this,
            traced(u"+List1_DblClick", [this] { List1_DblClick(); }));
    connect(File1, &QListWidget::currentRowChanged, this, traced(u"+File1_Click", [this] { File1_Click(); }));
    connect(File1, &QListWidget::itemDoubleClicked, this,
            traced(u"+File1_DblClick", [this] { File1_DblClick(); }));
    connect(Text1, &QLineEdit::textChanged, this, traced(u"+Text1_Change", [this] { Text1_Change(); }));
    connect(ReportBrowse, &QPushButton::clicked, this,
            traced(u"+ReportBrowse_Click", [this] { ReportBrowse_Click(); }));
    connect(ExportOnlyCheck, &QCheckBox::clicked, this,
            traced(u"+ExportOnlyCheck_Click", [this] { ExportOnlyCheck_Click(); }));
    connect(SetFileCheck, &QCheckBox::clicked, this,
            traced(u"+SetFileCheck_Click", [this] { SetFileCheck_Click(); }));
    // The clicked signal comes from the user and not from setChecked. Form_Load therefore calls
    // the handler itself, and ReportDestination_Click can put the old choice back without being
    // entered again.
    for (int i = 0; i < 3; ++i)
        connect(ReportDestination[std::size_t(i)], &QRadioButton::clicked, this,
                traced(u"+ReportDestination_Click", [this, i] { ReportDestination_Click(i); }));
    connect(Command1, &QPushButton::clicked, this, traced(u"+Command1_Click", [this] { Command1_Click(); }));
    connect(Command2, &QPushButton::clicked, this, traced(u"+Command2_Click", [this] { Command2_Click(); }));
    connect(Command3, &QPushButton::clicked, this, traced(u"+Command3_Click", [this] { Command3_Click(); }));
}

void ReportForm::initReportFormCaptions_() {
    kv::SetCaptions(*this, kReportCaptions);
}

// The destination choices keep their designed width unless a caption is wider than the
// room a choice gives its text, as the Japanese "preview window" is in its 9-point face:
// the choices then widen by what is missing, and the file name and file type controls
// beside them start that much further right, keeping their right edges.
void ReportForm::fitDestinations() {
    // Starting from 0, this ends as the largest shortfall of the three captions, so captions that
    // fit change nothing. A caption of 130 pixels in a room of 100 makes it 30.
    int missing = 0;
    for (QRadioButton *choice : ReportDestination) {
        QStyleOptionButton option;
        option.initFrom(choice);
        option.text = choice->text();
        const QRect room = choice->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, choice);
        const int text = choice->fontMetrics().size(Qt::TextShowMnemonic, choice->text()).width();
        missing = std::max(missing, text - room.width());
    }
    QWidget *const besides[] = {Label4, ReportFileName, Label7, OutputFileType};
    // However long a caption, the controls beside keep a quarter of their width: a file
    // name box too narrow to type in is worse than a caption cut short.
    for (QWidget *beside : besides)
        missing = std::min(missing, beside->width() - beside->width() / 4);
    if (missing <= 0)
        return;
    for (QRadioButton *choice : ReportDestination)
        choice->resize(choice->width() + missing, choice->height());
    for (QWidget *beside : besides)
        beside->setGeometry(beside->x() + missing, beside->y(), beside->width() - missing, beside->height());
}

// The file type box shows its longest type whole, which the designed box is too narrow
// for in this system's dialog face ("Comma Separated" lost its last letter): what the box
// lacks it takes first from the frame's room on its right, then from its left, as far as
// the captions of the destination choices beside it and its label leave free (these are
// short: the long one, "Preview Window", stands above). Those choices give up the room
// their captions do not use, and the File Type label keeps to the box's left edge.
void ReportForm::fitFileTypes() {
    // This measures the item texts and the current geometry, so it has to run after the types are
    // added and after fitDestinations has moved the box.
    QStyleOptionComboBox option;
    option.initFrom(OutputFileType);
    const QRect field = OutputFileType->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                QStyle::SC_ComboBoxEditField, OutputFileType);
    int widest = 0;
    for (int i = 0; i < OutputFileType->count(); ++i)
        widest =
            std::max(widest, OutputFileType->fontMetrics().horizontalAdvance(OutputFileType->itemText(i)));
    // The text is drawn a pixel inside the field on either side.
    int missing = widest + 2 - field.width();
    if (missing <= 0)
        return;
    QRect place = OutputFileType->geometry();
    // With 20 pixels missing and 12 free on the right, the box grows by 12 there and 8 remain for
    // the left. A negative room counts as 0. The return above guarantees that missing is positive,
    // as std::clamp needs its upper bound not below its lower one.
    const int right = std::clamp(Frame2->contentsRect().right() - place.right(), 0, missing);
    place.setRight(place.right() + right);
    missing -= right;
    std::vector<QRadioButton *> beside;
    int captionsEnd = 0;
    // A choice counts as beside when its height overlaps the stretch from the top of Label7 to the
    // bottom of the box. In the designed layout the first choice ends at 585, above Label7 at 870,
    // and is left out; the second ends at 975 and the third starts at 1080, so both are taken.
    for (QRadioButton *choice : ReportDestination)
        if (choice->geometry().bottom() >= Label7->y() && choice->y() <= place.bottom()) {
            beside.push_back(choice);
            captionsEnd = std::max(captionsEnd, choice->x() + choice->sizeHint().width());
        }
    // The left edge moves by what is still missing, but never past the end of the widest caption
    // beside it; if the captions already reach the box it does not move.
    place.setLeft(place.left() - std::clamp(place.left() - captionsEnd, 0, missing));
    OutputFileType->setGeometry(place);
    // QRect::right() is left + width - 1, hence the + 1: a right edge of 199 and a left edge of
    // 100 give a width of 100, and the label's right edge stays put.
    Label7->setGeometry(place.left(), Label7->y(), Label7->geometry().right() - place.left() + 1,
                        Label7->height());
    // A choice that now reaches under the box is cut to end one pixel before it, so the two do not
    // compete for the same clicks.
    for (QRadioButton *choice : beside)
        if (choice->geometry().right() >= place.left())
            choice->resize(place.left() - choice->x(), choice->height());
}

void ReportForm::Form_Load() {
    kv::CenterOnScreen(this);
    // Font, captions and fitting go in this order, because fitDestinations measures the captions
    // in the font they are shown in.
    kv::ApplyDialogFont(*this, true);
    initReportFormCaptions_();
    fitDestinations();
    m_runCaption = kv::GetResString(3245);
    m_exportCaption = kv::GetResString(3246);
    m_returnCaption = kv::GetResString(3247);
    m_browseCaption = kv::GetResString(3248);
    Command1->setText(m_runCaption);
    ReportBrowse->setText(m_browseCaption);

    {
        // Adding rows and selecting the first one would otherwise call List1_Click; the fields are
        // filled once, by SetReportField(0) below.
        const QSignalBlocker quiet(List1);
        for (int entry = 0; entry < int(kPredefinedReports.size()); ++entry)
            List1->addItem(predefinedReportTitle(entry));
    }
    ReportDestination[0]->setChecked(true);
    ReportDestination_Click(0);
    ReportFilter[0]->setChecked(true);
    ReportBrowse->setEnabled(true);
    List1->setEnabled(true);
    {
        const QSignalBlocker quiet(List1);
        List1->setCurrentRow(0);
    }
    SetReportField(0);

    // The default export file of an earlier opening goes; one chosen by name never does.
    m_export.exportPath = reportsFolder() + QStringLiteral("foo.mdb");
    try {
        win::RemoveFile(m_export.exportPath);
    } catch (const vb::VbError &) {
        // A default export that cannot go is replaced when the next export writes it.
    }
    ExportDBName->setEnabled(false);

    // The engine's code travels as item data and a run reads it back with currentData, so the
    // order of the list can change without altering what a choice means.
    for (const auto &[text, code] : kFileTypes)
        OutputFileType->addItem(kv::GetResString(text), code);
    OutputFileType->setEnabled(false);
    OutputFileType->setCurrentIndex(0);
    fitFileTypes();
}

void ReportForm::Form_Activate() {
    if (m_services.setState)
        m_services.setState(ST_InsideReports);
}

void ReportForm::SetReportField(int n) {
    // An empty selection arrives here as row -1 and leaves the fields as they are.
    if (n < 0 || n >= int(kPredefinedReports.size()))
        return;
    // Setting the text also fires Text1_Change, which decides whether Command1 can be pressed.
    Text1->setText(predefinedReportFile(n, reportsFolder()));
    ReportDescription->setPlainText(predefinedReportDescription(n));
}

void ReportForm::List1_Click() {
    SetReportField(List1->currentRow());
}

void ReportForm::List1_DblClick() {
    // Tested before the fields are touched, so that a double click during a run does not change
    // the report shown in Text1.
    if (m_running)
        return;
    SetReportField(List1->currentRow());
    Command1_Click();
}

void ReportForm::ReportBrowse_Click() {
    // The button's caption is the only record of which list is showing, so the browse and return
    // captions must differ.
    if (ReportBrowse->text() == m_browseCaption) {
        File1->clear();
        QDir folder(reportsFolderPath());
        // Only the report files of that one folder; a missing folder lists none.
        for (const QString &name : folder.entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name))
            File1->addItem(name);
        File1->setCurrentRow(-1);
        // Clearing the text disables Command1 through Text1_Change until a file is picked.
        Text1->clear();
        ReportBrowse->setText(m_returnCaption);
        List1->hide();
        Frame1->hide();
        File1->show();
    } else {
        ReportBrowse->setText(m_browseCaption);
        {
            const QSignalBlocker quiet(List1);
            // With no current row left, picking the same report as before counts as a change and
            // fills Text1 again.
            List1->setCurrentRow(-1);
            List1->clearSelection();
        }
        Text1->clear();
        List1->show();
        Frame1->show();
        File1->hide();
    }
}

void ReportForm::File1_Click() {
    // There is no current item after the list is cleared or its row set to -1, and Text1 is then
    // left alone.
    const QListWidgetItem *item = File1->currentItem();
    if (item)
        Text1->setText(reportsFolder() + item->text());
}

void ReportForm::File1_DblClick() {
    if (!m_running && !Text1->text().isEmpty())
        Command1_Click();
}

void ReportForm::Text1_Change() {
    // An export alone needs no report, so while that box is checked an empty Text1 must not
    // disable the button.
    if (!ExportOnlyCheck->isChecked())
        Command1->setEnabled(!Text1->text().trimmed().isEmpty());
}

void ReportForm::ExportOnlyCheck_Click() {
    if (ExportOnlyCheck->isChecked()) {
        Command1->setText(m_exportCaption);
        Command1->setEnabled(true);
        List1->setEnabled(false);
        ReportBrowse->setEnabled(false);
    } else {
        Command1->setText(m_runCaption);
        List1->setEnabled(true);
        ReportBrowse->setEnabled(true);
        // Text1_Change skips the button while the box is checked, so its state is worked out
        // afresh here.
        Command1->setEnabled(!Text1->text().trimmed().isEmpty());
    }
}

void ReportForm::SetFileCheck_Click() {
    if (!SetFileCheck->isChecked()) {
        // A run passes this text on as ExportDBName, so unchecking the box also withdraws the
        // name.
        ExportDBName->clear();
        return;
    }
    const std::optional<QString> chosen =
        m_services.ReportDialog(this, kv::GetResString(3383), dialogFilterOf(kv::GetResString(3382)),
                                QStringLiteral("mdb"), reportsFolderPath());
    if (!chosen || chosen->isEmpty())
        return;
    ExportDBName->setText(*chosen);
    ExportDBName->setEnabled(false);
}

void ReportForm::ReportDestination_Click(int Index) {
    // These two need no further input and take effect at once. The file destination is stored only
    // after a name has been chosen, so m_destination never becomes 2 through a cancelled dialog.
    if (Index == 0 || Index == 1) {
        ReportFileName->setEnabled(false);
        OutputFileType->setEnabled(false);
        m_destination = Index;
        return;
    }
    if (Index != 2)
        return;
    const std::optional<QString> chosen =
        m_services.ReportDialog(this, kv::GetResString(3237), dialogFilterOf(kv::GetResString(3381)),
                                QStringLiteral("txt"), reportsFolderPath());
    // A cancelled dialog gives no value and is passed over quietly, while an empty name is logged;
    // both leave the destination unchanged. If the file destination was already in force, its
    // earlier name and type stay too.
    if (!chosen || chosen->isEmpty()) {
        if (chosen)
            kv::LogTrace(QStringLiteral("error in get_filename_to_save: 0: no file name was chosen"));
        // The option shows the destination that stays in force.
        ReportDestination[std::size_t(m_destination)]->setChecked(true);
        return;
    }
    ReportFileName->setText(*chosen);
    OutputFileType->setEnabled(true);
    m_destination = 2;
}

void ReportForm::tell(int textNumber, const QVariantList &args, int titleText, bool log) {
    const QString text = kv::GetResString(textNumber, args);
    if (log)
        kv::LogMessage(text);
    // A titleText of 0 stands for no title and gives the box an empty one.
    m_services.msgBox(text, kv::vbOKOnly, titleText ? kv::GetResString(titleText) : QString());
}

void ReportForm::tellFailed(int number, const QString &description) {
    // The text ends the sentence itself, and a database's error text ends its own (with a
    // stop, or the Japanese one).
    QString text = description;
    if (text.endsWith(u'.') || text.endsWith(u'\u3002'))
        text.chop(1);
    tell(3238, {number, text}, 3239, true);
}

void ReportForm::Command1_Click() {
    if (m_running)
        return;
    m_running = true;
    Command2->setEnabled(false);
    kv::WaitPointer hourglass;
    // The destructor undoes the run state on each of the returns below and also when an exception
    // passes through. It is declared after the hourglass and so runs before the pointer is given
    // back.
    struct Restore {
        ReportForm &form;
        ~Restore() {
            form.Command2->setEnabled(true);
            form.m_running = false;
        }
    } restore{*this};

    // The position of the checked choice gives the scope: ReportFilter[0] becomes ExportScope(1)
    // and ReportFilter[2] becomes ExportScope(3).
    for (int i = 0; i < 3; ++i)
        if (ReportFilter[std::size_t(i)]->isChecked())
            m_export.scope = ExportScope(i + 1);
    m_export.SetFileCheck = SetFileCheck->isChecked();
    m_export.ExportDBName = ExportDBName->text();
    // The export comes first because the report reads the database it writes; a false result stops
    // the run before the report engine is touched.
    if (!m_services.exportData(m_export)) {
        tell(3233, {}, 0, true);
        return;
    }
    if (ExportOnlyCheck->isChecked())
        return;
    if (Text1->text().isEmpty()) {
        tell(3234, {}, 0, false);
        return;
    }
    Report1.destination = m_destination;
    Report1.dataFile = m_export.exportPath;
    Report1.reportFile = Text1->text();
    // The print file and its type are set only for this destination, and reportFailure relies on
    // printFile when it sets an old file aside.
    if (m_destination == print::toFile) {
        if (ReportFileName->text().isEmpty()) {
            tell(3235, {}, 0, false);
            return;
        }
        Report1.printFile = ReportFileName->text();
        Report1.printFileType = OutputFileType->currentData().toInt();
    }
    runReport();
}

void ReportForm::runReport() {
    try {
        Report1.run();
    } catch (const vb::VbError &error) {
        reportFailure(error);
    }
}

void ReportForm::reportFailure(const vb::VbError &error) {
    // The engine's own number picks the message. A 0 means that the engine recorded no error, so
    // the number and text come from the exception itself.
    switch (Report1.lastErrorNumber()) {
    case print::reportFileExists: {
        // No is the default button, so pressing Enter by habit keeps the existing file.
        const int answer =
            m_services.msgBox(kv::GetResString(3236, {ReportFileName->text()}),
                              kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2, kv::GetResString(3237));
        if (answer != kv::vbYes)
            return;
        // The old file is set aside rather than deleted, so that a second run that fails
        // leaves the planner's file where it was.
        const QString keptAside = Report1.printFile + QStringLiteral(".old");
        try {
            // QFile::rename does not overwrite, so an aside copy left from before has to go first;
            // for "out.txt" that is "out.txt.old".
            if (QFile::exists(keptAside))
                win::RemoveFile(keptAside);
        } catch (const vb::VbError &removal) {
            tellFailed(removal.number(), removal.description());
            return;
        }
        if (!QFile::rename(Report1.printFile, keptAside)) {
            tellFailed(75, QStringLiteral("Path/File access error"));
            return;
        }
        // runReport catches a vb::VbError of this second attempt and reports it itself, so control
        // comes back here to settle the file set aside.
        runReport();
        // What lies at printFile now decides: a file there replaces the old one and the aside copy
        // is removed, otherwise the old file gets its name back.
        if (QFile::exists(Report1.printFile))
            QFile::remove(keptAside);
        else
            QFile::rename(keptAside, Report1.printFile);
        return;
    }
    case print::reportPrinterFailed:
        tell(3240, {}, 3241, true);
        return;
    case print::reportNoPrinter:
        tell(3242, {}, 3243, true);
        return;
    case 0:
        tellFailed(error.number(), error.description());
        return;
    default:
        tell(3244, {Report1.lastErrorNumber()}, 3239, true);
        return;
    }
}

void ReportForm::Command2_Click() {
    close();
}

void ReportForm::Command3_Click() {
    m_services.showHelp(kv::Help::Reports, this);
}

void ReportForm::reject() {
    // Esc, like the close box, waits for a run to end.
    if (!Command2->isEnabled())
        return;
    QDialog::reject();
}

void ReportForm::closeEvent(QCloseEvent *event) {
    // Command2 is disabled for just the length of a run, so its state tells whether one is going
    // on; ignoring the event keeps the window open.
    if (!Command2->isEnabled()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool ReportForm::event(QEvent *event) {
    // Activation comes again whenever the window regains the focus, so the interaction state is
    // set anew each time. The event still goes on to QDialog for its normal handling.
    if (event->type() == QEvent::WindowActivate)
        kv::RunTraced({u"REPORTFO", u"+Form_Activate"}, [&] { Form_Activate(); });
    return QDialog::event(event);
}

} // namespace kvdesign
