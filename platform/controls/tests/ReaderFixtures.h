// ReaderFixtures.h - what the tests of pictures hold the reader process to: the time it
// may take on a picture, and which reader process takes each picture.
#pragma once

#include "platform/controls/PictureReader.h"
#include "testing/Faults.h"

#include <QList>
#include <mutex>

namespace kvtest {

// The time the reader may take on each picture, for the scope.
class DrawingTime {
public:
    explicit DrawingTime(qint64 milliseconds) : m_before(controls::PictureReader::instance().milliseconds()) {
        controls::PictureReader::instance().setMilliseconds(milliseconds);
    }
    ~DrawingTime() { controls::PictureReader::instance().setMilliseconds(m_before); }
    DrawingTime(const DrawingTime &) = delete;
    DrawingTime &operator=(const DrawingTime &) = delete;

private:
    qint64 m_before;
};

// The reader process that takes each picture in the scope (its process id, as the fault
// point is told it, on whichever thread), and a signal it is sent there: 0 for none.
class ReaderWatch {
public:
    explicit ReaderWatch(int signal = 0)
        : m_faults([this, signal](win::faults::Point point, const QString &program, qint64 processId) {
              if (point != win::faults::Point::HelperStarted || !program.endsWith("kv_metafile_reader"))
                  return 0;
              std::lock_guard lock(m_mutex);
              processIds.append(processId);
              return signal;
          }) {}
    QList<qint64> processIds; // read once the pictures are drawn

private:
    std::mutex m_mutex;
    FaultScope m_faults;
};

} // namespace kvtest
