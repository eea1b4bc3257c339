// PictureFill.h - the pictures a window's open left for later (PictureOpen.h), drawn
// afterwards without holding the window. Each picture's bytes are read on the window
// thread just before it is drawn (a sheet's rows belong to that thread), a few pictures at
// a time; they are decoded or drawn on threads of their own, drawings by a reader process
// of their own (PictureReader.h) within one picture's time, so that the window's own
// requests never wait behind them; and each picture is handed back to the window thread
// as it arrives, its pixels counted in its open's account. A fill deleted meanwhile (its
// window closed), also from inside a picture's hand-back, drops what it had asked for,
// whatever is still being drawn.
#pragma once

#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureOpen.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace vb {
class VbError;
}

namespace pictures {

class PictureFill : public QObject {
public:
    struct Picture {
        // The bytes (outside input), read just before the picture is drawn; an error
        // refuses the picture.
        std::function<QByteArray()> bytes;
        // The pixels to keep of it for where it is shown, asked then too, and how the
        // picture is sized to them: what is handed back is what the window keeps.
        std::function<QSize()> box;
        PictureFit fit = PictureFit::NoLargerThan;
        QString what; // how errors name it
        std::function<void(const QImage &pixels, const QSize &natural)> drawn;
        std::function<void(const vb::VbError &refusal)> refused;
    };
    // Pictures drawn later decode and draw so: the decoder's own (PictureFittedFor) or a
    // test's, which runs on the drawing threads.
    using Decoder = std::function<QImage(const QByteArray &bytes, const QSize &box, PictureFit fit,
                                         QSize &natural, const QString &what)>;

    // A fill for the window of an open of that account. Lives on the window thread.
    explicit PictureFill(std::shared_ptr<PictureAccount> account, QObject *parent = nullptr);
    ~PictureFill() override;

    const std::shared_ptr<PictureAccount> &account() const { return m_account; }
    void add(Picture picture);
    // Pictures given and not yet handed back.
    int pending() const { return int(m_waiting.size() + m_drawing.size()); }
    // Called on the window thread each time the fill has handed back every picture given.
    void setOnDone(std::function<void()> done) { m_done = std::move(done); }

    // Pictures of all fills not yet handed back; runs the window thread's events until there
    // are none (tests, benchmarks).
    static int pendingInAll();
    static void waitForAll();
    static void setDecoder(Decoder decoder); // tests; empty: the decoder's own

private:
    struct Arrival;
    void pump();
    void arrived(const Arrival &arrival);

    const std::shared_ptr<PictureAccount> m_account;
    std::deque<Picture> m_waiting;
    std::map<quint64, Picture> m_drawing; // handed to the drawing threads, not yet back, by number
    std::function<void()> m_done;
    bool m_handedBack = false;             // a picture was handed back since m_done was last called
    std::shared_ptr<PictureFill *> m_self; // what the drawing threads' arrivals find; gone with the fill
};

} // namespace pictures
