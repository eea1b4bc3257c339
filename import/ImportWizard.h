// ImportWizard.h - what lies under the wizard's window `Import`: its state, the screen
// machine behind Next and Back, the sources (choosing, opening, analysing a text file,
// listing tables and fields, reading the records into the device grid), the property
// mapping and the device grid. The window paints `view` and forwards its events here;
// tests drive it without a screen.
#pragma once

#include "import/DeviceGrid.h"
#include "import/ImportUi.h"
#include "import/PropertyMapping.h"
#include "import/WizardView.h"
#include "import/WorkFolder.h"
#include "platform/dao/sources/SourceDatabase.h"

#include <QString>
#include <array>
#include <memory>

namespace vb {
class VbError;
}

namespace kvimport {

class DefinitionFiles;
class DeviceTypes;

// The help file of the wizard's screens.
inline const QString kImportHelpFile = QStringLiteral("KVDESIGN.HLP");

class ImportWizard {
public:
    explicit ImportWizard(ImportUi &ui);
    ~ImportWizard();
    ImportWizard(const ImportWizard &) = delete;
    ImportWizard &operator=(const ImportWizard &) = delete;

    // What the device types and the definition files do; both have stand-ins until set.
    void setDeviceTypes(DeviceTypes *types);
    void setDefinitionFiles(DefinitionFiles *files);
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

    // The property grid.
    void Grid1_DragOver(int y, const RowTops &top);
    void Grid1_DragDrop();
    void Grid1_KeyDown(int keyCode, int shift);

    // The device grid.
    void Grid2_DragOver(int y, const RowTops &top);
    void Grid2_DragDrop(qint32 chassisId);
    void Grid2_KeyDown(int keyCode, int shift);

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
    // Back, also when the wizard itself goes back after a failure.
    void goBack();
    void setListItems(const QStringList &items, int selected = -1);
    void storedDefinitionSteps();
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
    std::unique_ptr<DefinitionFiles> m_ownDefinitionFiles;
    DeviceTypes *m_deviceTypes;
    DefinitionFiles *m_definitionFiles;
    int m_busy = 0;
};

} // namespace kvimport
