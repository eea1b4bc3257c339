// cSurrogateAggie.h - the kind-specific object of a combined-device item: a framework
// aggregate offered with the same properties as a device. The aggregate keeps its
// identifier, picture, sheet data and screen layer itself; most device data are read
// from, and some written to, its primary device, named by its field "PrimaryDevice".
#pragma once

#include "design/model/ScreenRecordSurrogate.h"
#include "platform/framework/SheetRecords.h"

namespace kvdesign {

class ModelContext;

class cSurrogateAggie : public ScreenRecordSurrogate {
public:
    explicit cSurrogateAggie(ModelContext &context);

    sotType kind() const override { return sotAggie; }
    QString className() const override { return QStringLiteral("cSurrogateAggie"); }

    bool Complete = false;
    QString DatabaseName;
    QString Query;
    vb::Long ChassisID = 0;

    kvf::AggregatePtr KFWDevice() const { return m_aggregate; }
    void setKFWDevice(const kvf::AggregatePtr &aggregate);
    std::shared_ptr<kvf::FrameworkRecord> frameworkRecord() const override { return m_aggregate; }
    // The primary device: the stored one, else the one the field names, else the first
    // member (which the field then names); nullptr for an aggregate without members.
    kvf::DevicePtr PrimaryDevice();
    // Stores the device and names it in the field ("" for none).
    void setPrimaryDevice(const kvf::DevicePtr &device);

    QVariant Member(const QString &name) const override;
    void SetMember(const QString &name, const QVariant &value) override;

    vb::Long DisplayIcon() const override;
    void setDisplayIcon(vb::Long index) override;
    QString Collection() const override;
    // Renames the collection on the aggregate and every device in it.
    void setCollection(const QString &name) override;
    QString UData(int index) const;
    void setUData(int index, const QString &value);
    QString UserData(int index) const { return UData(index); }
    void setUserData(int index, const QString &value) { setUData(index, value); }

    void setSerialString(const QString &labelList) override;
    void notify_position() override;

    kvf::PortPtr NextGreyPort();
    vb::Integer intActivePort() const override { return m_activePort; }
    void setIntActivePort(vb::Integer port) { m_activePort = port; }
    kvf::PortPtr objActivePort() const;
    vb::Long ActiveMedia() const { return m_activeMedia; }
    void setActiveMedia(vb::Long code) { m_activeMedia = code; }
    // Does nothing: the item's own StartConnection is the one that works.
    vb::Integer StartConnection(vb::Integer mediaType, vb::Integer mediaSubtype);
    vb::Integer PortCount(vb::Integer bits) const;
    // Whether a free port here can end a connection of the media (type x 1000 + subtype)
    // from objStartPort; with SetError the item's tool tip tells the rules' answer.
    bool TestEndConn(const kvf::PortPtr &objStartPort, vb::Long lngMed1000, bool SetError = false);
    vb::Integer SlotCount() const;
    QString FirstAddress(vb::Integer which) const;

    // Shows the combined-device dialog; always False (its callers only refresh).
    bool ObjectEdit(bool showUncombine = true) override;

private:
    kvf::FrameworkRecord &screenRecord() const override { return aggregate(); }
    kvf::FrameworkAggregate &aggregate() const; // error 91 without one
    kvf::FrameworkDevice &primary() const;      // error 91 without one
    void setMapLocation(const QString &location);

    ModelContext &m_context;
    kvf::AggregatePtr m_aggregate;
    kvf::DevicePtr m_primary;
    vb::Integer m_activePort = 0;
    vb::Long m_activeMedia = 0;
};

} // namespace kvdesign
