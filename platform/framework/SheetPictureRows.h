// SheetPictureRows.h - the rows of an open sheet's picture table as the pictures shown
// from them know them (controls::PictureSource): a row gives its bytes back while its
// sheet is open, read on the window thread that owns the sheet's working copy. The rows of
// a sheet never change while it is open: rows are added, never rewritten.
#pragma once

#include "platform/controls/PictureSource.h"

#include <QString>
#include <memory>

namespace kvf {

class FrameworkDesignSheet;

// One per open sheet, shared by the rows handed out; the sheet lets go of it as it closes,
// and a row read after that is refused as the closed sheet's.
class SheetPictureRows : public std::enable_shared_from_this<SheetPictureRows> {
public:
    explicit SheetPictureRows(FrameworkDesignSheet &sheet) : m_sheet(&sheet) {}
    void sheetClosed() { m_sheet = nullptr; }

    // Row index of the picture table (error 9 on reading when the table lacks it).
    controls::PictureSource row(int index);

private:
    class Row;
    FrameworkDesignSheet *m_sheet;
};

} // namespace kvf
