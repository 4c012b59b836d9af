#pragma once

// Fixed-size vectors of 1 to 4 components with named members (v.x, v.y, v.z,
// v.w) and indexed access. Plain values: copyable, comparable, no Qt.

#include <cmath>
#include <cstddef>
#include <type_traits>

namespace kvon {

namespace detail {

template <int N, typename T>
struct VecStorage;

template <typename T>
struct VecStorage<1, T> {
    T x{};
};

template <typename T>
struct VecStorage<2, T> {
    T x{}, y{};
};

template <typename T>
struct VecStorage<3, T> {
    T x{}, y{}, z{};
};

template <typename T>
struct VecStorage<4, T> {
    T x{}, y{}, z{}, w{};
};

// Index -> member without reading past a member (named members are not an
// array, so pointer arithmetic across them would be undefined).
template <int N, typename T>
struct VecMembers;

template <typename T>
struct VecMembers<1, T> {
    static constexpr T VecStorage<1, T>::*at[1] = {&VecStorage<1, T>::x};
};

template <typename T>
struct VecMembers<2, T> {
    static constexpr T VecStorage<2, T>::*at[2] = {&VecStorage<2, T>::x, &VecStorage<2, T>::y};
};

template <typename T>
struct VecMembers<3, T> {
    static constexpr T VecStorage<3, T>::*at[3] = {&VecStorage<3, T>::x, &VecStorage<3, T>::y,
                                                   &VecStorage<3, T>::z};
};

template <typename T>
struct VecMembers<4, T> {
    static constexpr T VecStorage<4, T>::*at[4] = {&VecStorage<4, T>::x, &VecStorage<4, T>::y,
                                                   &VecStorage<4, T>::z, &VecStorage<4, T>::w};
};

// Length and other real-valued results of integer vectors are doubles.
template <typename T>
using VecReal = std::conditional_t<std::is_floating_point<T>::value, T, double>;

} // namespace detail

template <int N, typename T>
class Vec : public detail::VecStorage<N, T> {
    static_assert(N >= 1 && N <= 4, "Vec has 1 to 4 components");
    static_assert(std::is_arithmetic<T>::value, "Vec holds numbers");

public:
    using value_type = T;
    static constexpr int size = N;

    // All components zero.
    constexpr Vec() = default;

    // One value per component: Vec<3, double>(1, 2, 3).
    template <typename... A,
              typename = std::enable_if_t<(sizeof...(A) == N) && (N > 1)
                                          && (std::is_arithmetic<A>::value && ...)>>
    constexpr Vec(A... values)
    {
        const T v[] = {static_cast<T>(values)...};
        for (int i = 0; i < N; ++i)
            (*this)[i] = v[i];
    }

    template <typename A, typename = std::enable_if_t<N == 1 && std::is_arithmetic<A>::value>>
    constexpr explicit Vec(A value)
    {
        this->x = static_cast<T>(value);
    }

    // Between component types (float <-> double, int -> double); explicit
    // because it may lose precision.
    template <typename U, typename = std::enable_if_t<!std::is_same<U, T>::value>>
    constexpr explicit Vec(const Vec<N, U>& other)
    {
        for (int i = 0; i < N; ++i)
            (*this)[i] = static_cast<T>(other[i]);
    }

    constexpr T& operator[](int i) { return this->*detail::VecMembers<N, T>::at[i]; }
    constexpr const T& operator[](int i) const { return this->*detail::VecMembers<N, T>::at[i]; }

    constexpr Vec& operator+=(const Vec& o)
    {
        for (int i = 0; i < N; ++i)
            (*this)[i] += o[i];
        return *this;
    }
    constexpr Vec& operator-=(const Vec& o)
    {
        for (int i = 0; i < N; ++i)
            (*this)[i] -= o[i];
        return *this;
    }
    // Scaling computes in the wider type, so an integer vector times 0.5
    // halves (truncating) instead of multiplying by a truncated 0.
    template <typename S, typename = std::enable_if_t<std::is_arithmetic<S>::value>>
    constexpr Vec& operator*=(S s)
    {
        for (int i = 0; i < N; ++i)
            (*this)[i] = static_cast<T>((*this)[i] * s);
        return *this;
    }
    template <typename S, typename = std::enable_if_t<std::is_arithmetic<S>::value>>
    constexpr Vec& operator/=(S s)
    {
        for (int i = 0; i < N; ++i)
            (*this)[i] = static_cast<T>((*this)[i] / s);
        return *this;
    }

    friend constexpr Vec operator+(Vec a, const Vec& b) { return a += b; }
    friend constexpr Vec operator-(Vec a, const Vec& b) { return a -= b; }
    template <typename S, typename = std::enable_if_t<std::is_arithmetic<S>::value>>
    friend constexpr Vec operator*(Vec a, S s)
    {
        return a *= s;
    }
    template <typename S, typename = std::enable_if_t<std::is_arithmetic<S>::value>>
    friend constexpr Vec operator*(S s, Vec a)
    {
        return a *= s;
    }
    template <typename S, typename = std::enable_if_t<std::is_arithmetic<S>::value>>
    friend constexpr Vec operator/(Vec a, S s)
    {
        return a /= s;
    }
    friend constexpr Vec operator-(Vec a)
    {
        for (int i = 0; i < N; ++i)
            a[i] = -a[i];
        return a;
    }

    friend constexpr bool operator==(const Vec& a, const Vec& b)
    {
        for (int i = 0; i < N; ++i)
            if (!(a[i] == b[i]))
                return false;
        return true;
    }
    friend constexpr bool operator!=(const Vec& a, const Vec& b) { return !(a == b); }

    constexpr T dot(const Vec& o) const
    {
        T sum{};
        for (int i = 0; i < N; ++i)
            sum += (*this)[i] * o[i];
        return sum;
    }

    template <int M = N, typename = std::enable_if_t<M == 3>>
    constexpr Vec cross(const Vec& o) const
    {
        return Vec(this->y * o.z - this->z * o.y, this->z * o.x - this->x * o.z,
                   this->x * o.y - this->y * o.x);
    }

    constexpr detail::VecReal<T> lengthSquared() const
    {
        detail::VecReal<T> sum{};
        for (int i = 0; i < N; ++i)
            sum += static_cast<detail::VecReal<T>>((*this)[i]) * (*this)[i];
        return sum;
    }
    detail::VecReal<T> length() const { return std::sqrt(lengthSquared()); }

    // Unit length in the same direction; a zero vector stays zero rather
    // than turning into NaNs.
    template <typename U = T, typename = std::enable_if_t<std::is_floating_point<U>::value>>
    Vec normalized() const
    {
        const T len = length();
        return len > T(0) ? *this / len : *this;
    }
    template <typename U = T, typename = std::enable_if_t<std::is_floating_point<U>::value>>
    Vec& normalize()
    {
        return *this = normalized();
    }
};

template <int N, typename T>
constexpr T dot(const Vec<N, T>& a, const Vec<N, T>& b)
{
    return a.dot(b);
}

template <typename T>
constexpr Vec<3, T> cross(const Vec<3, T>& a, const Vec<3, T>& b)
{
    return a.cross(b);
}

using Vec2i = Vec<2, int>;
using Vec2f = Vec<2, float>;
using Vec2d = Vec<2, double>;
using Vec3f = Vec<3, float>;
using Vec3d = Vec<3, double>;

} // namespace kvon
