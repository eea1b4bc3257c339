// cOffpage.h - the kind-specific object of an offpage connector: an icon that stands for
// the far end of media leading to another sheet window, over a row of the design
// sheet's offpage table. Unlike the other items it keeps the control's own place and
// size, at the zoom in force when they were written.
#pragma once

#include "design/model/ScreenRecordSurrogate.h"
#include "platform/framework/SheetRecords.h"

namespace kvdesign {

class ItemParent;

class cOffpage : public ScreenRecordSurrogate {
public:
    sotType kind() const override { return sotOffpage; }
    QString className() const override { return QStringLiteral("cOffpage"); }

    // The window the connector leads to.
    ItemParent *AssociatedSheet = nullptr;

    kvf::ForeignObjectPtr KFWDevice() const { return m_record; }
    void setKFWDevice(const kvf::ForeignObjectPtr &record) { m_record = record; }
    std::shared_ptr<kvf::FrameworkRecord> frameworkRecord() const override { return m_record; }

    QVariant Member(const QString &name) const override; // DisplayIcon
    void SetMember(const QString &name, const QVariant &value) override;

    vb::Long DisplayIcon() const override;
    void setDisplayIcon(vb::Long index) override;
    void setSerialString(const QString &labelList) override;
    // Without a record nothing is written, and nothing is remembered for later.
    void notify_position() override;

private:
    kvf::FrameworkRecord &screenRecord() const override { return record(); }
    kvf::FrameworkForeignObject &record() const; // error 91 without one

    kvf::ForeignObjectPtr m_record;
};

} // namespace kvdesign
