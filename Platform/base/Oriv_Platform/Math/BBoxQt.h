#pragma once

// QRect <-> BBox<2, int>. Kept apart from BBox.h so that the math headers
// stay free of Qt.
//
// A box made from a QRect has an exclusive maximum: (left + width,
// top + height), which is not QRect's inclusive right()/bottom().

#include <Oriv_Platform/Math/BBox.h>

#include <QRect>

#include <algorithm>
#include <climits>

namespace kvon {

inline BBox<2, int> toBBox2i(const QRect& rect)
{
    return BBox<2, int>(Vec2i(rect.left(), rect.top()),
                        Vec2i(rect.left() + rect.width(), rect.top() + rect.height()));
}

// The inverse of toBBox2i; the empty box gives a null QRect. Extents beyond
// what a QRect holds are clamped.
inline QRect toQRect(const BBox<2, int>& box)
{
    if (box.isEmpty())
        return QRect();
    const auto extent = [](int lo, int hi) {
        return static_cast<int>(std::min<long long>(static_cast<long long>(hi) - lo, INT_MAX));
    };
    return QRect(box.min.x, box.min.y, extent(box.min.x, box.max.x), extent(box.min.y, box.max.y));
}

} // namespace kvon
