// DeviceBox.h - boxes in libwmf's device units: a text's, and the drawing's.
#pragma once

#include <libwmf/types.h>

#include <algorithm>
#include <initializer_list>

// Whether the box holds no area.
inline bool isEmpty(const wmfD_Rect &box) {
    return box.BR.x <= box.TL.x || box.BR.y <= box.TL.y;
}

// The box around the points (one at least).
inline wmfD_Rect boxAround(std::initializer_list<wmfD_Coord> points) {
    wmfD_Rect box{*points.begin(), *points.begin()};
    for (const wmfD_Coord &p : points) {
        box.TL = {std::min(box.TL.x, p.x), std::min(box.TL.y, p.y)};
        box.BR = {std::max(box.BR.x, p.x), std::max(box.BR.y, p.y)};
    }
    return box;
}

inline wmfD_Rect united(const wmfD_Rect &a, const wmfD_Rect &b) {
    return boxAround({a.TL, a.BR, b.TL, b.BR});
}
