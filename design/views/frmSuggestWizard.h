// frmSuggestWizard.h - the Device Suggestion Wizard: seven panels, one shown at a time,
// that ask for a port range, cards or not, a device type, the protocols and the vendors,
// then list the devices of the device database that fit. An entry of the list is dragged
// onto a sheet or a device palette; the logic lives in SuggestWizardLogic.
#pragma once

#include "design/views/SuggestWizardLogic.h"

#include <QDialog>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMimeData;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace kvdesign {

// What the wizard needs of the rest of the program.
struct SuggestWizardServices {
    QString deviceDatabase;
    States *states = nullptr; // the interaction state; none in some tests
    std::function<bool()> quickLookOpen;
    std::function<void(qint64)> showInQuickLook; // a device database row
    // Pending window events during a search (QCoreApplication::processEvents).
    std::function<void()> letEventsRun;
};

class frmSuggestWizard : public QDialog, private SuggestWizardUi {
public:
    explicit frmSuggestWizard(SuggestWizardServices services, QWidget *parent = nullptr);
    ~frmSuggestWizard() override;

    const SuggestWizardLogic &logic() const { return m_logic; }
    // The text of the current result, which a palette's question names a dropped row by.
    QString currentResultText() const;
    // The data of a drag of the current result; nullptr when there is none.
    QMimeData *startResultDrag();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override; // Esc acts as the Cancel / Stop button

private:
    // SuggestWizardUi
    void showState() override;
    void resultsCleared() override;
    void resultAdded(const SuggestionEntry &entry) override;
    void letEventsRun() override;
    void tell(const QString &text) override;
    void focusOn(const QString &control) override;
    void closeWizard() override;

    void buildControls();
    void connectControls();
    void lstResults_MouseDown(Qt::MouseButton button);
    void showCurrentInQuickLook();
    void List2_Click();

    SuggestWizardServices m_services;
    SuggestWizardLogic m_logic;
    bool m_painting = false; // showState is writing the controls: their signals are not input
    int m_shownStep = 0;
    bool m_pressed = false;
    QPoint m_pressedAt;

    std::array<QFrame *, SuggestWizardLogic::kSteps> picFrame{};
    std::array<QLabel *, SuggestWizardLogic::kSteps> lblMessage{};
    QLabel *Image1;
    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *Text1;
    QLineEdit *Text2;
    std::array<QRadioButton *, 2> SSOption1{};
    QListWidget *List1;
    QListWidget *lstLogical;
    QListWidget *lstPhysical;
    QListWidget *List2;
    QProgressBar *ProgressBar1;
    QListWidget *lstResults;
    QPushButton *cmdPrevious;
    QPushButton *cmdNext;
    QPushButton *cmdHelp;
    QPushButton *cmdCancel;
    QLabel *GuessStatus;
};

} // namespace kvdesign
