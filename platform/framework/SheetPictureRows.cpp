// SheetPictureRows.cpp - rows of a sheet's picture table read on need, and kept on need.
#include "platform/framework/SheetPictureRows.h"

#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/FrameworkError.h"
#include "platform/vb/ResumeNext.h"

#include <optional>

namespace kvf {

// Bytes the row has taken win over the sheet's table, so a kept row stays readable after
// sheetClosed has cleared m_sheet; without them each read goes to the sheet.
class SheetPictureRows::Row : public pictures::StoredBytes, public std::enable_shared_from_this<Row> {
public:
    Row(std::shared_ptr<const SheetPictureRows> rows, int index) : m_rows(std::move(rows)), m_index(index) {}
    QByteArray read() const override {
        if (m_bytes)
            return *m_bytes;
        if (!m_rows->m_sheet)
            raiseFramework(errObjectGone,
                           QStringLiteral("The design sheet that held picture %1 is closed.").arg(m_index));
        return m_rows->m_sheet->PictureBytes(m_index);
    }
    QByteArray head(qsizetype bytes) const override {
        if (m_bytes)
            return m_bytes->left(bytes);
        if (!m_rows->m_sheet)
            return read(); // which says so
        return m_rows->m_sheet->PictureHead(m_index, bytes);
    }
    void keepPastItsStore() const override {
        // A row that has its bytes or is already listed is passed over, so repeated requests add
        // no second entry.
        if (!m_bytes && !m_keptAtClose)
            m_rows->keep(*this);
    }
    bool holdsBytes() const override { return m_bytes.has_value(); }

    int index() const { return m_index; }
    void takeBytes() const { m_bytes = read(); }
    void keepAtClose() const { m_keptAtClose = true; }

private:
    // Shared ownership keeps m_rows alive after the sheet has let go of it, so that a late read
    // finds a null m_sheet and not a dangling pointer.
    const std::shared_ptr<const SheetPictureRows> m_rows;
    const int m_index;
    mutable std::optional<QByteArray> m_bytes; // taken from the row, which may go
    mutable bool m_keptAtClose = false;
};

pictures::PictureSource SheetPictureRows::row(int index) {
    return pictures::PictureSource::stored(std::make_shared<const Row>(shared_from_this(), index));
}

void SheetPictureRows::keep(const Row &row) const {
    if (!m_sheet)
        return;
    if (m_sheet->PictureMayBeRolledBack(row.index())) {
        row.takeBytes();
        return;
    }
    row.keepAtClose();
    // Held weakly: a row dropped before the sheet closes costs no read of its picture.
    m_keptAtClose.push_back(row.weak_from_this());
}

void SheetPictureRows::sheetClosed() {
    for (const std::weak_ptr<const Row> &kept : std::exchange(m_keptAtClose, {}))
        if (const std::shared_ptr<const Row> row = kept.lock())
            vb::ResumeNext(
                [&] { row->takeBytes(); }); // a row it cannot read is refused on reading, as before
    // Cleared only after the loop, because takeBytes reads through m_sheet.
    m_sheet = nullptr;
}

} // namespace kvf
