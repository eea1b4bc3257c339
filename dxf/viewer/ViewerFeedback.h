// ViewerFeedback.h - the DXF server's message boxes and mouse pointer for a program
// with a screen (texts and log lines as the reader has them): boxes titled with the
// application title, the hourglass as Qt's override cursor.
#pragma once

#include "dxf/FoundationFeedback.h"
#include "dxf/render/RenderTarget.h"

#include <QPointer>
#include <functional>

class QWidget;

namespace kvdxf {

class ViewerFeedback : public FoundationFeedback, public ScreenPointer {
public:
    void showMessage(const QString &text, MessageIcon icon) override;
    void restorePointer() override { normal(); }

    void hourglass() override;
    void normal() override;

    // The window that owns the message boxes.
    void setOwner(QWidget *owner) { m_owner = owner; }
    // Where messages go instead of a box (tests record them); empty: a box.
    using MessageSink = std::function<void(const QString &text, MessageIcon icon)>;
    void setMessageSink(MessageSink sink) { m_sink = std::move(sink); }

private:
    QPointer<QWidget> m_owner;
    MessageSink m_sink;
};

} // namespace kvdxf
