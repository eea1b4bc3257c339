// The splash server tests run against a session bus of their own process.
#include "platform/automation/testbus/PrivateBus.h"

namespace {
const bool privateBus = (automation::test::usePrivateBusForAllTests(), true);
}
