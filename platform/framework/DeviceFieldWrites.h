// DeviceFieldWrites.h - a run of a device's field writes gathered into one UPDATE: a
// device row is wide, and each UPDATE of it writes the whole row again.
#pragma once

#include <QtGlobal>
#include <memory>

namespace kvf {

class FrameworkDevice;

namespace detail {
class DeviceStore;
}

// While one is open on a device, SetField on that device holds its value, and what is
// held goes to the device table in one UPDATE at write() and when the last one on the
// device closes. A read of the device's fields (Field, members and groups) writes what
// is held first, and so does a black box flag that is set (its spare port reads the row).
// Errors of a field's name come from SetField as always; a failed write from write().
// Whoever opens one writes before anything reads or changes the device's row by other
// means (an upgrade, the ports' own members).
class DeviceFieldWrites {
public:
    explicit DeviceFieldWrites(FrameworkDevice &device);
    ~DeviceFieldWrites(); // writes what is held; a failure is logged
    DeviceFieldWrites(const DeviceFieldWrites &) = delete;
    DeviceFieldWrites &operator=(const DeviceFieldWrites &) = delete;
    void write();

private:
    std::shared_ptr<detail::DeviceStore> m_store;
    qint64 m_device;
};

} // namespace kvf
