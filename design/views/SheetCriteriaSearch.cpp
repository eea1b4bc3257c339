#include "design/views/SheetCriteriaSearch.h"

#include "design/views/SearchCriteria.h"
#include "foundation/Log.h"
#include "foundation/MessageBox.h"
#include "foundation/ScreenPointer.h"
#include "foundation/modResource.h"
#include "platform/dao/DaoError.h"
#include "platform/dao/JetSql.h"
#include "platform/dao/SqlText.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QFileInfo>

namespace kvdesign {

namespace {

// What the engine's words mean for a file the user chose as a design sheet: one that is no
// database, a database without a device table, or a damaged one.
QString sheetFault(const vb::VbError &e) {
    switch (e.number()) {
    case dao::jetUnrecognizedFormat:
        return QStringLiteral("The file is not a design sheet.");
    case dao::jetNoSuchTable:
        return QStringLiteral("The file is a database, but not a design sheet.");
    case dao::jetCorrupt:
        return QStringLiteral("The design sheet is damaged.");
    default:
        return e.description();
    }
}

void reportSheetError(int text, const QString &path, const vb::VbError &e) {
    const QString message = kv::GetResString(text, {path, e.number(), sheetFault(e)});
    kv::LogMessage(message);
    kv::MsgBox(message, kv::vbOKOnly);
}

// Only a column of the fixed list reaches the query, as a quoted name.
bool knownColumn(const QString &column) {
    for (const SearchCriterion &criterion : sheetFileCriteria())
        if (column.compare(QLatin1String(criterion.key), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool SheetCriteriaSearch::AttributeFoundInSheet(const QString &path) const {
    dao::ConnectionPtr sheet;
    try {
        // SQLite takes an empty file for an empty database; it is no sheet, as any other
        // file that is no database.
        const QFileInfo file(path);
        if (file.isFile() && file.size() == 0)
            dao::raiseJet(dao::jetUnrecognizedFormat, path);
        sheet = openSheet ? openSheet(path) : dao::openFilterConnection(path);
    } catch (const vb::VbError &e) {
        reportSheetError(2360, path, e);
        return false;
    }
    bool found = false;
    try {
        if (!knownColumn(m_criteria.strAttributeField))
            dao::raiseJet(dao::jetUnknownName, m_criteria.strAttributeField);
        dao::Statement query(sheet, QStringLiteral("SELECT 1 FROM chassisObjects WHERE %1 LIKE ? LIMIT 1")
                                        .arg(dao::quoteName(m_criteria.strAttributeField)));
        query.bind(1, QLatin1Char('*') + m_criteria.strAttributeValue + QLatin1Char('*'));
        found = query.step();
    } catch (const vb::VbError &e) {
        // A table without the field has no match; anything else is a fault of the file.
        if (e.number() != dao::jetUnknownName)
            reportSheetError(2361, path, e);
        found = false;
    }
    sheet->close();
    return found;
}

void SheetCriteriaSearch::SearchOutline(SheetOutline &outline) const {
    kv::WaitPointer wait;
    // A malformed character list ("[a-c") is told once, not for every file: no file
    // can match it.
    try {
        vb::Like(QString(), m_criteria.strAttributeValue);
    } catch (const vb::VbError &e) {
        kv::LogMessage(e.description());
        kv::MsgBox(e.description(), kv::vbOKOnly);
        for (int i = outline.ListCount() - 1; i >= 0; --i)
            if (outline.isSheetFile(i))
                outline.RemoveItem(i);
        return;
    }
    for (int i = outline.ListCount() - 1; i >= 0; --i)
        if (outline.isSheetFile(i) && !AttributeFoundInSheet(outline.sheetPath(i)))
            outline.RemoveItem(i);
}

} // namespace kvdesign
