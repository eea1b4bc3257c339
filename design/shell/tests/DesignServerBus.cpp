// DesignServerBus.cpp - the kvdesign server tests run against a session bus of their own.
#include "platform/automation/testbus/PrivateBus.h"

namespace {
const bool designServerPrivateBus = (automation::test::usePrivateBusForAllTests(), true);
}
