// The DXF server tests that cross processes run against a session bus of their own.
#include "platform/automation/testbus/PrivateBus.h"

namespace {
const bool privateBus = (automation::test::usePrivateBusForAllTests(), true);
}
