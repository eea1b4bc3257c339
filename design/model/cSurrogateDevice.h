// cSurrogateDevice.h - the kind-specific object of a device item: one framework device
// offered as a flat set of device properties (SurrogateProperties.h), and the keeper of
// the item's screen layer on that device. While no device is attached, gets give the
// neutral values and position changes are remembered until one is.
#pragma once

#include "design/model/ScreenRecordSurrogate.h"
#include "platform/framework/SheetRecords.h"

#include <QVariantMap>

namespace kvf {
class KFWDevices;
}

namespace kvdesign {

class ModelContext;

class cSurrogateDevice : public ScreenRecordSurrogate {
public:
    explicit cSurrogateDevice(ModelContext &context);

    sotType kind() const override { return sotDevice; }
    QString className() const override { return QStringLiteral("cSurrogateDevice"); }

    // Public variables of the class that the program itself does not use.
    bool Complete = false;
    QString DatabaseName;
    QString Query;
    vb::Long ChassisID = 0;

    kvf::DevicePtr KFWDevice() const { return m_device; }
    // Attaches the device, and writes a position remembered before it was attached.
    void setKFWDevice(const kvf::DevicePtr &device);
    std::shared_ptr<kvf::FrameworkRecord> frameworkRecord() const override { return m_device; }

    // The data properties, and DisplayIcon and Collection, by name.
    QVariant Member(const QString &name) const override;
    void SetMember(const QString &name, const QVariant &value) override;

    vb::Long DisplayIcon() const override;
    void setDisplayIcon(vb::Long index) override;
    QString Collection() const override;
    void setCollection(const QString &name) override;
    // The user fields 1 to 10 (UserData is the same field); error 9 outside.
    QString UData(int index) const;
    void setUData(int index, const QString &value);
    QString UserData(int index) const { return UData(index); }
    void setUserData(int index, const QString &value) { setUData(index, value); }

    void setSerialString(const QString &labelList) override;
    void notify_position() override;

    // A new unconfigured (grey) port of the device.
    kvf::PortPtr NextGreyPort();
    vb::Integer intActivePort() const override { return m_activePort; }
    void setIntActivePort(vb::Integer port) { m_activePort = port; }
    kvf::PortPtr objActivePort() const;
    vb::Long ActiveMedia() const { return m_activeMedia; }
    void setActiveMedia(vb::Long code) { m_activeMedia = code; }
    vb::Integer PortCount(vb::Integer bits) const;
    // Whether a free port here can end a connection of the media (type x 1000 + subtype)
    // from objStartPort; with SetError the item's tool tip tells the rules' answer.
    bool TestEndConn(const kvf::PortPtr &objStartPort, vb::Long lngMed1000, bool SetError = false);
    vb::Integer SlotCount() const;
    QString FirstAddress(vb::Integer which) const;

    // A new device of dvcSet from one row of an older sheet's or palette's device table
    // (its columns by name), attached to this surrogate; with Uplift the framework then
    // upgrades it to the device database. An unusable row still gives a device (a black
    // box). Always True.
    bool GetVer2Device(kvf::KFWDevices &dvcSet, const QVariantMap &recSet, bool Uplift);

    // Opens the device's editor; False without a device, when the editor fails or when
    // the user did not keep the changes.
    bool ObjectEdit(bool showUncombine = true) override;

private:
    kvf::FrameworkRecord &screenRecord() const override { return device(); }
    kvf::FrameworkDevice &device() const; // error 91 without one

    ModelContext &m_context;
    kvf::DevicePtr m_device;
    vb::Integer m_activePort = 0;
    vb::Long m_activeMedia = 0;
};

} // namespace kvdesign
