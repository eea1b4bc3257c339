// PictureFill.cpp - pictures drawn on the drawing threads and handed back one by one.
#include "platform/pictures/PictureFill.h"

#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureReader.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <utility>

namespace pictures {

namespace {

int g_pendingInAll = 0; // window thread only
quint64 g_lastId = 0;   // the number of the picture last handed to the drawing threads
PictureFill::Decoder g_decoder;
std::atomic<bool> g_closing{false};

// The threads that draw later: one fewer than the machine's cores, so that the window
// thread keeps one, and two at most, so that what the pictures in flight hold stays small.
class DrawingThreads {
public:
    static DrawingThreads &instance() {
        static DrawingThreads threads;
        return threads;
    }
    int count() const { return m_pool.maxThreadCount(); }
    void run(std::function<void()> task) { m_pool.start(std::move(task)); }

private:
    DrawingThreads() {
        PictureReader::instance(); // made first, so that it outlives the threads
        m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 2));
        // As the program closes, what is still being drawn is cut short and nothing more
        // is handed back.
        qAddPostRoutine([] {
            g_closing = true;
            DrawingThreads &threads = instance();
            threads.m_pool.clear();
            PictureReader::instance().interruptLater();
            threads.m_pool.waitForDone();
        });
    }
    QThreadPool m_pool;
};

} // namespace

struct PictureFill::Arrival {
    quint64 id = 0;
    QImage pixels;
    QSize natural;
    std::exception_ptr refusal;
};

PictureFill::PictureFill(std::shared_ptr<PictureAccount> account, QObject *parent)
    : QObject(parent), m_account(account ? std::move(account) : std::make_shared<PictureAccount>()),
      m_self(std::make_shared<PictureFill *>(this)) {}

PictureFill::~PictureFill() {
    g_pendingInAll -= pending();
}

int PictureFill::pendingInAll() {
    return g_pendingInAll;
}

void PictureFill::waitForAll() {
    while (g_pendingInAll > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void PictureFill::setDecoder(Decoder decoder) {
    g_decoder = std::move(decoder);
}

void PictureFill::add(Picture picture) {
    m_waiting.push_back(std::move(picture));
    ++g_pendingInAll;
    // Drawn once the window has had its turn: the open that leaves it goes on first.
    if (m_waiting.size() == 1)
        QTimer::singleShot(0, this, [this] { pump(); });
}

void PictureFill::pump() {
    DrawingThreads &threads = DrawingThreads::instance();
    while (int(m_drawing.size()) < threads.count() && !m_waiting.empty()) {
        Picture picture = std::move(m_waiting.front());
        m_waiting.pop_front();
        QByteArray bytes;
        QSize box;
        try {
            bytes = picture.bytes();
            box = picture.box ? picture.box() : QSize();
        } catch (const vb::VbError &e) {
            --g_pendingInAll;
            m_handedBack = true;
            const QPointer<PictureFill> self(this); // the refusal may close its window
            picture.refused(e);
            if (!self)
                return;
            continue;
        }
        const quint64 id = ++g_lastId;
        const QString what = picture.what;
        const PictureFit fit = picture.fit;
        m_drawing.emplace(id, std::move(picture));
        const std::weak_ptr<PictureFill *> fill = m_self;
        Decoder decode = g_decoder ? g_decoder : Decoder(PictureFittedFor);
        threads.run([fill, id, bytes, box, fit, what, decode] {
            if (fill.expired() || g_closing)
                return;
            Arrival arrival{id, {}, {}, {}};
            PictureReader::setDrawsLater(true);
            try {
                arrival.pixels = decode(bytes, box, fit, arrival.natural, what);
            } catch (...) {
                arrival.refusal = std::current_exception();
            }
            QCoreApplication *app = QCoreApplication::instance();
            if (g_closing || !app)
                return;
            QMetaObject::invokeMethod(
                app,
                [fill, arrival] {
                    if (const std::shared_ptr<PictureFill *> alive = fill.lock())
                        (*alive)->arrived(arrival);
                },
                Qt::QueuedConnection);
        });
    }
    if (pending() == 0 && std::exchange(m_handedBack, false) && m_done)
        m_done();
}

void PictureFill::arrived(const Arrival &arrival) {
    const auto found = m_drawing.find(arrival.id);
    if (found == m_drawing.end())
        return;
    const Picture picture = std::move(found->second);
    m_drawing.erase(found);
    --g_pendingInAll;
    m_handedBack = true;
    // What it is handed may close its window, and delete it with it.
    const QPointer<PictureFill> self(this);
    try {
        if (arrival.refusal)
            std::rethrow_exception(arrival.refusal);
        m_account->keep(arrival.pixels.sizeInBytes(), picture.what);
        picture.drawn(arrival.pixels, arrival.natural);
    } catch (const vb::VbError &refusal) {
        picture.refused(refusal);
    } catch (const std::exception &failed) { // the machine short of memory
        picture.refused(
            vb::VbError(vb::Err::InvalidPicture,
                        QStringLiteral("%1 cannot be drawn: %2").arg(picture.what, failed.what())));
    }
    if (!self)
        return;
    pump();
}

} // namespace pictures
