// cFreePic.h - a free picture: a picture from the design sheet's picture table placed on
// a sheet window as an item of its own (kind 7). It shows in an Image control of the
// drawing form and keeps its place, size and picture on a free-picture record of the
// design sheet, unzoomed.
#pragma once

#include "design/model/ItemActual.h"
#include "platform/controls/Image.h"
#include "platform/framework/SheetRecords.h"

#include <QPointer>

namespace kvdesign {

class cFreePic : public ItemActual {
public:
    // Mama: the picture shows in image, a new Image control of the drawing form whose
    // drawing area is owner; ID becomes the image's index and its Tag the owner's key.
    cFreePic(controls::Image &image, controls::Control &owner);

    sotType kind() const override { return sotPicture; }
    QString className() const override { return QStringLiteral("cFreePic"); }
    std::shared_ptr<kvf::FrameworkRecord> frameworkRecord() const override { return m_record; }
    kvf::ForeignObjectPtr KFWDevice() const { return m_record; }
    void setKFWDevice(kvf::ForeignObjectPtr record) { m_record = std::move(record); }

    double Left() const;
    double Top() const;
    double Height() const;
    double Width() const;
    controls::Control *Control() const override;

    // Set by Restore (or once a new picture is made); until then Save writes nothing, so
    // that a half-built picture is not stored.
    bool booInitComplete = false;
    void setBooInitComplete(bool complete) override { booInitComplete = complete; }
    // The item keeps the picture; its index is read from the item's picture on Save.
    void setDisplayIcon(vb::Long) override {}

    // Writes each stored value that differs, creating the record on first save.
    void Save() override;
    // Shows the stored picture at its stored place; nothing without a record.
    void Restore();

private:
    QPointer<controls::Image> m_image;
    kvf::ForeignObjectPtr m_record;
};

} // namespace kvdesign
