// FarEndDescription.cpp - the far end of a port's connection as text.
#include "design/canvas/FarEndDescription.h"

#include "foundation/modResource.h"
#include "platform/framework/SheetRecords.h"

namespace kvdesign {

namespace {
constexpr int kUnusedText = 3193;
}

QString FarEndDescription(const kvf::PortPtr &port, int which) {
    if (!port)
        return kv::GetResString(kUnusedText);
    // A grey port holds its one media apart from an ordinary port's two ends.
    const kvf::MediaPtr media = port->isGrey() ? port->GreyMedia()
                                : which == 1   ? port->Media()
                                               : port->MediaObject2();
    const kvf::PortPtr farPort = media ? media->GetOtherPort(port) : nullptr;
    const kvf::DevicePtr farDevice = farPort ? farPort->Device() : nullptr;
    if (!farDevice)
        return kv::GetResString(kUnusedText);
    return QStringLiteral("%1 -> %2 %3 %4")
        .arg(media->MediaTypeString(), farDevice->deviceIdentifier(),
             farDevice->Member(QStringLiteral("ManufacturerTag")).toString(), farDevice->DeviceName());
}

} // namespace kvdesign
