// SheetPictureRows.h - the rows of an open sheet's picture table as the pictures shown
// from them know them (pictures::PictureSource): a row gives its bytes back while its
// sheet is open, read on the window thread that owns the sheet's working copy. The rows of
// a sheet never change while it is open: rows are added, never rewritten. A row asked to
// keep its bytes past the sheet (a copy on the program's clipboard) takes them at once
// while its row may yet be rolled back, else as the sheet closes.
#pragma once

#include "platform/pictures/PictureSource.h"

#include <QString>
#include <memory>
#include <vector>

namespace kvf {

class FrameworkDesignSheet;

// One per open sheet, shared by the rows handed out; the sheet lets go of it as it closes,
// and a row read after that is refused as the closed sheet's.
class SheetPictureRows : public std::enable_shared_from_this<SheetPictureRows> {
public:
    explicit SheetPictureRows(FrameworkDesignSheet &sheet) : m_sheet(&sheet) {}
    // The rows asked to be kept take their bytes, while the sheet can still be read.
    void sheetClosed();

    // Row index of the picture table (error 9 on reading when the table lacks it).
    pictures::PictureSource row(int index);

private:
    class Row;
    void keep(const Row &row) const;

    FrameworkDesignSheet *m_sheet;
    mutable std::vector<std::weak_ptr<const Row>> m_keptAtClose; // rows that take their bytes as it closes
};

} // namespace kvf
