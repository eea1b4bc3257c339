// StatusLog.h - the running status log: one line per step, each ended by CR LF. In the
// window the log is the text box, which the user may also type into; without a window it
// is held as text. A line costs the same whatever the log's length.
#pragma once

#include <QString>
#include <functional>

class QPlainTextEdit;

namespace kvmerge {

class StatusLog {
public:
    // The box whose text is the log from now on (its document must outlive this).
    void attach(QPlainTextEdit *box);
    // Called around each line so that the window repaints during long work.
    void setEventPump(std::function<void()> pump) { m_pump = std::move(pump); }

    // AddStatusMessage: appends the text and CR LF; the view is not scrolled.
    void add(const QString &text);
    // The whole log as the box holds it, lines ended by CR LF.
    QString text() const;

private:
    void pump() const {
        if (m_pump)
            m_pump();
    }
    QPlainTextEdit *m_box = nullptr;
    QString m_text;
    std::function<void()> m_pump;
};

} // namespace kvmerge
