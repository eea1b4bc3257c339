// cLocation.cpp - a named region of a floor plan.
#include "design/model/cLocation.h"

namespace kvdesign {

void cLocation::setRegionWidth(vb::Single width) {
    m_width = width;
    m_right = m_left + m_width;
}

void cLocation::setRegionHeight(vb::Single height) {
    m_height = height;
    m_bottom = m_top + m_height;
}

bool cLocation::IsInside(vb::Single X, vb::Single Y) const {
    return m_left <= X && X <= m_right && m_top <= Y && Y <= m_bottom;
}

} // namespace kvdesign
