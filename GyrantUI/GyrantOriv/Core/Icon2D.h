#pragma once

// Screen-space icons that a navigation renderer draws: a rectangle in
// pixels (y up from the bottom left) and the texture it shows.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

class Icon2D {
public:
    virtual ~Icon2D();

    bool visible = false;

    Box2& Box() { return m_box; }
    const Box2& Box() const { return m_box; }
    void SetBox(const Box2& box) { m_box = box; }
    void SetPosition(const Vector2& centre) { m_box.centre = centre; }
    void SetSize(double width, double height) { m_box.halfSize = Vector2(width / 2.0, height / 2.0); }
    double Width() const { return 2.0 * m_box.halfSize.x; }
    double Height() const { return 2.0 * m_box.halfSize.y; }

private:
    Box2 m_box;
};

// An icon over a texture the renderer registered under its id (scene
// thumbnails, text labels); whoever asked for it owns it and gives it back
// with Renderer::DestroyIcon.
class DynamicIcon2D : public Icon2D {
public:
    explicit DynamicIcon2D(int id) : m_id(id) {}
    ~DynamicIcon2D() override;

    int GetId() const { return m_id; }
    bool flipVertically = false;

private:
    int m_id;
};

} // namespace Gyrant
