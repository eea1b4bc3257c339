// ViewerFeedback.h - what the DXF reader and viewer need from the program, for the
// program with a screen: texts by number and log lines through the foundation (the
// DXF server's string table and its log form), message boxes through the foundation's
// MsgBox (which an installed answer provider answers), and the hourglass as the
// foundation's wait pointer.
#pragma once

#include "dxf/Feedback.h"
#include "dxf/render/RenderTarget.h"
#include "foundation/ScreenPointer.h"

#include <optional>

namespace kvdxf {

class ViewerFeedback : public Feedback, public ScreenPointer {
public:
    QString text(int id, const QVariantList &args = {}) override;
    void logMessage(const QString &text) override;
    void logTrace(const QString &text) override;
    void showMessage(const QString &text, int icon) override;
    void restorePointer() override { normal(); }

    void hourglass() override;
    void normal() override;

private:
    std::optional<kv::WaitPointer> m_wait;
};

} // namespace kvdxf
