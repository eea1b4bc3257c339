// ReportForm.h - the Reports window: a predefined report or a report file of the Reports
// Directory, the scope of the export, where the report goes, and the export database's
// name; a run exports the design and runs the report over the export, or only exports.
// Choosing a file deletes nothing: the export and the print file replace an old file only
// when they are written.
#pragma once

#include "design/output/ReportExport.h"
#include "foundation/HelpContexts.h"
#include "platform/print/ReportEngine.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace print {
class PrintSurface;
}

namespace kvdesign {

// What the window reaches outside itself; each has a default but the preview.
struct ReportFormServices {
    // The save dialog (ReportDialog): title, filter, default suffix and start folder in, the
    // chosen file out; nothing when cancelled.
    using SaveDialog =
        std::function<std::optional<QString>(QWidget *owner, const QString &title, const QString &filter,
                                             const QString &suffix, const QString &folder)>;
    SaveDialog ReportDialog;
    // The program's message box (kv::MsgBox).
    std::function<int(const QString &prompt, int style, const QString &title)> msgBox;
    // The export of the design of the active sheet form (ReportExport::ExportReportData).
    std::function<bool(ReportExport &exporter)> exportData;
    // The sheet window of the main window's active sheet form, for the export.
    std::function<cSheetWindow *()> activeSheetWindow;
    // The Print Preview window's surface, and showing that window.
    std::function<print::PrintSurface &()> previewSurface;
    std::function<void()> showPreview;
    // The printer's surface; without it the system's default printer.
    std::function<print::PrintSurface *()> printerSurface;
    // The interaction state (ST_InsideReports when the window activates).
    std::function<void(int state)> setState;
    // Help by topic (kv::OpenHelp).
    std::function<void(kv::Help topic, QWidget *owner)> showHelp;
};

class ReportForm : public QDialog {
public:
    explicit ReportForm(ReportFormServices services = {}, QWidget *parent = nullptr);
    ~ReportForm() override;

    // Entry n's report file in Text1 and its description; other numbers change nothing.
    void SetReportField(int n);

    void List1_Click();
    void List1_DblClick();
    void ReportBrowse_Click();
    void File1_Click();
    void File1_DblClick();
    void Text1_Change();
    void ExportOnlyCheck_Click();
    void SetFileCheck_Click();
    void ReportDestination_Click(int Index);
    void Command1_Click(); // the run
    void Command2_Click();
    void Command3_Click();

    // The destination in force: 0 preview window, 1 printer, 2 file.
    int destination() const { return m_destination; }
    bool running() const { return m_running; }
    // The export, for the automation's CreateReportExport and the tests.
    ReportExport &exporter() { return m_export; }
    QString exportPath() const { return m_export.exportPath; }

    QLabel *Label2, *Label1, *Label4, *Label7, *Label8;
    QLineEdit *Text1;
    QListWidget *List1;
    QListWidget *File1; // the *.rpt files of the Reports Directory
    QGroupBox *Frame1, *Frame2, *Frame3, *Frame4;
    QPlainTextEdit *ReportDescription;
    QPushButton *ReportBrowse;
    std::array<QRadioButton *, 3> ReportDestination{};
    QLineEdit *ReportFileName;
    QComboBox *OutputFileType;
    std::array<QRadioButton *, 3> ReportFilter{};
    QCheckBox *ExportOnlyCheck, *SetFileCheck;
    QLineEdit *ExportDBName;
    QPushButton *Command1, *Command2, *Command3;
    print::ReportEngine Report1;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void initReportFormCaptions_();
    void fitDestinations();
    void fitFileTypes();
    void buildControls();
    void connectEvents();
    // Step 5 of a run: the report, and on failure the message of its number.
    void runReport();
    void reportFailure(const vb::VbError &error);
    // Shows a message in an OK box (logged first when `log`).
    void tell(int textNumber, const QVariantList &args, int titleText, bool log);
    // The "Report failed" box of an error that is not the engine's.
    void tellFailed(int number, const QString &description);

    ReportFormServices m_services;
    ReportExport m_export;
    int m_destination = 0;
    bool m_running = false;
    QString m_runCaption, m_exportCaption, m_returnCaption, m_browseCaption;
};

} // namespace kvdesign
