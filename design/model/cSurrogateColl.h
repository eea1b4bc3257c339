// cSurrogateColl.h - the kind-specific object of a collection item: the icon of a nested
// sheet on its parent window, over the collection record that the nested sheet's own
// window holds too. The record's AssociatedForm is that window.
#pragma once

#include "design/model/ScreenRecordSurrogate.h"
#include "platform/framework/SheetRecords.h"

namespace kvdesign {

class ModelContext;

class cSurrogateColl : public ScreenRecordSurrogate {
public:
    explicit cSurrogateColl(ModelContext &context);
    // Lets go of the record's window (AssociatedForm).
    ~cSurrogateColl() override;

    sotType kind() const override { return sotCollection; }
    QString className() const override { return QStringLiteral("cSurrogateColl"); }

    bool Complete = false;

    kvf::CollectionRecordPtr KFWDevice() const { return m_record; }
    // Attaches the record, and writes a position remembered before it was attached.
    void setKFWDevice(const kvf::CollectionRecordPtr &record);
    std::shared_ptr<kvf::FrameworkRecord> frameworkRecord() const override { return m_record; }

    // deviceIdentifier, DeviceCategory, MapLocation, DisplayIcon and Collection by name.
    QVariant Member(const QString &name) const override;
    void SetMember(const QString &name, const QVariant &value) override;

    vb::Long DisplayIcon() const override;
    void setDisplayIcon(vb::Long index) override;
    QString Collection() const override;
    void setCollection(const QString &name) override; // changes nothing on a record
    // The collection's title ("SheetTitle"); a let also retitles the nested sheet's window.
    QString deviceIdentifier() const;
    void setDeviceIdentifier(const QString &title);
    QString DeviceCategory() const; // "SheetTypeIdent"
    void setDeviceCategory(const QString &category);
    QString MapLocation() const;
    void setMapLocation(const QString &location);

    void setSerialString(const QString &labelList) override;
    void notify_position() override;

    bool ObjectEdit(bool showUncombine = true) override; // does nothing, False

private:
    kvf::FrameworkRecord &screenRecord() const override { return record(); }
    kvf::CollectionRecord &record() const; // error 91 without one

    ModelContext &m_context;
    kvf::CollectionRecordPtr m_record;
};

} // namespace kvdesign
