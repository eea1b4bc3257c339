// Faults.h - failures that a test injects at the fault points of the code
// (platform/win/FaultPoints.h). Only test programs that link kv_testfaults have them.
#pragma once

#include "platform/win/FaultPoints.h"

#include <functional>

namespace kvtest {

// Answers the code's question at a fault point: an errno value, a page count, or 0 for
// nothing (FaultPoints.h says which point expects what).
using FaultHandler = std::function<int(win::faults::Point point, const QString &path, qint64 amount)>;

// Sets the handler that answers every fault point; an empty one answers 0.
void setFaultHandler(FaultHandler handler);

// A handler for the lifetime of the scope.
class FaultScope {
public:
    explicit FaultScope(FaultHandler handler) { setFaultHandler(std::move(handler)); }
    ~FaultScope() { setFaultHandler({}); }
    FaultScope(const FaultScope &) = delete;
    FaultScope &operator=(const FaultScope &) = delete;
};

} // namespace kvtest
