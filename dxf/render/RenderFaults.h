// RenderFaults.h - how one render reports the items it fails to draw: the first
// failure is shown to the user, the later ones of the same render only go to the log,
// so that a drawing with thousands of failing items does not bury the user in boxes.
#pragma once

#include <QString>

namespace vb {
class VbError;
}

namespace kvdxf {

class ErrorReporter;

class RenderFaults {
public:
    explicit RenderFaults(ErrorReporter &reporter) : m_reporter(reporter) {}

    // A new render: its first failure is shown again.
    void startRender() { m_count = 0; }
    void report(const QString &procedure, const QString &module, const vb::VbError &error);
    // Failures of the current (or last) render.
    int count() const { return m_count; }

    // Log lines written for one render; beyond it one closing line says so.
    static constexpr int MaxLoggedPerRender = 100;

private:
    ErrorReporter &m_reporter;
    int m_count = 0;
};

} // namespace kvdxf
