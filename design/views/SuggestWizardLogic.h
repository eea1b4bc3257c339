// SuggestWizardLogic.h - what the Device Suggestion Wizard decides, without a screen:
// its seven steps and their choices, the checks of the port range, the vendor list's
// rule, and the search of the device database for devices that offer the ports asked
// for (MakeMyGuess). The window paints this state and hands it the user's input.
#pragma once

#include "foundation/HelpContexts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace kvdesign {

class States;

struct SuggestionEntry {
    QString text;
    qint64 chassisId = 0; // the device database row
};

// What the logic needs of its window.
class SuggestWizardUi {
public:
    virtual ~SuggestWizardUi();
    // Paints the whole state except the result rows.
    virtual void showState() = 0;
    virtual void resultsCleared() = 0;
    virtual void resultAdded(const SuggestionEntry &entry) = 0;
    // Lets pending window events run: where Stop and the close box reach a search.
    virtual void letEventsRun() = 0;
    // A message box with OK, titled with the application title.
    virtual void tell(const QString &text) = 0;
    virtual void focusOn(const QString &control) = 0;
    virtual void closeWizard() = 0;
};

class SuggestWizardLogic {
public:
    static constexpr int kSteps = 7;
    // Step n has help context kHelpBase + n; the help service adds 11000.
    static constexpr int kHelpBase = kv::helpContext(kv::Help::SuggestionWizard).context - 11000 - 1;

    // states: the program's interaction state, nullptr for none.
    SuggestWizardLogic(QString deviceDatabase, SuggestWizardUi &ui, States *states);

    static const QStringList &deviceTypes();
    static const QStringList &logicalProtocols();
    static QStringList physicalProtocols(const QString &logicalProtocol);

    // Loading: the vendor list from the device database, step 1. A vendor table that
    // cannot be read raises its error after the wizard is on step 1.
    void Form_Load();
    void Form_Activate();

    void cmdNext_Click();
    void cmdPrevious_Click();
    void cmdCancel_Click();
    void List2_Click(int index);
    // The close box: during a search the search stops first and the wizard closes when
    // it has; false while that is pending.
    bool mayClose();
    // Runs the search of step 7 into the result list.
    void MakeMyGuess();

    int helpContext() const { return kHelpBase + intStep; }
    bool searching() const { return m_searching; }

    // --- input the window hands over as the user changes it
    QString Text1 = QStringLiteral("1");
    QString Text2 = QStringLiteral("512");
    bool chassisOnlyChosen = true; // SSOption1(0) set
    int List1Index = -1;
    int lstLogicalIndex = -1;
    int lstPhysicalIndex = -1;
    QList<bool> vendorSelected; // List2, entry 0 "ALL VENDORS"
    int resultIndex = -1;       // the current entry of lstResults

    // --- the state shown
    int intStep = 1;
    int intMinPorts = 0;
    int intMaxPorts = 0;
    bool booChassisOnly = true;
    QString strDeviceCategory;
    QString strLogicalProtocol;
    QString strPortProtocol;
    bool booStopSearch = false;
    std::array<QString, kSteps> lblMessage;
    QString GuessStatus;
    QString cancelCaption;
    bool backEnabled = false;
    bool nextEnabled = true;
    bool progressVisible = false;
    int progressValue = 0;
    QStringList List1, lstLogical, lstPhysical, List2;
    QList<SuggestionEntry> results;

private:
    void initScreen(int step);
    void setupStep();
    void SetupScreenSeven();
    bool storeChoice();
    bool readPortRange();
    bool skipsPhysicalStep() const;
    void FillUpVendorList();
    QStringList chosenVendors() const;
    // The search proper: the candidate rows and their counting; errors in one row are
    // logged and the row passed by.
    void searchCandidates();
    void setWorking();
    void toBaseState();

    QString m_deviceDatabase;
    SuggestWizardUi &m_ui;
    States *m_states;
    QString strCancelCaption;
    QString strStopCaption;
    bool m_searching = false;
    bool m_closeAfterSearch = false;
};

} // namespace kvdesign
