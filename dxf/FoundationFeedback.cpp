// FoundationFeedback.cpp - texts by number and log lines of the DXF server.
#include "dxf/FoundationFeedback.h"

#include "foundation/GPFunctions.h"
#include "foundation/modResource.h"

namespace kvdxf {

QString FoundationFeedback::text(int id, const QVariantList &args) {
    return kv::GetResString(id, args);
}

void FoundationFeedback::logMessage(const QString &text) {
    kv::LogMessage(text);
}

void FoundationFeedback::logTrace(const QString &text) {
    kv::LogTrace(text);
}

} // namespace kvdxf
