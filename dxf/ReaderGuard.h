// ReaderGuard.h - the error handling that every reader of the DXF reader shares:
// a run-time error is reported (the first of a load shown, later ones logged) and
// the reader returns False, which ends the load with what was stored so far.
#pragma once

#include "dxf/DxfReader.h"
#include "platform/vb/VbError.h"

#include <new>

namespace kvdxf {

// Thrown when a table cannot grow after its own report: the reader just stops.
struct StopLoad {};

template <typename Body> bool DxfReader::guarded(const char *procedure, Body &&body) {
    try {
        return body();
    } catch (const StopLoad &) {
        return false;
    } catch (const vb::VbError &e) {
        reportReader(QString::fromLatin1(procedure), QStringLiteral("DXFIN"), e);
    } catch (const std::exception &e) {
        reportUnexpected(QString::fromLatin1(procedure), QStringLiteral("DXFIN"), e);
    }
    return false;
}

} // namespace kvdxf
