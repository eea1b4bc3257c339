// DeviceFixture.h - what the device tests share: a design manager reading the sample
// device database, and small networks built from its devices.
#pragma once

#include "FrameworkFixture.h"
#include "platform/framework/DeviceCatalogue.h"
#include "testing/RunDir.h"

namespace kvftest {

inline QString sampleDeviceDatabase() {
    return kvtest::sampleDeviceDatabase();
}

class DeviceTest : public FrameworkTest {
protected:
    void SetUp() override { kvf::setDeviceDatabasePath(sampleDeviceDatabase()); }
    void TearDown() override { kvf::setDeviceDatabasePath(QString()); }

    static kvf::DevicePtr make(kvf::SheetPtr &sheet, const char *tag, const char *part) {
        return sheet->DeviceSet().CreateFromPartNumber(QLatin1String(tag), QLatin1String(part));
    }
    // The first free port of device whose physical protocol is protocol.
    static kvf::PortPtr freePort(const kvf::DevicePtr &device, const char *protocol) {
        for (int i = 0; i < device->GetAllPortCount(); ++i) {
            kvf::PortPtr p = device->AnyPort(i);
            if (!p->IsConnected() && p->PhysicalProtocol() == QLatin1String(protocol))
                return p;
        }
        ADD_FAILURE() << "no free " << protocol << " port";
        return nullptr;
    }
};

} // namespace kvftest
