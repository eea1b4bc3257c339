// PredefinedReports.cpp - the texts of the predefined report entries.
#include "design/output/PredefinedReports.h"

#include "foundation/modResource.h"

namespace kvdesign {

// Turns a list entry, counted from 0, into its string-table texts; at() throws for an entry
// outside 0 to 44.
QString predefinedReportTitle(int entry) {
    return kv::GetResString(kPredefinedReports.at(std::size_t(entry)).titleText);
}

QString predefinedReportFile(int entry, const QString &reportsFolder) {
    return kv::GetResString(kPredefinedReports.at(std::size_t(entry)).fileText, {reportsFolder});
}

QString predefinedReportDescription(int entry) {
    // Entry 0 has file text 3296, so its description is text 3297.
    return kv::GetResString(kPredefinedReports.at(std::size_t(entry)).fileText + 1);
}

} // namespace kvdesign
