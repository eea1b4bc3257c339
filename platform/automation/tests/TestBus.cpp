// Every automation test runs against a session bus of its own process.
#include "platform/automation/testbus/PrivateBus.h"

namespace {
const bool privateBus = (automation::test::usePrivateBusForAllTests(), true);
}
