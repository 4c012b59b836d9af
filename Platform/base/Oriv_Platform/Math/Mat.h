#pragma once

// Square N x N matrices stored column by column: element (row, col) is at
// [col * N + row], so a 4 x 4 matrix is four groups of four values with the
// translation in the fourth group. Matrices act on column vectors and a
// product applies its right operand first: (A * B) * v == A * (B * v).
// A 3 x 3 matrix is used as a 2-D affine map on (x, y, 1).

#include <Oriv_Platform/Math/Vec.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace kvon {

template <int N, typename T>
class Mat {
    static_assert(N >= 2 && N <= 4, "Mat is 2 x 2 to 4 x 4");
    static_assert(std::is_floating_point<T>::value, "Mat holds floating-point values");

public:
    using value_type = T;
    static constexpr int size = N;

    // The identity.
    constexpr Mat()
    {
        for (int c = 0; c < N; ++c)
            for (int r = 0; r < N; ++r)
                m_[c * N + r] = r == c ? T(1) : T(0);
    }

    template <typename U, typename = std::enable_if_t<!std::is_same<U, T>::value>>
    constexpr explicit Mat(const Mat<N, U>& other)
    {
        for (int i = 0; i < N * N; ++i)
            m_[i] = static_cast<T>(other[i]);
    }

    static constexpr Mat identity() { return Mat(); }
    static constexpr Mat zero()
    {
        Mat z;
        for (T& v : z.m_)
            v = T(0);
        return z;
    }
    // From N * N values in storage order (column by column).
    static constexpr Mat fromColumnMajor(const T* values)
    {
        Mat a;
        for (int i = 0; i < N * N; ++i)
            a.m_[i] = values[i];
        return a;
    }

    constexpr T& operator()(int row, int col) { return m_[col * N + row]; }
    constexpr const T& operator()(int row, int col) const { return m_[col * N + row]; }
    // Storage order.
    constexpr T& operator[](int i) { return m_[i]; }
    constexpr const T& operator[](int i) const { return m_[i]; }
    constexpr T* data() { return m_; }
    constexpr const T* data() const { return m_; }

    constexpr Vec<N, T> column(int col) const
    {
        Vec<N, T> v;
        for (int r = 0; r < N; ++r)
            v[r] = (*this)(r, col);
        return v;
    }
    constexpr void setColumn(int col, const Vec<N, T>& v)
    {
        for (int r = 0; r < N; ++r)
            (*this)(r, col) = v[r];
    }

    constexpr Mat transposed() const
    {
        Mat t;
        for (int c = 0; c < N; ++c)
            for (int r = 0; r < N; ++r)
                t(r, c) = (*this)(c, r);
        return t;
    }

    friend constexpr Mat operator*(const Mat& a, const Mat& b)
    {
        Mat p = zero();
        for (int c = 0; c < N; ++c)
            for (int k = 0; k < N; ++k)
                for (int r = 0; r < N; ++r)
                    p(r, c) += a(r, k) * b(k, c);
        return p;
    }
    Mat& operator*=(const Mat& b) { return *this = *this * b; }

    friend constexpr Vec<N, T> operator*(const Mat& a, const Vec<N, T>& v)
    {
        Vec<N, T> out;
        for (int k = 0; k < N; ++k)
            for (int r = 0; r < N; ++r)
                out[r] += a(r, k) * v[k];
        return out;
    }

    // A point (p, 1) through the matrix, divided by the resulting last
    // component unless that is 0 (a point at infinity keeps its raw value).
    constexpr Vec<N - 1, T> transformPoint(const Vec<N - 1, T>& p) const
    {
        Vec<N - 1, T> out;
        T w = (*this)(N - 1, N - 1);
        for (int k = 0; k < N - 1; ++k)
            w += (*this)(N - 1, k) * p[k];
        for (int r = 0; r < N - 1; ++r) {
            T v = (*this)(r, N - 1);
            for (int k = 0; k < N - 1; ++k)
                v += (*this)(r, k) * p[k];
            out[r] = w != T(0) ? v / w : v;
        }
        return out;
    }
    // A direction (v, 0): the translation does not apply.
    constexpr Vec<N - 1, T> transformVector(const Vec<N - 1, T>& v) const
    {
        Vec<N - 1, T> out;
        for (int k = 0; k < N - 1; ++k)
            for (int r = 0; r < N - 1; ++r)
                out[r] += (*this)(r, k) * v[k];
        return out;
    }

    // The inverse, by Gauss-Jordan elimination with partial pivoting. A
    // singular matrix gives the identity and *invertible false.
    Mat inverted(bool* invertible = nullptr) const
    {
        using W = std::common_type_t<T, double>;
        W a[N][2 * N];
        W largest = 0;
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c) {
                a[r][c] = (*this)(r, c);
                a[r][N + c] = r == c ? 1 : 0;
                largest = std::max(largest, std::abs(a[r][c]));
            }
        // Pivots below this are rounding noise of a singular matrix.
        const W tiny = largest * N * std::numeric_limits<W>::epsilon();
        bool ok = std::isfinite(largest) && largest > 0;
        for (int col = 0; ok && col < N; ++col) {
            int pivot = col;
            for (int r = col + 1; r < N; ++r)
                if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                    pivot = r;
            if (!(std::abs(a[pivot][col]) > tiny)) {
                ok = false;
                break;
            }
            if (pivot != col)
                for (int c = 0; c < 2 * N; ++c)
                    std::swap(a[pivot][c], a[col][c]);
            const W d = a[col][col];
            for (int c = 0; c < 2 * N; ++c)
                a[col][c] /= d;
            for (int r = 0; r < N; ++r) {
                if (r == col || a[r][col] == 0)
                    continue;
                const W f = a[r][col];
                for (int c = 0; c < 2 * N; ++c)
                    a[r][c] -= f * a[col][c];
            }
        }
        if (invertible)
            *invertible = ok;
        Mat inv;
        if (ok)
            for (int r = 0; r < N; ++r)
                for (int c = 0; c < N; ++c)
                    inv(r, c) = static_cast<T>(a[r][N + c]);
        return inv;
    }

    // --- 3-D builders (4 x 4) ---

    template <int M = N, typename = std::enable_if_t<M == 4>>
    static Mat translation(const Vec<3, T>& t)
    {
        Mat a;
        a(0, 3) = t.x;
        a(1, 3) = t.y;
        a(2, 3) = t.z;
        return a;
    }
    template <int M = N, typename = std::enable_if_t<M == 4>>
    static Mat scaling(const Vec<3, T>& s)
    {
        Mat a;
        a(0, 0) = s.x;
        a(1, 1) = s.y;
        a(2, 2) = s.z;
        return a;
    }
    // Right-handed rotation by `radians` about `axis` through the origin; the
    // axis need not be unit length. A zero axis gives the identity.
    template <int M = N, typename = std::enable_if_t<M == 4>>
    static Mat rotation(const Vec<3, T>& axis, T radians)
    {
        Mat a;
        const T len = axis.length();
        if (!(len > T(0)) || radians == T(0))
            return a;
        const Vec<3, T> u = axis / len;
        const T c = std::cos(radians), s = std::sin(radians), t = T(1) - c;
        a(0, 0) = t * u.x * u.x + c;
        a(0, 1) = t * u.x * u.y - s * u.z;
        a(0, 2) = t * u.x * u.z + s * u.y;
        a(1, 0) = t * u.x * u.y + s * u.z;
        a(1, 1) = t * u.y * u.y + c;
        a(1, 2) = t * u.y * u.z - s * u.x;
        a(2, 0) = t * u.x * u.z - s * u.y;
        a(2, 1) = t * u.y * u.z + s * u.x;
        a(2, 2) = t * u.z * u.z + c;
        return a;
    }

    // --- 2-D affine builders (3 x 3 on (x, y, 1)) ---

    template <int M = N, typename = std::enable_if_t<M == 3>>
    static Mat translation(const Vec<2, T>& t)
    {
        Mat a;
        a(0, 2) = t.x;
        a(1, 2) = t.y;
        return a;
    }
    template <int M = N, typename = std::enable_if_t<M == 3>>
    static Mat scaling(const Vec<2, T>& s)
    {
        Mat a;
        a(0, 0) = s.x;
        a(1, 1) = s.y;
        return a;
    }
    // Counter-clockwise rotation about the origin.
    template <int M = N, typename = std::enable_if_t<M == 3>>
    static Mat rotation(T radians)
    {
        Mat a;
        if (radians == T(0))
            return a;
        const T c = std::cos(radians), s = std::sin(radians);
        a(0, 0) = c;
        a(0, 1) = -s;
        a(1, 0) = s;
        a(1, 1) = c;
        return a;
    }

    friend constexpr bool operator==(const Mat& a, const Mat& b)
    {
        for (int i = 0; i < N * N; ++i)
            if (!(a.m_[i] == b.m_[i]))
                return false;
        return true;
    }
    friend constexpr bool operator!=(const Mat& a, const Mat& b) { return !(a == b); }

private:
    T m_[N * N] = {};
};

using Mat3d = Mat<3, double>;
using Mat4f = Mat<4, float>;
using Mat4d = Mat<4, double>;

} // namespace kvon
