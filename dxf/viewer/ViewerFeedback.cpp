// ViewerFeedback.cpp - texts, log lines, message boxes and the hourglass of the viewer.
#include "dxf/viewer/ViewerFeedback.h"

#include "foundation/GPFunctions.h"
#include "foundation/MessageBox.h"
#include "foundation/modResource.h"

namespace kvdxf {

QString ViewerFeedback::text(int id, const QVariantList &args) {
    return kv::GetResString(id, args);
}

void ViewerFeedback::logMessage(const QString &text) {
    kv::LogMessage(text);
}

void ViewerFeedback::logTrace(const QString &text) {
    kv::LogTrace(text);
}

void ViewerFeedback::showMessage(const QString &text, int icon) {
    // A box must not open under the hourglass.
    normal();
    kv::MsgBox(text, kv::vbOKOnly | icon);
}

void ViewerFeedback::hourglass() {
    if (!m_wait)
        m_wait.emplace();
}

void ViewerFeedback::normal() {
    m_wait.reset();
    kv::SetDefaultPointer();
}

} // namespace kvdxf
