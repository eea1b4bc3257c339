// FoundationFeedback.h - the reader's texts and log lines through the suite's
// foundation: the DXF server's string table and its log form (the title and a
// level word on every line). Message boxes and the mouse pointer stay with the
// window that uses it.
#pragma once

#include "dxf/Feedback.h"

namespace kvdxf {

class FoundationFeedback : public Feedback {
public:
    QString text(int id, const QVariantList &args = {}) override;
    void logMessage(const QString &text) override;
    void logTrace(const QString &text) override;
};

} // namespace kvdxf
