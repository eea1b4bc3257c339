// FinishBus.cpp - the Finish Import tests run against a session bus of their own.
#include "platform/automation/testbus/PrivateBus.h"

namespace {
const bool finishImportPrivateBus = (automation::test::usePrivateBusForAllTests(), true);
}
