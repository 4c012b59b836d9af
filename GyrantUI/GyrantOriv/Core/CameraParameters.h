#pragma once

// The camera record that the navigation library exchanges with the
// application, and the small value types around it. Plain values: copied
// member-wise, no behaviour beyond construction.

#include <cstdint>

namespace Gyrant {

struct Vector3 {
    double x = 0.0, y = 0.0, z = 0.0;
    Vector3() = default;
    Vector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
};

// Pixel positions handed to renderers: x right, y up from the bottom left.
struct Vector2 {
    double x = 0.0, y = 0.0;
    Vector2() = default;
    Vector2(double x_, double y_) : x(x_), y(y_) {}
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
};

// Texture images of the navigation UI; NoTexture everywhere means none.
enum TextureID : int32_t { NoTexture = 193 };
// Cursor images; 26 the platform's arrow, 27 none pending.
enum CursorID : int32_t { CursorHidden = 0, CursorArrow = 26, CursorNone = 27 };
// Context menus the renderer's owner opens; 4 is the navigation cube's.
enum MenuID : int32_t { CubeMenu = 4 };

} // namespace Gyrant
