// ImportWizard.h - what lies under the wizard's window `Import`: its state, the screen
// machine behind Next and Back, the sources (choosing, opening, analysing a text file,
// listing tables and fields, reading the records into the device grid), the property
// mapping, the import definition files and the device grid. The window paints `view`
// and forwards its events here; tests drive it without a screen.
#pragma once

#include "import/DeviceGrid.h"
#include "import/ImportUi.h"
#include "import/PropertyMapping.h"
#include "import/WizardView.h"
#include "import/WorkFolder.h"
#include "platform/dao/sources/SourceDatabase.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>

namespace automation {
class Object;
}
namespace vb {
class VbError;
}

namespace kvimport {

class DeviceTypes;
struct LargestCoordinates;

// The design application's class that Finish Import creates.
inline const QString kDesignClass = QStringLiteral("KVDesign.design3");

// The help file of the wizard's screens.
inline const QString kImportHelpFile = QStringLiteral("KVDESIGN.HLP");

// The recently saved definitions in KVDESIGN.INI: ten numbered keys, "null" when empty.
inline const QString kRecentDefinitionsSection = QStringLiteral("Recent Import Files");
inline const QString kNoRecentDefinition = QStringLiteral("null");
constexpr int kRecentDefinitions = 10;
// The key of slot 0 to 9: "Recent File 1" to "Recent File 10".
inline QString recentDefinitionKey(int slot) {
    return QStringLiteral("Recent File %1").arg(slot + 1);
}

class ImportWizard {
public:
    explicit ImportWizard(ImportUi &ui);
    ~ImportWizard();
    ImportWizard(const ImportWizard &) = delete;
    ImportWizard &operator=(const ImportWizard &) = delete;

    // What the device types do; a stand-in until set.
    void setDeviceTypes(DeviceTypes *types);
    DeviceTypes &deviceTypes() { return *m_deviceTypes; }

    WizardView view;

    // State of the window.
    int currentScreen = 1; // 1 to 4; 5 while devices are created
    int globalImportType = 0;
    bool usingStoredDefinition = false;
    QString storedDefinitionFile;
    std::array<QString, 11> recentImportFiles;
    QString wizardTitle;
    QString originalTextFile;
    QString importDatabasePath;
    dao::SourceDatabase importDatabase;
    int tableIndex = 0;
    QString tableName;
    int numOfFields = 0;
    qsizetype numOfRowsInFile = 0;
    bool listShowsTables = false;
    QString designClass = kDesignClass; // tests name a stand-in

    PropertyMapping &mapping() { return m_mapping; }
    DeviceGrid &deviceGrid() { return m_deviceGrid; }
    WorkFolder &workFolder() { return m_workFolder; }

    // The window.
    void Form_Load();
    void Form_Unload();
    void LoadFormCaptions();

    // The screens; show lays a screen out, hide removes it.
    void SetupScreenOne(bool show);
    void SetupScreenTwo(bool show);
    bool SetupScreenThree(bool show, bool returning);
    void SetupScreenFive(bool show);

    // Buttons and options.
    void NextButton_Click();
    void Previous_Click();
    void Cancel_Click();
    void Help_Click();
    void Command2_Click();
    void OptionButton_Click(int index);
    void Combo1_Change(const QString &text);

    // The source list of screens 2 and 3.
    void List2_Click(int index);
    void List2_DblClick(int index);
    // True when a drag of the selected field may start.
    bool list2_MouseDown(int button);

    // The sources.
    QString ReturnDBString() const;
    // The chosen file; vb::VbError 32755 when the dialog is cancelled.
    QString BrowseForDatabase();
    // True when the file was described; false after message 1164.
    bool AnalyzeTextFile(const QString &inputFile, const QString &inputFileName, const QString &tempfilename);
    void SetupTableNames();
    bool SetListToFields(const QString &inputTableName);
    bool ReadTableIntoGrid();

    // Import definition files (.kdi). Saving asks for a file and writes the source and
    // the associations; a failed write is shown and leaves the file as it was.
    void SaveDefinition();
    // The chosen file becomes the text of Combo1.
    void BrowseForDefFile();
    // Applies a definition file that passed the checks of screen 1: its source, asked
    // for again when declined or missing, then screen 3 with its associations; screen 1
    // again when the source cannot be used.
    void ReadStoredDefinition(const QString &defFileName);

    // Finish Import: every marked row is checked, then becomes a device on a new design of
    // the design application, and the program ends. A refused row leads back to screen 4
    // with nothing created; when the design application cannot be reached or refuses a
    // call, the wizard shows why and is on screen 4 again with its data.
    void FinishUp();
    // Copies a device-grid row into a framework device: the 32 properties in their order.
    void SetDeviceValues(int row, const automation::Object &device);

    // The property grid.
    void Grid1_DragOver(int y, const RowTops &top);
    void Grid1_DragDrop();
    void Grid1_KeyDown(int keyCode, int shift);

    // The device grid.
    void Grid2_DragOver(int y, const RowTops &top);
    void Grid2_DragDrop(qint32 chassisId);
    void Grid2_KeyDown(int keyCode, int shift);
    // Ctrl+A and Shift+Ctrl+End on the device grid (DeviceGrid::markAllRows, markToLastRow).
    void Grid2_MarkAll();
    void Grid2_MarkToLast();

    // True while a source is read: Next, Back and Cancel wait for it.
    bool busy() const { return m_busy > 0; }

private:
    // Marks the wizard busy while a source is read, so that Next, Back and Cancel pressed
    // meanwhile (the reads let window events run) do not pull the screens from under it.
    class BusyScope {
    public:
        explicit BusyScope(ImportWizard &wizard) : m_wizard(wizard) { ++m_wizard.m_busy; }
        ~BusyScope() { --m_wizard.m_busy; }
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;

    private:
        ImportWizard &m_wizard;
    };

    void setHelpContext();
    // Hides the current screen on the way to another.
    void hideScreen();
    // The controls and captions of screen 4 over the device grid as it stands.
    void showDeviceGridScreen(bool finishEnabled);
    // The devices of the marked rows on a new design; vb::VbError when the design
    // application fails. `created` counts the devices it gave, as far as it got.
    void createDevices(const QList<int> &rows, const LargestCoordinates &largest, qsizetype &created);
    // Back, also when the wizard itself goes back after a failure.
    void goBack();
    void setListItems(const QStringList &items, int selected = -1);
    void storedDefinitionSteps();
    // The checks of a definition file before it is applied: it exists, is a file named
    // ".kdi" and names a source type; false after the message that says why not.
    bool definitionUsable(const QString &file);
    void applyDefinition(const QString &defFileName);
    void restoreAssociations(const QString &defFileName);
    void backToScreenOne();
    // The path into the first empty slot of the recent list, unless a slot before holds it.
    void addRecentDefinition(const QString &path);
    // The text source copied to the working copy; the name of the database to open.
    QString prepareSource();
    bool listSource(const QString &databaseName);
    void reportSourceError(const vb::VbError &e);

    ImportUi &m_ui;
    FileDialogSetup m_dialog; // as the last source type set it
    PropertyMapping m_mapping;
    DeviceGrid m_deviceGrid;
    WorkFolder m_workFolder;
    std::unique_ptr<DeviceTypes> m_ownDeviceTypes;
    DeviceTypes *m_deviceTypes;
    int m_busy = 0;
};

} // namespace kvimport
