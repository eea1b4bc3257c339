// Faults.cpp - the test programs' answer at the fault points: the one definition of
// win::faults::injected, which the shipped programs never link.
#include "testing/Faults.h"

namespace kvtest {

namespace {
FaultHandler &handler() {
    static FaultHandler h;
    return h;
}
} // namespace

void setFaultHandler(FaultHandler h) {
    handler() = std::move(h);
}

} // namespace kvtest

namespace win::faults {

int injected(Point point, const QString &path, qint64 amount) {
    const kvtest::FaultHandler &h = kvtest::handler();
    return h ? h(point, path, amount) : 0;
}

} // namespace win::faults
