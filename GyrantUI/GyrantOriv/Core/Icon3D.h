#pragma once

// A 3-D object a navigation renderer draws with one of its built-in meshes:
// where (world coordinates), how large, and with which material.

#include <GyrantUI/GyrantOriv/Core/Renderer.h>

namespace Gyrant {

class Icon3D {
public:
    virtual ~Icon3D() = default;

    const Vector3& Position() const { return position; }
    void SetPosition(const Vector3& value) { position = value; }
    void Move(const Vector3& offset) { position = position + offset; }
    double Scale() const { return scale; }
    void SetScale(double value) { scale = value; }
    Renderer::MaterialParams& Material() { return material; }
    const Renderer::MaterialParams& Material() const { return material; }

    bool visible = true;
    Vector3 position;
    double scale = 0.0;
    Renderer::MaterialParams material;
};

} // namespace Gyrant
