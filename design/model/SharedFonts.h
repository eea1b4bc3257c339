// SharedFonts.h - the fonts given to labels, shared between equal ones: every label of a
// large design would otherwise hold a copy of its own of the one or two fonts they show in.
#pragma once

#include <QFont>
#include <array>

namespace kvdesign {

class SharedFonts {
public:
    // font, as the equal one given out lately when there is one (the same family, size,
    // style and the same attributes set), so that the two share their data.
    QFont shared(const QFont &font);

private:
    // The last few fonts given out: a sheet's labels show in few at a time, and a zoom
    // step gives all of them the next size together.
    std::array<QFont, 8> m_recent;
    size_t m_next = 0;
};

} // namespace kvdesign
