// LogoOptions.h - the modal Logo Preview dialog of the page setup: the logo picture
// ("Load Logo..."), its size in per cent and a sample page showing where the page setup's
// "&L" parts put it. It changes the logo settings in memory and the program's logo picture
// only on OK.
#pragma once

#include "design/output/LogoOptionsLogic.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace print {
class PreviewView;
}

namespace kvdesign {

class LogoOptions : public QDialog {
public:
    // The open-file dialog: title and filter in, the chosen file out (nothing: cancelled).
    using FileChooser =
        std::function<std::optional<QString>(QWidget *parent, const QString &title, const QString &filter)>;

    LogoOptions(PrintContext &context, const PageSetupTexts *pageSetup, QWidget *parent = nullptr,
                FileChooser CommonDialog1 = {});
    ~LogoOptions() override;

    void Command1_Click(int Index); // 0 Load Logo..., 1 Refresh, 2 OK, 3 Cancel
    void Text1_LostFocus();
    void RefreshLayout();

    const LogoOptionsLogic &logic() const { return m_logic; }

    std::array<QPushButton *, 4> Command1{};
    QGroupBox *Frame1; // the sample page
    QGroupBox *Frame2; // the logo size
    QLineEdit *Text1;
    QWidget *Picture1;
    print::PreviewView *vsPrinter1;

    // OK, Cancel, Esc and the close box all end here.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void initLogoOptionsCaptions_();
    // The sample control with the page's proportions, centred in Picture1, the page filling it.
    void placeSample();

    LogoOptionsLogic m_logic;
    FileChooser m_chooseFile;
    bool m_unloaded = false;
};

} // namespace kvdesign
