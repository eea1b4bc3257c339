// frmPreferences.h - the modal Options dialog: the program-wide preferences on six tabs.
// The Apply button's enabled state is the one flag of unapplied edits of the current
// tab; leaving a tab applies it, and every close writes the preferences.
#pragma once

#include "design/model/cMediaPalette.h"
#include "design/shell/PreferenceTabs.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QKeyEvent;
class QTabWidget;

namespace kvdesign {

class CustomizationPage;
class FileLocationsPage;
class MediaOptionsPage;

class frmPreferences : public QDialog {
public:
    struct Shell {
        OpenDesigns designs;
        std::function<void(const QString &)> status;
        std::function<void(int)> setState; // the interaction state (working while busy)
        std::function<void()> resetToBaseState;
        // The program's media palette, the current media type, and the media palette
        // window's samples redrawn while it is loaded.
        cMediaPalette *mediaPalette = nullptr;
        std::function<int()> currentMedia;
        std::function<void()> updateMediaSamples;
    };
    explicit frmPreferences(Shell shell, QWidget *parent = nullptr);
    ~frmPreferences() override;

    void Command1_Click(int Index); // OK, Cancel, Apply, Help
    void SSTab1_Click(int PreviousTab);
    void UpdateTab(int tab);
    void optGridSize_Click(int Index);
    void AutoSaveInput_Change();

    QTabWidget *SSTab1;
    FileLocationsPage *fileLocations;
    MediaOptionsPage *mediaOptions;
    std::array<QWidget *, 6> Frame{};
    std::array<QPushButton *, 4> Command1{};
    // Screen Options
    std::array<QGroupBox *, 4> fraScrnOpts{};
    QCheckBox *ssCheck3;
    QCheckBox *Check1;
    std::array<QRadioButton *, 5> StartSize{};
    std::array<QRadioButton *, 2> Option2{};
    std::array<QRadioButton *, 3> optGridSize{};
    QLabel *picSampleGrid;
    CustomizationPage *customization;
    // File Save
    QGroupBox *SSFrame2;
    QLineEdit *AutoSaveInput;
    QScrollBar *UpDown1; // the spin arrows beside the field
    // User Fields
    QGroupBox *SSFrame1;
    std::array<QLineEdit *, 10> Text2{};
    std::array<QLabel *, 10> Label3{};
    QGroupBox *Frame5;
    std::array<QCheckBox *, 2> Check2{};

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void buildScreenOptions();
    void buildFileSave();
    void buildUserFields();
    void populate(int tab);
    void edited();
    void drawSampleGrid(int step);
    void showAutoSaveInterval();
    void followAutoSaveText();

    Shell m_shell;
    cMediaPalette m_unsharedPalette; // edited when the dialog is opened without the program's
    int m_currentTab = 0;
    bool m_activated = false;
    bool m_closed = false;
    bool m_userFieldsEdited = false;
    ScreenOptions m_screen;
};

} // namespace kvdesign
