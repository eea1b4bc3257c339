// PicturesOpening.h - one open of many pictures (a palette, a design, a page of the picture
// browser, the merge window): while it lives, the drawings its thread asks for wait at most
// one picture's time together and the pixels its pictures keep are bounded together; the
// rest are refused (platform/controls/PictureOpen.h). As it ends, the log says once how
// many it refused so.
#pragma once

#include "platform/controls/PictureOpen.h"

#include <QString>

namespace kv {

class PicturesOpening {
public:
    // what names the open in the log line: "Palette /home/ann/palettes/hubs.kdp".
    explicit PicturesOpening(QString what) : m_what(std::move(what)) {}
    ~PicturesOpening();
    PicturesOpening(const PicturesOpening &) = delete;
    PicturesOpening &operator=(const PicturesOpening &) = delete;

private:
    QString m_what;
    controls::PictureOpen m_open;
};

} // namespace kv
