// cLocation.h - a location of a mapped floor plan: a named region of the floor, in
// pixels of the background bitmap at its own size. The drawing form keeps its locations
// in LocationCollection and asks them which one holds a point.
#pragma once

#include "platform/vb/Conversions.h"

#include <QString>

namespace kvdesign {

class cLocation {
public:
    QString DomainName() const { return m_name; }
    void setDomainName(const QString &name) { m_name = name; }
    // Left and top come first: the width and height lets work out the right and bottom
    // edges from them.
    void setRegionLeft(vb::Single left) { m_left = left; }
    void setRegionTop(vb::Single top) { m_top = top; }
    void setRegionWidth(vb::Single width);
    void setRegionHeight(vb::Single height);
    // The edges count as inside.
    bool IsInside(vb::Single X, vb::Single Y) const;

    // The number under which the form added it to LocationCollection, as text.
    QString LocationIndex;

private:
    QString m_name;
    vb::Single m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    vb::Single m_right = 0, m_bottom = 0;
};

} // namespace kvdesign
