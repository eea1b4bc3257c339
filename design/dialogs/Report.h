// Report.h - what the work-order and bill-of-materials windows show and print: a title,
// columns, and sections of rows under headings. The views fill their grids from it and
// the prints paint it, so both show the same content.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kvdesign {

struct ReportColumn {
    QString caption;
    double width; // share of the line
    bool right = false;
};

struct ReportSection {
    QString heading;         // empty: none
    QStringList notes;       // lines under the heading
    QList<QStringList> rows; // one text per column
    QString emptyText;       // shown in place of rows when there are none
    QStringList total;       // a closing row in bold, empty: none
};

struct Report {
    QString title;
    QString subtitle;
    QList<ReportColumn> columns;
    QList<ReportSection> sections;
    QString emptyText; // shown when there are no sections
};

} // namespace kvdesign
