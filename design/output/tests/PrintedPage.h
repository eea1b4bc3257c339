// PrintedPage.h - a print surface writing to a PDF file in a temporary folder, and the
// operations of its first recorded page with their pen, brush and font, for tests of what
// printing draws.
#pragma once

#include "platform/print/PrintSurface.h"

#include <QTemporaryDir>
#include <vector>

namespace kvoutputtest {

struct Drawn {
    print::DrawKind kind;
    QRectF rect;
    QString text;
    print::DrawStyle style;
    QSizeF corner;
};

class PrintedPage {
public:
    PrintedPage() { surface.usePdfFile(dir.filePath(QStringLiteral("page.pdf"))); }
    QString pdfPath() const { return dir.filePath(QStringLiteral("page.pdf")); }

    // The operations of a page (1-based) in drawing order; of one kind when given.
    std::vector<Drawn> ops(int page = 1) const {
        std::vector<Drawn> found;
        const print::RecordedDocument &document = surface.document();
        if (page < 1 || page > document.pageCount())
            return found;
        for (const print::DrawOp &op : document.page(page - 1).ops)
            found.push_back({op.kind, op.rect, op.text, document.style(op.style), op.corner});
        return found;
    }
    std::vector<Drawn> only(print::DrawKind kind, int page = 1) const {
        std::vector<Drawn> found;
        for (const Drawn &op : ops(page))
            if (op.kind == kind)
                found.push_back(op);
        return found;
    }

    QTemporaryDir dir;
    print::PrintSurface surface;
};

} // namespace kvoutputtest
