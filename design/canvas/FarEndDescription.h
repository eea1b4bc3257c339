// FarEndDescription.h - one line that says what a device port is connected to, for the
// quick-look window and the port rows of the spreadsheet view.
#pragma once

#include "platform/framework/DeviceParts.h"

#include <QString>

namespace kvdesign {

// "<media type> -> <identifier> <manufacturer tag> <device name>" of the device at the
// far end of the port's first connection (which 1) or, on a port with a T-connector, its
// second (which 2); text 3193 "Unused" when there is none. The port itself is left as
// given.
QString FarEndDescription(const kvf::PortPtr &port, int which);

} // namespace kvdesign
