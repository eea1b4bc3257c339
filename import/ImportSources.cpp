// ImportSources.cpp - the mapping screen's source: choosing the file, opening it through
// the source reader, describing a text file, listing tables and fields, and reading the
// records into the device grid.
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/PathText.h"
#include "foundation/StringTable.h"
#include "foundation/modResource.h"
#include "import/BusyPointer.h"
#include "import/FileNames.h"
#include "import/ImportTexts.h"
#include "import/ImportUi.h"
#include "import/ImportWizard.h"
#include "import/ProgressPump.h"
#include "import/SourceTypes.h"
#include "import/TextAnalysis.h"
#include "import/ValueText.h"
#include "platform/controls/Control.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/sources/SourceFiles.h"
#include "platform/vb/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <climits>

namespace kvimport {

namespace {

// Takes a source from the file dialog to the device grid. SetupScreenThree gets the path,
// prepareSource turns it into what is to be opened, and listSource fills List2 with tables or
// fields. A table picked in List2_Click goes to SetListToFields, which sets tableName, tableIndex
// and numOfFields. ReadTableIntoGrid relies on these and on the associations in m_mapping, so it
// must run after both are set. listShowsTables records which kind of entry List2 holds. Errors
// travel as vb::VbError and end as a log line, a message or a step back.
QString errorLine(const char *prefix, const vb::VbError &e) {
    return QStringLiteral("%1%2 >%3").arg(QLatin1String(prefix)).arg(e.number()).arg(e.description());
}

// Compares canonical paths, so two spellings of one file, or a link and its target, count as the
// same. Both files must exist: canonicalFilePath is empty for a missing file, and two missing
// files would otherwise compare equal.
bool sameFile(const QString &a, const QString &b) {
    const QFileInfo first(a), second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

// Copies the user's text file over the working copy. vb::VbError 53 when it is missing,
// 75 when it cannot be copied.
void copyTextSource(const QString &from, const QString &to) {
    const QString source = dao::sourcePath(from);
    // isFile is also false for a folder, so a folder's path raises error 53 just as a missing file
    // does.
    if (!QFileInfo(source).isFile())
        vb::raise(vb::Err::FileNotFound, QStringLiteral("File not found: %1").arg(from));
    // QFile::copy does not overwrite, so an earlier copy has to go first. If it cannot be removed,
    // the copy below fails and raises error 75.
    QFile::remove(to);
    QFile file(source);
    if (!file.copy(to))
        vb::raise(vb::Err::PathFileAccess,
                  QStringLiteral("%1 cannot be copied: %2").arg(from, file.errorString()));
}

} // namespace

QString ImportWizard::ReturnDBString() const {
    // The qualifier is needed: the member hides the free function of the same name, and an
    // unqualified call would not reach it.
    return kvimport::ReturnDBString(globalImportType);
}

// Returns the chosen path, or raises kDialogCancelled so that a cancel takes the same catch in
// SetupScreenThree as a failed copy. A type number without a SourceType leaves m_dialog as it was.
QString ImportWizard::BrowseForDatabase() {
    if (const SourceType *type = sourceType(globalImportType)) {
        const FileDialogTexts &d = type->dialog;
        m_dialog = {importText(d.filter), importText(d.defaultExt), importText(d.initialName),
                    importText(d.title)};
    }
    const std::optional<QString> chosen = m_ui.chooseFile(m_dialog);
    if (!chosen)
        vb::raise(kDialogCancelled, QStringLiteral("Cancel was selected."));
    return *chosen;
}

// Hides the screen, shows it again on the way back, or sets up a new source. Returning keeps the
// open database, the list and the associations, and refreshes only texts and visibility. False
// means no source was listed; some of those paths have already called goBack, so the caller must
// not step back a second time.
bool ImportWizard::SetupScreenThree(bool show, bool returning) {
    view.List2.visible = view.Grid1Visible = view.Label2.visible = view.Label3.visible = show;
    if (!show) {
        view.NextButton.enabled = view.Command2.enabled = true;
        view.Command2.visible = false;
        return true;
    }
    if (returning) {
        view.Label2.caption = importText(txtDeviceProperties);
        view.ImportStatus = importText(txtStatusAssociate);
        // A text source is named by the planner's file, as on the way in, never by the
        // working copy's table ("j456123#txt") that only the wizard knows.
        const QString shown = globalImportType == srcText ? kv::FileNameOnly(originalTextFile) : tableName;
        view.Label3.caption = importText(txtFieldsIn, {shown});
        view.Command2.visible = true;
        return true;
    }
    // AnalyzeTextFile lets window events run while the source is being set up. The scope makes
    // Next, Previous and Cancel return at once until this method ends.
    BusyScope busy(*this);
    view.Command2.enabled = false;
    QString databaseName;
    try {
        // A stored definition arrives with its path and associations already set, so clearing them
        // or asking for a file would discard what it supplied.
        if (!usingStoredDefinition) {
            m_mapping.ResetAssociations();
            view.Label3.caption =
                importText(globalImportType == srcText ? txtTextFileColumns : txtDatabaseTables);
            listShowsTables = true;
            view.ImportStatus = importText(txtStatusSelectDatabase);
            importDatabasePath = BrowseForDatabase();
            kv::LogTrace(QStringLiteral("IMPORT: importDatabasePath is <%1>").arg(importDatabasePath));
        }
        // In a new import no property has a field yet, so Next waits until Grid1_DragDrop reports
        // a successful association.
        view.NextButton.enabled = usingStoredDefinition;
        listShowsTables = true;
        view.Command2.caption = importText(txtSaveDefinition);
        view.Label2.caption = importText(txtDeviceProperties);
        databaseName = prepareSource();
    } catch (const vb::VbError &e) {
        kv::LogMessage(errorLine("IMPORT: error #", e));
        // With a stored definition the wizard does not step back here; the caller learns of the
        // failure from the result.
        if (usingStoredDefinition)
            return false;
        if (e.number() == dao::jetCorrupt)
            kv::MsgBox(e.description());
        view.ImportStatus = importText(txtCancelHit, {e.description()});
        kv::LogMessage(errorLine("IMPORT: error #", e));
        goBack();
        return false;
    }
    // A database that cannot be opened leaves none open: the list keeps what it held.
    importDatabase.Close();
    try {
        dao::SourceOptions options;
        options.oemCodePage = dao::oemCodePageFor(kv::StringTable::language());
        options.log = [](const QString &line) { kv::LogMessage(QStringLiteral("IMPORT: ") + line); };
        importDatabase = dao::OpenSourceDatabase(databaseName, ReturnDBString(), options);
    } catch (const vb::VbError &e) {
        kv::LogMessage(errorLine(" error #", e));
        kv::MsgBox(e.description());
        kv::LogMessage(errorLine("IMPORT: error #", e));
        return false;
    }
    if (!listSource(databaseName))
        return false;
    view.Command2.visible = true;
    return true;
}

// Returns the name to open: the file itself for types that open files, otherwise the folder
// holding it, whose files then act as tables. For text, originalTextFile keeps the user's path for
// display while importDatabasePath moves on to the working copy.
QString ImportWizard::prepareSource() {
    if (globalImportType == srcText) {
        originalTextFile = importDatabasePath;
        const QString copy = m_workFolder.copyPath();
        // If the user's file is the working copy itself, copyTextSource would delete it before
        // trying to read it.
        if (!sameFile(originalTextFile, copy))
            copyTextSource(originalTextFile, copy);
        importDatabasePath = copy;
    }
    return opensFileItself(globalImportType) ? importDatabasePath : StripFileName(importDatabasePath);
}

// Text sources and folder sources have one table per file, so they go straight to the fields, as
// does a stored definition with its known table. The remaining case lists the tables and leaves
// the choice to List2_Click. A failed text analysis or a missing stored table steps back; a
// vb::VbError leaves the wizard on this screen.
bool ImportWizard::listSource(const QString &databaseName) {
    try {
        QString table;
        bool found = false;
        if (globalImportType == srcText) {
            // AnalyzeTextFile repaints the window, so the former source's entries are taken out
            // before it runs.
            setListItems({});
            const QString shownName = kv::FileNameOnly(originalTextFile);
            // The copy is always described afresh: no description outlives the run.
            if (!AnalyzeTextFile(importDatabasePath, shownName, kWorkingCopyName)) {
                goBack();
                return false;
            }
            // The text driver writes the dot of a file name as # in the table name, as in
            // "j456123#txt".
            table = SubstituteFileExt(kWorkingTableName, QStringLiteral("#"));
            listShowsTables = false;
            {
                BusyPointer pointer;
                found = SetListToFields(table);
            }
            view.Label3.caption = importText(txtFieldsIn, {shownName});
        } else if (!opensFileItself(globalImportType)) {
            listShowsTables = false;
            // In a folder source the table is the file name without its extension: parts.dbf is
            // looked up as "parts".
            table = usingStoredDefinition ? tableName : StripFileExt(kv::FileNameOnly(importDatabasePath));
            found = SetListToFields(table);
            view.Label3.caption = importText(txtFieldsIn, {table});
        } else if (usingStoredDefinition) {
            table = tableName;
            found = SetListToFields(table);
            view.Label3.caption = importText(txtFieldsIn, {table});
        } else {
            SetupTableNames();
            return true;
        }
        if (usingStoredDefinition && !found) {
            kv::MsgBox(importText(txtTableMissing, {databaseName, table}));
            goBack();
            return false;
        }
        return true;
    } catch (const vb::VbError &e) {
        // Nothing of a source that cannot be read stays in the list to be dragged.
        setListItems({});
        listShowsTables = true;
        reportSourceError(e);
        return false;
    }
}

// A source that opened but whose tables cannot be read (a damaged file) is reported as
// one that does not open: its text in a box, the wizard stays where it is.
void ImportWizard::reportSourceError(const vb::VbError &e) {
    kv::LogMessage(errorLine("IMPORT: error #", e));
    kv::MsgBox(e.description());
}

// Measures the file and describes it to the text driver in a schema.ini, which the driver looks
// for in the data file's own folder. inputFileName serves the error message alone, so the user
// sees the original name and not the copy's.
bool ImportWizard::AnalyzeTextFile(const QString &inputFile, const QString &inputFileName,
                                   const QString &tempfilename) {
    view.ImportStatus = importText(txtStatusAnalyzing);
    {
        BusyPointer pointer;
        // Puts the new status on the screen before the measuring, which holds up the window until
        // it is done.
        m_ui.processEvents();
        try {
            const TextFileShape shape = measureTextFile(inputFile);
            // Commas separate fields, so the line with the most decides the width: 4 commas make 5
            // fields.
            numOfFields = static_cast<int>(shape.mostCommas + 1);
            // Kept for ReadTableIntoGrid, which sizes the grid by it for text sources.
            numOfRowsInFile = shape.lines;
            writeSchemaIni(StripFileName(inputFile) + QStringLiteral("/schema.ini"), tempfilename,
                           shape.lines, numOfFields);
            return true;
        } catch (const vb::VbError &e) {
            kv::LogMessage(errorLine("IMPORT: error #", e));
        }
    }
    kv::MsgBox(importText(txtAnalyzeError, {inputFileName}));
    return false;
}

// Leaves out Jet's system tables, whose names begin with MSys. List positions can therefore differ
// from table indexes, which is why List2_Click passes on a name and not its index.
void ImportWizard::SetupTableNames() {
    QStringList names;
    for (int i = 0; i < importDatabase.TableCount(); ++i) {
        const QString name = importDatabase.TableName(i);
        if (!name.startsWith(QLatin1String("MSys"), Qt::CaseSensitive))
            names.append(name);
    }
    setListItems(names);
}

// Makes the named table the current one and lists its fields. An unknown name returns false before
// any state changes, so the former table and list stay. importDatabase must be open.
bool ImportWizard::SetListToFields(const QString &inputTableName) {
    const int index = importDatabase.FindTable(inputTableName);
    if (index < 0)
        return false;
    const dao::SourceTableDef def = importDatabase.TableDef(index);
    tableName = def.Name;
    tableIndex = index;
    // Holds the full count even when the list is cut at kListedFieldLimit, so loops over fields
    // must apply the limit too, as the one below and the one in ReadTableIntoGrid do.
    numOfFields = static_cast<int>(def.Fields.size());
    view.ImportStatus = importText(txtStatusAssociate);
    listShowsTables = false;
    setListItems({});
    if (numOfFields >= kListedFieldLimit)
        kv::MsgBox(importText(txtFieldLimit));
    QStringList names;
    for (int i = 0; i < numOfFields && i < kListedFieldLimit; ++i)
        names.append(def.Fields[i].Name);
    setListItems(names);
    return true;
}

// Copies the mapped fields of each record into the device columns. False on a read error or a
// refused value; rows already written then stay in the grid until SetupScreenFive clears it on the
// next visit.
bool ImportWizard::ReadTableIntoGrid() {
    BusyScope busy(*this);
    controls::GridModel &grid = m_deviceGrid.grid();
    try {
        dao::SourceRecordset records = importDatabase.OpenRecordset(tableIndex);
        const qsizetype count = globalImportType == srcText ? numOfRowsInFile : records.RecordCount();
        // The grid needs one row more than there are records, and count + 1 must still fit an int,
        // so INT_MAX - 1 is the largest count accepted.
        if (count >= INT_MAX)
            vb::raise(vb::Err::Overflow);
        // The mapped fields in field order, each with the device columns it fills.
        struct MappedField {
            int field;
            QList<int> columns;
        };
        QList<MappedField> mapped;
        for (int f = 0; f < numOfFields && f < kListedFieldLimit; ++f) {
            if (m_mapping.fieldUsed[f] != 1)
                continue;
            MappedField m{f, {}};
            // One field may serve several properties: if rows 1 and 5 both hold field 2, that
            // field gets two columns and its value is written twice per record.
            for (int row = 1; row <= kPropertyRows; ++row)
                if (m_mapping.associatedField[row] == f)
                    m.columns.append(GetColumnForRow(row));
            mapped.append(m);
        }
        controls::PausedUpdates paused(grid);
        // Row 0 is the heading, so 3 records need 4 rows and an empty table leaves 1, which
        // SetupScreenFive tests for.
        grid.setRows(static_cast<int>(count) + 1);
        ProgressPump progress(m_ui, count);
        for (int row = 1; row <= count; ++row) {
            progress.step(row - 1);
            if (records.Eof())
                dao::raiseJet(dao::jetNoCurrentRecord); // fewer records than lines
            for (const MappedField &m : mapped) {
                const QVariant value = records.Fields(m.field).Value();
                // A null leaves its cell untouched and skips the check, so the grid must have been
                // cleared beforehand.
                if (!value.isValid() || value.isNull())
                    continue;
                const QString cell = valueText(value);
                for (int column : m.columns) {
                    // One refused value ends the whole import of the table, not just its own row.
                    if (!m_deviceGrid.CheckDeviceValue(column, cell))
                        return false;
                    grid.setText(row, column, cell);
                }
            }
            records.MoveNext();
        }
        return true;
    } catch (const vb::VbError &e) {
        kv::LogMessage(errorLine("IMPORT:ReadTableIntoGrid error #", e));
        return false;
    }
}

// Screen 2 lists the source types in number order, so the index is the type. On screen 3 a click
// on a table opens its fields, while a click on a field just sets listIndex, which Grid1_DragDrop
// reads as the dragged field.
void ImportWizard::List2_Click(int index) {
    view.List2.listIndex = index;
    if (currentScreen == 2) {
        globalImportType = index;
        return;
    }
    if (currentScreen != 3 || !listShowsTables || !importDatabase.isOpen() || index < 0 ||
        index >= view.List2.items.size())
        return;
    // Copied because SetListToFields replaces the list this entry belongs to.
    const QString name = view.List2.items[index];
    try {
        SetListToFields(name);
        view.Label3.caption = importText(txtFieldsIn, {name});
    } catch (const vb::VbError &e) {
        reportSourceError(e);
    }
}

void ImportWizard::List2_DblClick(int index) {
    if (currentScreen != 2)
        return;
    List2_Click(index);
    NextButton_Click();
}

// Decides whether a press may start a drag: fields can be dragged onto properties, table names
// cannot.
bool ImportWizard::list2_MouseDown(int button) {
    return !listShowsTables && !view.List2.items.isEmpty() && button == controls::vbLeftButton;
}

} // namespace kvimport
