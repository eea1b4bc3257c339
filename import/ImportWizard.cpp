// ImportWizard.cpp - the wizard's window: its load and unload, the four screens, and the
// screen machine behind Next, Back, Cancel and Help.
#include "import/ImportWizard.h"

#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "import/BusyPointer.h"
#include "import/DeviceTypes.h"
#include "import/ImportTexts.h"
#include "import/ImportUi.h"
#include "import/SourceTypes.h"
#include "platform/common/Identity.h"
#include "platform/vb/VbError.h"

namespace kvimport {

// Runs the wizard as a small state machine over currentScreen. NextButton_Click checks the present
// screen, hides it, raises the number and shows the next; goBack does the reverse. Numbers 1 to 3
// match their SetupScreen methods, 4 is shown by SetupScreenFive, and 5 is FinishUp. A stored
// definition leaves the normal path at screen 1 through storedDefinitionSteps. Form_Load must run
// first, since it sets the texts, the grids and the starting state. The handlers change the view's
// fields, and long steps hold busy() so that clicks arriving meanwhile are dropped.
ImportWizard::ImportWizard(ImportUi &ui)
    : m_ui(ui), m_ownDeviceTypes(std::make_unique<NoDeviceTypes>()), m_deviceTypes(m_ownDeviceTypes.get()) {
    view.OptionButton[0].caption = QStringLiteral("Define a New Import Definition"); // as designed
}

ImportWizard::~ImportWizard() = default;

// Null puts the wizard's own NoDeviceTypes back, so m_deviceTypes can be used without a null
// check. The wizard does not own the object passed in, which must outlive its use here.
void ImportWizard::setDeviceTypes(DeviceTypes *types) {
    m_deviceTypes = types ? types : m_ownDeviceTypes.get();
}

void ImportWizard::Form_Load() {
    wizardTitle = importText(txtWizardTitle);
    kvcomm::KVSetAppIdentifier(0);
    kv::LoadAllSettings();
    // Has to come before SetupScreenOne, which replaces several of these captions with the first
    // screen's own.
    LoadFormCaptions();
    BusyPointer busy;
    m_mapping.SetGrid1ForProperties();
    m_deviceGrid.SetupInputGrid();
    originalTextFile = importText(txtEmpty);
    currentScreen = 1;
    m_deviceTypes->RefreshImportOutline();
    SetupScreenOne(true);
    view.optionSelected = 0;
    // Also sets usingStoredDefinition to false and disables the recent list, so the wizard starts
    // on a new definition.
    OptionButton_Click(0);
    // -1 stands for "no field", because 0 is a valid field index. ReadTableIntoGrid takes a field
    // as mapped when its fieldUsed entry is 1.
    m_mapping.associatedField.fill(-1);
    m_mapping.fieldUsed.fill(-1);
    setHelpContext();
}

void ImportWizard::Form_Unload() {
    // The working copy and its description go with the window.
    m_workFolder.remove();
}

void ImportWizard::setHelpContext() {
    // The base is one below the wizard's first help context, so screen 1 gets that context and
    // screen 3 the one two above it.
    view.HelpContextID = kHelpContextBase + currentScreen;
}

// Items and selection change together, so an index from the former list is not applied to the new
// one.
void ImportWizard::setListItems(const QStringList &items, int selected) {
    view.List2.items = items;
    view.List2.listIndex = selected;
}

// Hiding also runs the lower half, which empties Combo1 and reads the recent definitions afresh.
// Whoever needs the typed file name must take it before hiding the screen.
void ImportWizard::SetupScreenOne(bool show) {
    try {
        if (show) {
            view.OptionButton[0].caption = importText(txtNewDefinition);
            view.OptionButton[1].caption = importText(txtCurrentDefinition);
            view.OptionButton[2].caption = importText(txtHiddenOption);
            view.ImportStatus = importText(txtStatusScreenOne);
            view.Command2.caption = importText(txtBrowseForDefinition);
            view.Label2.height = 3000;
            view.Label2.wordWrap = true;
            view.Label2.visible = true;
            view.Label2.caption = importText(txtWelcome) + importText(txtWelcome + 1) +
                                  importText(txtWelcome + 2) + importText(txtWelcome + 3);
        } else {
            view.Label2.height = 255;
            view.Label2.wordWrap = false;
            view.Label2.visible = false;
        }
        view.OptionButton[0].visible = view.OptionButton[1].visible = show;
        view.Combo1.visible = show;
        view.Command2.visible = show;
        view.Command2.enabled = view.optionSelected == 1;
        view.Combo1.items.clear();
        view.Combo1.text.clear();
        for (int slot = 0; slot < kRecentDefinitions; ++slot) {
            const QString file =
                kv::ReadIniString(kRecentDefinitionsSection, recentDefinitionKey(slot), kNoRecentDefinition);
            // Each slot is kept, placeholders included, but only real files reach the combo box.
            // With files in slots 0 and 1 and a placeholder in slot 2, it lists two and shows the
            // one from slot 1.
            recentImportFiles[slot] = file;
            if (file != kNoRecentDefinition) {
                view.Combo1.items.append(file);
                view.Combo1.text = file; // the last one listed
            }
        }
        view.Previous.enabled = !show;
    } catch (const vb::VbError &e) {
        kv::LogMessage(
            QStringLiteral("IMPORT:SetupScreenOne error #%1 >%2").arg(e.number()).arg(e.description()));
    }
}

void ImportWizard::SetupScreenTwo(bool show) {
    if (show) {
        QStringList types;
        // The entries must stay in type order, since List2_Click stores the chosen index as
        // globalImportType.
        for (int type = 0; type < kSourceTypeCount; ++type)
            types.append(importText(sourceType(type)->listText));
        setListItems(types);
        view.Label1.caption = importText(txtImportSources);
        view.ImportStatus = importText(txtStatusScreenTwo);
        // Works because both callers set currentScreen to 2 before showing this screen; with
        // another number the click would not set the type.
        List2_Click(0); // every visit starts again at the first entry
        view.Label2.height = 3000;
        view.Label2.wordWrap = true;
        view.Label2.visible = true;
        view.Label2.caption = importText(txtSourcesExplained) + importText(txtSourcesExplained + 1);
    } else {
        view.Label2.height = 255;
        view.Label2.wordWrap = false;
        view.Label2.visible = false;
        view.Label2.caption.clear();
    }
    view.Label1.visible = view.List2.visible = show;
}

// Fills and shows the device grid, or hides it and gives Next its plain caption back. If the read
// fails or brings no records, it steps back to the field mapping itself.
void ImportWizard::SetupScreenFive(bool show) {
    view.Grid2Visible = view.ImportOutlineVisible = show;
    view.Label2.visible = view.Label3.visible = show;
    if (!show) {
        view.NextButton.caption = importText(txtNextPlain);
        view.NextButton.enabled = true;
        return;
    }
    view.ImportStatus = importText(txtStatusImporting);
    // ReadTableIntoGrid skips null values, so without this the cells of an earlier visit would
    // show through.
    m_deviceGrid.clearRows();
    if (!ReadTableIntoGrid()) {
        goBack();
        return;
    }
    controls::GridModel &grid = m_deviceGrid.grid();
    if (grid.rows() <= 1) {
        kv::MsgBox(importText(txtTableEmpty), kv::vbOKOnly | kv::vbCritical);
        goBack();
        return;
    }
    // Row 1 alone is selected, across the grid as a dragged device type marks a row; the
    // view shows the grid from its first column.
    grid.setSelection(1, 0, 1, grid.columns() - 1);
    // Finish stays disabled until Grid2_DragDrop reports that a device type was set.
    showDeviceGridScreen(false);
}

void ImportWizard::showDeviceGridScreen(bool finishEnabled) {
    view.Grid2Visible = view.ImportOutlineVisible = true;
    view.Label2.visible = view.Label3.visible = true;
    view.ImportStatus = importText(txtStatusSetTypes);
    view.NextButton.caption = importText(txtFinishImport);
    view.NextButton.enabled = finishEnabled;
    view.Label2.caption = importText(txtDeviceGrid);
    view.Label3.caption = importText(txtDeviceDatabase);
}

// Screen 3 must pass two checks before it is hidden: the table has records, and
// missingCoordinateText finds nothing to report. A failed check shows its message and leaves the
// screen as it was.
void ImportWizard::NextButton_Click() {
    if (busy())
        return;
    kv::LogTrace(QStringLiteral("Hit the NEXT button ..."));
    kv::LogTrace(QStringLiteral("    Entering NEXT with currentScreen =%1").arg(currentScreen));
    try {
        if (currentScreen == 3) {
            const QString name = importDatabase.TableName(tableIndex);
            kv::LogTrace(QStringLiteral("IMPORT: Next button tableName = <%1>").arg(name));
            if (importDatabase.OpenRecordset(tableIndex).RecordCount() == 0) {
                kv::LogMessage(QStringLiteral("IMPORT: a table was selected with no records => try again"));
                kv::MsgBox(importText(txtTableEmpty), kv::vbOKOnly | kv::vbCritical);
                return;
            }
        }
        // Returns before the common path because storedDefinitionSteps hides screen 1 itself;
        // going on would hide and advance a second time.
        if (currentScreen == 1 && usingStoredDefinition) {
            storedDefinitionSteps();
            return;
        }
        if (currentScreen == 3) {
            // The result is a text number, with 0 for nothing missing, and that text is added to
            // the general message.
            if (const int missing = m_mapping.missingCoordinateText()) {
                kv::LogMessage(QStringLiteral(" incorrectly setting x,y coordinates in import..."));
                kv::MsgBox(importText(txtBothCoordinates) + importText(missing),
                           kv::vbOKOnly | kv::vbCritical);
                return;
            }
        }
        if (currentScreen > 4)
            return;
        // Must come before the increment, as hideScreen goes by currentScreen.
        hideScreen();
        ++currentScreen;
        switch (currentScreen) {
        case 2:
            SetupScreenTwo(true);
            break;
        case 3:
            // The result can be ignored: SetupScreenThree has already reported a failure and,
            // where needed, stepped back.
            SetupScreenThree(true, false);
            break;
        case 4:
            SetupScreenFive(true);
            break;
        default:
            FinishUp();
            break;
        }
        // Reads currentScreen again, since a screen's setup may have called goBack. After a
        // cancelled file dialog it went from 2 to 3 and back to 2, and help must follow.
        setHelpContext();
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("IMPORT: error number %1 >%2").arg(e.number()).arg(e.description()));
    }
}

void ImportWizard::storedDefinitionSteps() {
    kv::LogTrace(QStringLiteral("using stored definition..."));
    // Taken before SetupScreenOne(false), which clears Combo1.text. The check comes next, so a
    // refused file leaves screen 1 standing.
    storedDefinitionFile = view.Combo1.text;
    if (!definitionUsable(storedDefinitionFile))
        return;
    SetupScreenOne(false);
    ReadStoredDefinition(storedDefinitionFile);
}

void ImportWizard::hideScreen() {
    switch (currentScreen) {
    case 1:
        SetupScreenOne(false);
        break;
    case 2:
        SetupScreenTwo(false);
        break;
    case 3:
        SetupScreenThree(false, false);
        break;
    case 4:
        SetupScreenFive(false);
        break;
    default:
        break; // 5: the window is hidden while devices are created
    }
}

void ImportWizard::Previous_Click() {
    if (!busy())
        goBack();
}

// Has no busy() test, unlike Previous_Click, because SetupScreenThree calls it from inside its own
// BusyScope. On screen 1 it does nothing.
void ImportWizard::goBack() {
    if (currentScreen <= 1)
        return;
    hideScreen();
    if (usingStoredDefinition && currentScreen == 3) {
        currentScreen = 1; // screen 2 is skipped both ways
        SetupScreenOne(true);
    } else {
        --currentScreen;
        switch (currentScreen) {
        case 1:
            SetupScreenOne(true);
            break;
        case 2:
            SetupScreenTwo(true);
            break;
        case 3:
            // "Returning" keeps the source and its associations and does not open the file dialog
            // again.
            SetupScreenThree(true, true);
            break;
        default:
            // Reached from 5; the table is read again into a cleared grid.
            SetupScreenFive(true);
            break;
        }
    }
    setHelpContext();
}

void ImportWizard::Cancel_Click() {
    if (busy())
        return;
    m_ui.unloadWindow();
}

void ImportWizard::Help_Click() {
    m_ui.showHelp(kImportHelpFile, kHelpContextBase + currentScreen);
}

// One button with two jobs: it saves the definition on screen 3 and looks for a definition file on
// screen 1.
void ImportWizard::Command2_Click() {
    if (currentScreen == 3)
        SaveDefinition();
    else if (currentScreen == 1)
        BrowseForDefFile();
}

void ImportWizard::OptionButton_Click(int index) {
    view.optionSelected = index;
    // Option 1 is the stored definition; it alone enables the recent list and the browse button.
    usingStoredDefinition = index == 1;
    view.Combo1.enabled = view.Command2.enabled = usingStoredDefinition;
}

void ImportWizard::Combo1_Change(const QString &text) {
    view.Combo1.text = text;
}

void ImportWizard::LoadFormCaptions() {
    view.OptionButton[1].caption = importText(1166);
    view.Cancel.caption = importText(1167);
    view.Command2.caption = importText(1168);
    view.Previous.caption = importText(1169);
    view.OptionButton[2].caption = importText(1170);
    view.Help.caption = importText(1171);
    view.NextButton.caption = importText(1172);
    view.Label3.caption = importText(1173);
    view.Label2.caption = importText(1174);
    view.Label1.caption = importText(1175);
    view.caption = importText(1176);
    view.Cancel.visible = view.Previous.visible = view.NextButton.visible = view.Help.visible = true;
}

} // namespace kvimport
