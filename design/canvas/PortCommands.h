// PortCommands.h - the reconciliation of unconfigured ("grey") ports with the media on
// them: for the active device or combined device, or for every device of the sheet.
#pragma once

#include <QObject>

namespace kvf {
class FrameworkDevice;
}

namespace kvdesign {

class cDesignSheet;
class frmChild;

class PortCommands : public QObject {
public:
    explicit PortCommands(frmChild &form);

    static PortCommands *of(const frmChild &form);

    void miDevicePortMgt_Click();
    void miToolsBatchReconcile_Click();

private:
    // Maps one device's grey ports and refreshes the media they carry; true when the
    // mapping asks to stop.
    bool mapDevice(cDesignSheet &design, kvf::FrameworkDevice &device, bool member);
    // Every media segment of the design un-highlighted, its logical media refreshed.
    static void refreshAllMedia(cDesignSheet &design);

    frmChild &m_form;
};

} // namespace kvdesign
