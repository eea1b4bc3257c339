// ProgressPump.h - a long step of the wizard (reading thousands of records into the grid,
// a device type dropped on thousands of rows, Finish Import making the devices): it lets
// window events run and shows how far the step has come, at most every few hundredths of
// a second, so that the window stays painted without repainting for every row.
#pragma once

#include "import/ImportUi.h"

#include <QElapsedTimer>

namespace kvimport {

class ProgressPump {
public:
    // Events run at the first step; the progress shows from there and is taken away at the end.
    ProgressPump(ImportUi &ui, qsizetype total) : m_ui(ui), m_total(total) {}
    ~ProgressPump() { m_ui.showProgress(0, 0); }
    ProgressPump(const ProgressPump &) = delete;
    ProgressPump &operator=(const ProgressPump &) = delete;

    // `done` of the total are done; true when window events ran.
    bool step(qsizetype done) {
        if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < kIntervalMs)
            return false;
        m_ui.showProgress(done, m_total);
        m_ui.processEvents();
        m_sinceEvents.start();
        return true;
    }

private:
    static constexpr qint64 kIntervalMs = 40;
    ImportUi &m_ui;
    qsizetype m_total;
    QElapsedTimer m_sinceEvents;
};

} // namespace kvimport
