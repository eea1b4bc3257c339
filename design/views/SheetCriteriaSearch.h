// SheetCriteriaSearch.h - the advanced criteria of the Design Sheet Browser: a device
// field and a value, and the test of each sheet file found for a device whose field
// holds the value. Sheet files are opened read-only and never written.
#pragma once

#include "design/views/SheetOutline.h"
#include "platform/dao/Sqlite.h"

#include <QString>
#include <functional>

namespace kvdesign {

// The criteria the browser and its criteria dialog share.
struct AttributeCriteria {
    bool booAttributeSearch = false;
    QString strAttributeField; // a column of the sheet file's chassisObjects
    QString strAttributeValue; // as typed, blanks kept
};

class SheetCriteriaSearch {
public:
    explicit SheetCriteriaSearch(const AttributeCriteria &criteria) : m_criteria(criteria) {}

    // How a sheet file is opened: read-only, where LIKE is the language's Like with its
    // wildcards; tests put failures in its place.
    std::function<dao::ConnectionPtr(const QString &)> openSheet;

    // Whether the file's device table has a row whose chosen field holds the value,
    // the value's wildcards keeping their meaning. A file that cannot be opened or read
    // is reported (texts 2360, 2361) and counts as no match; a file whose table lacks
    // the field simply has no match.
    bool AttributeFoundInSheet(const QString &path) const;
    // Removes every sheet file item of the outline, from the last to the first, whose
    // file has no match.
    void SearchOutline(SheetOutline &outline) const;

private:
    const AttributeCriteria &m_criteria;
};

} // namespace kvdesign
