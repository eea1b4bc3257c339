// ImportDefinitions.cpp - the wizard's import definition files: the checks of a chosen
// file on screen 1, applying it (its source confirmed, screen 3 entered directly, the
// associations restored), choosing one, saving the current one from screen 3, and the
// list of recently saved ones in KVDESIGN.INI.
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/Settings.h"
#include "foundation/modResource.h"
#include "import/DefinitionFile.h"
#include "import/ImportTexts.h"
#include "import/ImportUi.h"
#include "import/ImportWizard.h"
#include "import/SourceTypes.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>

namespace kvimport {

namespace {

// The reason of text 1016 for an error: the runtime's text for its number.
QString reasonOf(const vb::VbError &e) {
    const QString standard = vb::errorText(e.number());
    return standard.isEmpty() ? e.description() : standard;
}

} // namespace

// Each failed check shows its own box before false is returned, so a caller has nothing more to
// report. The order matters: the file is known to exist, to be a plain file and to have the right
// extension before its contents are read.
bool ImportWizard::definitionUsable(const QString &file) {
    auto refuse = [&](const QString &reason) {
        kv::MsgBox(importText(txtDefinitionError, {file, reason}), kv::vbOKOnly, wizardTitle);
        return false;
    };
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return refuse(vb::errorText(vb::Err::FileNotFound));
    // A folder passes the exists test above, so it is turned away here with the runtime's path
    // error.
    if (!info.isFile())
        return refuse(vb::errorText(vb::Err::PathFileAccess));
    // The extension is compared in upper case, so "plan.kdi" passes as well as "PLAN.KDI". This
    // looks at the name alone; the type read below tests the contents.
    if (file.right(4).toUpper() != QLatin1String(".KDI")) {
        kv::MsgBox(importText(txtDefinitionType, {file}), kv::vbOKOnly, wizardTitle);
        return false;
    }
    // A file of another kind, or one damaged, has no source type the wizard knows.
    const QString type = GetIniValue(kDefinitionSection, QStringLiteral("type"), file);
    if (!definitionType(type))
        return refuse(importText(txtBadSourceType, {type}));
    return true;
}

// Errors end here: they are logged without a box and the wizard goes back to screen 1, whatever
// step applyDefinition had reached.
void ImportWizard::ReadStoredDefinition(const QString &defFileName) {
    try {
        applyDefinition(defFileName);
    } catch (const vb::VbError &e) {
        kv::LogMessage(QStringLiteral("IMPORT: error #%1 >%2 in ReadStoredDefinition")
                           .arg(e.number())
                           .arg(e.description()));
        backToScreenOne();
    }
}

void ImportWizard::applyDefinition(const QString &defFileName) {
    const std::optional<int> type =
        definitionType(GetIniValue(kDefinitionSection, QStringLiteral("type"), defFileName));
    if (!type) { // changed since it was checked
        backToScreenOne();
        return;
    }
    globalImportType = *type;
    importDatabasePath = GetIniValue(kDefinitionSection, QStringLiteral("fileName"), defFileName);
    tableName = GetIniValue(kDefinitionSection, QStringLiteral("dataTable"), defFileName);
    kv::LogTrace(QStringLiteral("IMPORT: stored definition %1: type %2, file <%3>, table <%4>")
                     .arg(defFileName)
                     .arg(globalImportType)
                     .arg(importDatabasePath, tableName));
    // A No and a source file that is gone both lead to the file dialog below; after a No the old
    // path is not tested.
    bool chooseAnother = kv::MsgBox(importText(txtUseDataSource, {importDatabasePath}),
                                    kv::vbYesNo | kv::vbQuestion, wizardTitle) == kv::vbNo;
    if (!chooseAnother && !QFileInfo::exists(importDatabasePath)) {
        kv::MsgBox(importText(txtSourceMissing, {importDatabasePath}), kv::vbOKOnly, wizardTitle);
        chooseAnother = true;
    }
    if (chooseAnother) {
        // A cancelled dialog arrives as an error with the number kDialogCancelled and is an
        // ordinary way back to screen 1. Any other error goes on to ReadStoredDefinition, which
        // logs it.
        try {
            importDatabasePath = BrowseForDatabase();
        } catch (const vb::VbError &e) {
            if (e.number() != kDialogCancelled)
                throw;
            backToScreenOne();
            return;
        }
    }
    // The screen number is set before the setup, so that if the setup fails backToScreenOne sees a
    // screen other than 1 and hides it.
    currentScreen = 3;
    setHelpContext();
    if (!SetupScreenThree(true, false)) {
        backToScreenOne();
        return;
    }
    // This has to follow SetupScreenThree, because the saved fields are looked up in the items of
    // List2.
    restoreAssociations(defFileName);
    view.Command2.enabled = true;
}

// The caption in column 0 of each property row is the key in the file and the field name is its
// value, the same pairs that SaveDefinition writes. Old associations are dropped first, so a row
// without a saved field ends up with none.
void ImportWizard::restoreAssociations(const QString &defFileName) {
    m_mapping.ResetAssociations();
    for (int row = 1; row <= kPropertyRows; ++row) {
        const QString caption = m_mapping.grid().text(row, 0);
        const QString field = GetIniValue(kAssociationSection, caption, defFileName);
        if (field.isEmpty())
            continue;
        // The comparison is case-sensitive: a saved "Name" does not find a field "NAME". When a
        // field name occurs twice, the first position is taken.
        const qsizetype position = view.List2.items.indexOf(field); // exact, from the first
        if (position < 0) {
            // A missing field costs only its own association: the user is told once for each such
            // row and the remaining rows are still restored.
            kv::MsgBox(importText(txtFieldNotFound, {field}));
            continue;
        }
        m_mapping.associate(row, int(position), field);
    }
}

void ImportWizard::backToScreenOne() {
    // The test needs the number of the screen being left, so it comes before currentScreen is set
    // to 1.
    if (currentScreen != 1)
        hideScreen();
    currentScreen = 1;
    SetupScreenOne(true); // also when screen 1 was hidden on the way to the source
    setHelpContext();
}

void ImportWizard::BrowseForDefFile() {
    FileDialogSetup dialog{importText(txtChooseDefinitionFilter), importText(txtDefinitionExtension),
                           QString(), importText(txtChooseDefinitionTitle)};
    // A cancelled dialog gives no value and leaves the text of Combo1 as it was.
    if (const std::optional<QString> chosen = m_ui.chooseFile(dialog))
        view.Combo1.text = *chosen;
}

void ImportWizard::SaveDefinition() {
    FileDialogSetup dialog{importText(txtSaveDefinitionFilter), importText(txtDefinitionExtension),
                           importText(txtDefinitionInitialName), importText(txtSaveDefinitionTitle)};
    dialog.forSaving = true;
    dialog.folder = kv::settings().installFolder;
    const std::optional<QString> chosen = m_ui.chooseFile(dialog);
    if (!chosen)
        return;
    const QString path = *chosen;
    ImportDefinition definition;
    definition.type = globalImportType;
    // A text source is kept as the user's file, never as the working copy.
    definition.fileName = globalImportType == srcText ? originalTextFile : importDatabasePath;
    definition.dataTable = tableName;
    for (int row = 1; row <= kPropertyRows; ++row) {
        const QString field = m_mapping.grid().text(row, 1);
        // Rows without a field are left out of the file; restoreAssociations reads them back as
        // empty and skips them.
        if (!field.isEmpty())
            definition.associations.append({m_mapping.grid().text(row, 0), field});
    }
    try {
        writeDefinitionFile(path, definition);
    } catch (const vb::VbError &e) {
        // What was saved there before stays; the list takes no file that was not written.
        kv::LogMessage(QStringLiteral("IMPORT: the definition %1 was not saved: error #%2 >%3")
                           .arg(path)
                           .arg(e.number())
                           .arg(e.description()));
        kv::MsgBox(importText(txtDefinitionError, {path, reasonOf(e)}), kv::vbOKOnly | kv::vbCritical,
                   wizardTitle);
        return;
    }
    addRecentDefinition(path);
}

// Slots fill from the front, and a path already listed keeps its place. With slots A, B and a free
// one, saving B returns at the second slot, while saving C fills the third. If no slot is free and
// the path is not listed, the list stays unchanged.
void ImportWizard::addRecentDefinition(const QString &path) {
    for (int slot = 0; slot < kRecentDefinitions; ++slot) {
        if (recentImportFiles[slot] == path)
            return;
        if (recentImportFiles[slot] == kNoRecentDefinition) {
            // The entry in memory is set before the write, so it remains for this run even if the
            // settings file cannot be written. That failure is only logged, since the definition
            // itself has already been saved.
            recentImportFiles[slot] = path;
            try {
                kv::WriteIniString(kRecentDefinitionsSection, recentDefinitionKey(slot), path);
            } catch (const vb::VbError &e) {
                kv::LogMessage(QStringLiteral("IMPORT: the recent definitions were not saved: error #%1 >%2")
                                   .arg(e.number())
                                   .arg(e.description()));
            }
            return;
        }
    }
}

} // namespace kvimport
