#pragma once

// Screen-space icons that a navigation renderer draws: a rectangle in
// pixels (y up from the bottom left), an opacity that may be animated, and
// the texture it shows.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>
#include <GyrantUI/GyrantOriv/Core/TweenSequence.h>

namespace Gyrant {

class Icon2D {
public:
    virtual ~Icon2D();

    bool visible = false; // for the owning widget; renderers draw regardless

    Box2& Box() { return m_box; }
    const Box2& Box() const { return m_box; }
    void SetBox(const Box2& box) { m_box = box; }
    Vector2& Centre() { return m_box.centre; }
    void SetPosition(const Vector2& centre) { m_box.centre = centre; }
    void Move(const Vector2& offset) { m_box.centre = m_box.centre + offset; }
    void SetSize(double width, double height) { m_box.halfSize = Vector2(width / 2.0, height / 2.0); }
    double Width() const { return 2.0 * m_box.halfSize.x; }
    double Height() const { return 2.0 * m_box.halfSize.y; }
    // -1 to 1 across the box on both axes.
    void ToLocal(const Vector2& point, Vector2& local) const
    {
        local = Vector2((point.x - m_box.centre.x) / m_box.halfSize.x, (point.y - m_box.centre.y) / m_box.halfSize.y);
    }

    TweenSequence& OpacityAnimation() { return m_opacity; }
    void SetOpacityAnimation(const TweenSequence& opacity) { m_opacity = opacity; }
    void SetOpacity(double opacity) { m_opacity.SetValue(opacity); }
    // Above 1 draws the icon brighter (drawn again); never below 0.
    double AnimatedValue()
    {
        const double value = m_opacity.Value();
        return value < 0.0 ? 0.0 : value;
    }

private:
    Box2 m_box;
    TweenSequence m_opacity{1.0};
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
