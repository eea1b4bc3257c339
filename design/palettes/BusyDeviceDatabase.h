// BusyDeviceDatabase.h - a read of the device database while another program holds it
// locked to write it (a merge): the user is told so and may try again, where the window
// would otherwise show the database as empty.
#pragma once

#include <functional>

namespace kvdesign {

// Runs read. While it fails because another program holds the device database locked
// (told apart from a damaged, missing or empty database by the error's number), asks
// whether to try again (Retry, Cancel) and runs it again on Retry. False when the user
// cancelled; any other error comes out of read as it was raised.
bool readAskingWhileBusy(const std::function<void()> &read);

} // namespace kvdesign
