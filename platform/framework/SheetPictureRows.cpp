// SheetPictureRows.cpp - rows of a sheet's picture table read on need.
#include "platform/framework/SheetPictureRows.h"

#include "platform/framework/FrameworkDesignSheet.h"
#include "platform/framework/FrameworkError.h"

namespace kvf {

class SheetPictureRows::Row : public controls::StoredBytes {
public:
    Row(std::shared_ptr<const SheetPictureRows> rows, int index) : m_rows(std::move(rows)), m_index(index) {}
    QByteArray read() const override {
        if (!m_rows->m_sheet)
            raiseFramework(errObjectGone,
                           QStringLiteral("The design sheet that held picture %1 is closed.").arg(m_index));
        return m_rows->m_sheet->PictureBytes(m_index);
    }

private:
    const std::shared_ptr<const SheetPictureRows> m_rows;
    const int m_index;
};

controls::PictureSource SheetPictureRows::row(int index) {
    return controls::PictureSource::stored(std::make_shared<const Row>(shared_from_this(), index));
}

} // namespace kvf
