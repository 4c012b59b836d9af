#pragma once

// The camera record that the navigation library exchanges with the
// application, and the small value types around it. Plain values copied
// member-wise; Vector3 carries the vector arithmetic the core shares.

#include <cmath>
#include <cstdint>

namespace Gyrant {

// Below this length a vector counts as zero (the single-precision epsilon).
constexpr double LengthTolerance = 1.1920928955078125e-7;

// Minimum and maximum of a float box that holds nothing yet: any point
// added to it becomes both.
inline constexpr float EmptyBoxMin[3] = {HUGE_VALF, HUGE_VALF, HUGE_VALF};
inline constexpr float EmptyBoxMax[3] = {-HUGE_VALF, -HUGE_VALF, -HUGE_VALF};

struct Vector3 {
    double x = 0.0, y = 0.0, z = 0.0;
    Vector3() = default;
    Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator-(const Vector3& b) const { return Vector3(x - b.x, y - b.y, z - b.z); }
    Vector3 operator+(const Vector3& b) const { return Vector3(x + b.x, y + b.y, z + b.z); }
    Vector3 operator*(double f) const { return Vector3(x * f, y * f, z * f); }
    Vector3 Negated() const { return Vector3(-x, -y, -z); }
    Vector3 Cross(const Vector3& b) const
    {
        return Vector3(y * b.z - z * b.y, z * b.x - x * b.z, x * b.y - y * b.x);
    }
    double Dot(const Vector3& b) const { return x * b.x + y * b.y + z * b.z; }
    double Length() const;
    // Unit length in place; a vector not longer than LengthTolerance becomes
    // (0, 0, 0), which stands for no direction.
    void Normalize();
};

inline double Vector3::Length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

inline void Vector3::Normalize()
{
    const double length = Length();
    if (length > LengthTolerance) {
        const double inverse = 1.0 / length;
        x *= inverse;
        y *= inverse;
        z *= inverse;
    } else {
        x = y = z = 0.0;
    }
}

// Pixel positions handed to renderers: x right, y up from the bottom left.
struct Vector2 {
    double x = 0.0, y = 0.0;
    Vector2() = default;
    Vector2(double x_, double y_) : x(x_), y(y_) {}
    Vector2 operator+(const Vector2& b) const { return Vector2(x + b.x, y + b.y); }
};

struct Box2 {
    Vector2 centre;
    Vector2 halfSize;
    Vector2 Min() const { return Vector2(centre.x - halfSize.x, centre.y - halfSize.y); }
    Vector2 Max() const { return Vector2(centre.x + halfSize.x, centre.y + halfSize.y); }
};

// Angles in degrees. A value-initialised record is all zero except
// projectionBlend (-1, not in use) and aux1 (1).
struct CameraParameters {
    Vector3 eye;
    Vector3 target;
    Vector3 up;
    Vector3 pivot;
    double leftAngle = 0.0;
    double rightAngle = 0.0;
    double topAngle = 0.0;
    double bottomAngle = 0.0;
    double orthoWidth = 0.0;
    double orthoHeight = 0.0;
    int32_t projection = 0; // 0 perspective, 1 orthographic
    bool autoOrthographic = false;
    double projectionBlend = -1.0;
    double aux1 = 1.0;
    double aux2 = 0.0;
    double aux3 = 0.0;

    // Straightens a rolled camera: up becomes worldUp without its component
    // along the view (not normalised), keeping an upside-down camera upside
    // down. False, and nothing changed, when up is already parallel or
    // perpendicular to worldUp, or the view is vertical or horizontal.
    bool LevelUp(const Vector3& worldUp);
};

// Texture images of the navigation UI; NoTexture everywhere means none.
enum TextureID : int32_t { NoTexture = 193 };
// Cursor images; 26 the platform's arrow, 27 none pending.
enum CursorID : int32_t { CursorHidden = 0, CursorArrow = 26, CursorNone = 27 };
// Context menus the renderer's owner opens; 4 is the navigation cube's.
enum MenuID : int32_t { CubeMenu = 4 };

} // namespace Gyrant
