// PicturesDrawnLater.h - the pictures of a design or palette that its open left for later:
// stand-ins of its picture cache whose pictures are drawn afterwards without holding the
// window (pictures::PictureFill), each shown, as it arrives, in every item that shows it.
// What they keep counts in the account of the window's open. A picture the window no longer
// holds when it arrives is dropped, and so is all it asked for once it shows others.
#pragma once

#include "platform/pictures/Picture.h"
#include "platform/pictures/PictureOpen.h"

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

namespace pictures {
class PictureFill;
}

namespace kvdesign {

class cItemPicture;

class PicturesDrawnLater {
public:
    struct Window {
        // The pixels to keep of a picture, asked as it is drawn, and how it is sized to them.
        std::function<QSize(const cItemPicture &)> box;
        pictures::PictureFit fit;
        // Shows a picture just drawn in the items that show it.
        std::function<void(const std::shared_ptr<cItemPicture> &)> arrived;
    };
    explicit PicturesDrawnLater(Window window);
    ~PicturesDrawnLater();
    PicturesDrawnLater(const PicturesDrawnLater &) = delete;
    PicturesDrawnLater &operator=(const PicturesDrawnLater &) = delete;

    // The account of the window's pictures, for its open (kv::LoggedPictureOpen).
    std::shared_ptr<pictures::PictureAccount> account() const;
    // Draws a cached stand-in's picture later.
    void add(const std::shared_ptr<cItemPicture> &picture);
    // Forgets what was asked for and starts a new account: the window shows other
    // pictures now, which name names in the log ("Palette /home/ann/hubs.kdp").
    void restart(const QString &name);
    int pending() const;
    void setName(const QString &name) { m_name = name; }

private:
    Window m_window;
    QString m_name;
    std::unique_ptr<pictures::PictureFill> m_fill;
    int m_refusedForMemoryTold = 0;
};

} // namespace kvdesign
