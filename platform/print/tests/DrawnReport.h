// DrawnReport.h - what a report drew on its recorded pages, read back column by column and
// row by row, for tests that ask where each text of a report went.
#pragma once

#include "platform/print/RecordedDocument.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace kvtest {

struct DrawnText {
    int page = 0;
    double y = 0; // the top of its line, in twips
    QString text;
};

// The texts drawn in the left-aligned column under `heading`, from the first page's top to
// the last page's bottom; the heading itself, repeated on each page, is left out.
inline QList<DrawnText> drawnColumn(const print::RecordedDocument &document, const QString &heading) {
    QList<DrawnText> texts;
    std::optional<double> x;
    for (int p = 0; p < document.pageCount(); ++p) {
        std::optional<double> headingTop;
        for (const print::DrawOp &op : document.page(p).ops) {
            if (op.kind != print::DrawKind::Text)
                continue;
            if (!headingTop && op.text == heading) {
                x = op.rect.x();
                headingTop = op.rect.y();
            } else if (headingTop && op.rect.x() == *x && op.rect.y() > *headingTop) {
                texts.append({p, op.rect.y(), op.text});
            }
        }
    }
    std::stable_sort(texts.begin(), texts.end(), [](const DrawnText &a, const DrawnText &b) {
        return a.page != b.page ? a.page < b.page : a.y < b.y;
    });
    return texts;
}

// A row as drawn: told apart from the others by its text in a key column, which takes one
// line, and holding every line drawn in the other columns from there to the next key.
struct DrawnRow {
    QString key;
    int page = 0;
    double top = 0;
    QHash<QString, QList<DrawnText>> cells; // by column heading, top to bottom
    QSet<int> pages;                        // every page a line of the row is on

    QStringList lines(const QString &heading) const {
        QStringList texts;
        for (const DrawnText &line : cells.value(heading))
            texts.append(line.text);
        return texts;
    }
};

inline QList<DrawnRow> drawnRows(const print::RecordedDocument &document, const QString &keyHeading,
                                 const QStringList &headings) {
    QList<DrawnRow> rows;
    for (const DrawnText &key : drawnColumn(document, keyHeading))
        rows.append({key.text, key.page, key.y, {}, {key.page}});
    const auto before = [](int page, double y, const DrawnRow &row) {
        return page != row.page ? page < row.page : y < row.top;
    };
    for (const QString &heading : headings)
        for (const DrawnText &text : drawnColumn(document, heading)) {
            // The last row that starts at or above the text.
            const auto after = std::upper_bound(
                rows.begin(), rows.end(), text,
                [&](const DrawnText &t, const DrawnRow &row) { return before(t.page, t.y, row); });
            if (after == rows.begin())
                continue;
            DrawnRow &row = *(after - 1);
            row.cells[heading].append(text);
            row.pages.insert(text.page);
        }
    return rows;
}

} // namespace kvtest
