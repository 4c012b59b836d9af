#pragma once

// Axis-aligned box given by its minimum and maximum corners. A default box is
// empty: its minimum is the largest value of T (+infinity for floating types)
// and its maximum the lowest (-infinity), so extending it by any point or box
// gives exactly that point or box. A box is empty when its minimum exceeds
// its maximum on any axis (or either is NaN); a box of one point is not empty.
// Both corners belong to the box: contains() and intersects() are inclusive.

#include <Oriv_Platform/Math/Vec.h>

#include <algorithm>
#include <limits>

namespace kvon {

template <int N, typename T>
struct BBox {
    Vec<N, T> min;
    Vec<N, T> max;

    static constexpr T emptyMin()
    {
        return std::numeric_limits<T>::has_infinity ? std::numeric_limits<T>::infinity()
                                                    : std::numeric_limits<T>::max();
    }
    static constexpr T emptyMax()
    {
        return std::numeric_limits<T>::has_infinity ? -std::numeric_limits<T>::infinity()
                                                    : std::numeric_limits<T>::lowest();
    }

    constexpr BBox()
    {
        for (int i = 0; i < N; ++i) {
            min[i] = emptyMin();
            max[i] = emptyMax();
        }
    }
    constexpr BBox(const Vec<N, T>& minimum, const Vec<N, T>& maximum)
        : min(minimum), max(maximum)
    {
    }

    constexpr bool isEmpty() const
    {
        for (int i = 0; i < N; ++i)
            if (!(min[i] <= max[i]))
                return true;
        return false;
    }
    constexpr bool isValid() const { return !isEmpty(); }

    constexpr void extend(const Vec<N, T>& p)
    {
        for (int i = 0; i < N; ++i) {
            min[i] = std::min(min[i], p[i]);
            max[i] = std::max(max[i], p[i]);
        }
    }
    constexpr void extend(const BBox& b)
    {
        if (b.isEmpty())
            return;
        extend(b.min);
        extend(b.max);
    }

    constexpr bool contains(const Vec<N, T>& p) const
    {
        for (int i = 0; i < N; ++i)
            if (!(min[i] <= p[i] && p[i] <= max[i]))
                return false;
        return true;
    }
    constexpr bool contains(const BBox& b) const
    {
        return !isEmpty() && !b.isEmpty() && contains(b.min) && contains(b.max);
    }
    constexpr bool intersects(const BBox& b) const
    {
        if (isEmpty() || b.isEmpty())
            return false;
        for (int i = 0; i < N; ++i)
            if (b.max[i] < min[i] || max[i] < b.min[i])
                return false;
        return true;
    }

    // Midpoint; for integer boxes truncated toward zero. Meaningless for an
    // empty box.
    constexpr Vec<N, T> center() const
    {
        Vec<N, T> c;
        for (int i = 0; i < N; ++i) {
            if constexpr (std::is_floating_point<T>::value)
                c[i] = (min[i] + max[i]) / T(2);
            else // the sum of two ints overflows int, not long long
                c[i] = static_cast<T>((static_cast<long long>(min[i]) + max[i]) / 2);
        }
        return c;
    }
    // Extent per axis (max - min); zero for an empty box.
    constexpr Vec<N, T> size() const
    {
        if (isEmpty())
            return Vec<N, T>();
        return max - min;
    }

    friend constexpr bool operator==(const BBox& a, const BBox& b)
    {
        return a.min == b.min && a.max == b.max;
    }
    friend constexpr bool operator!=(const BBox& a, const BBox& b) { return !(a == b); }
};

using BBox2i = BBox<2, int>;
using BBox2d = BBox<2, double>;
using BBox3d = BBox<3, double>;

} // namespace kvon
