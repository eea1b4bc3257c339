// frmPrintLayout.h - the modal Page Setup dialog: the active sheet window's six header and
// footer texts, their font, orientation, centring, fill, frame and page border. OK writes
// the groups the user changed; Make Default also makes them the program's defaults.
#pragma once

#include "design/output/LogoOptionsLogic.h"
#include "design/output/PageSetupValues.h"

#include <QDialog>
#include <QFont>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTreeWidget;

namespace kvdesign {

class cSheetWindow;
class BorderSample;

// What the dialog needs of the rest of the program.
struct PageSetupServices {
    // The sheet window of the main window's active child form.
    std::function<cSheetWindow *()> activeSheetWindow;
    // Every sheet window of every open design, designs and windows in collection order.
    std::function<std::vector<cSheetWindow *>()> allSheetWindows;
    // The Make Default question over the dialog: the boxes ticked (1 the current sheet,
    // 2 all loaded sheets), nothing when cancelled.
    std::function<std::optional<int>(QWidget *parent)> askApplyTo;
    // The preview window's change flag (FrmPrint.changeflag).
    std::function<bool &()> changeflag;
    // The logo dialog, modal over the dialog, reading its texts as they stand.
    std::function<void(QWidget *parent, const PageSetupTexts &texts)> showLogoOptions;
    // The font dialog; nothing when cancelled. Default: QFontDialog.
    std::function<std::optional<QFont>(const QFont &initial, QWidget *parent)> chooseFont;
    // Writes the defaults to the settings file. Default: kv::SavePrintLayout.
    std::function<void()> savePrintLayout;
    std::function<void()> focusMainWindow;
};

class frmPrintLayout : public QDialog, public PageSetupTexts {
public:
    explicit frmPrintLayout(PageSetupServices services, QWidget *parent = nullptr);
    ~frmPrintLayout() override;

    QString headerFooterText(int position) const override;

    // The dialog's fields as they stand.
    PageSetupValues values() const;
    const PageSetupMarks &marks() const { return m_marks; }

    // --- event procedures
    void Text1_Change(int Index);
    void picture1_Click(int Index);
    void label2_Click(int Index) { picture1_Click(Index); }
    void Option1_Click();
    void Check1_Click();
    void Command2_Click(int Index); // 0 Font..., 1 Logo...
    void Command1_Click(int Index); // 0 OK, 1 Cancel, 2 Make Default, 3 Revert, 4 Help

    // --- controls (objectName = the member's name)
    QGroupBox *Frame1; // headers and footers
    std::array<QLabel *, 6> Label1{};
    std::array<QTextEdit *, 6> Text1{};
    QGroupBox *Frame2; // special characters
    QTreeWidget *List1;
    QGroupBox *Frame3; // layout options
    std::array<QRadioButton *, 2> Option1{};
    std::array<QCheckBox *, 4> Check1{}; // 1 to 3 are used
    QGroupBox *Frame4;                   // page borders
    std::array<BorderSample *, 5> Picture1{};
    std::array<QLabel *, 5> Label2{};
    QFrame *shpHighlightBorders;
    std::array<QPushButton *, 2> Command2{};
    std::array<QPushButton *, 5> Command1{};

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void initfrmPrintLayoutCaptions_();
    void init_keylist();
    void init_values(bool fromDefaults);
    void init_fonts(bool fromDefaults);
    void ShowBorderOption(int Index);
    void placeHighlight();
    void makeDefault();

    PageSetupServices m_services;
    PageSetupMarks m_marks;
    PageSetupValues m_fontDialog; // the font dialog's properties (its font fields)
    int m_border = 0;
    bool m_unloaded = false;
};

} // namespace kvdesign
