#include "Renderer.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>

namespace Gyrant {

Icon2D::~Icon2D() = default;
DynamicIcon2D::~DynamicIcon2D() = default;

Renderer::~Renderer() = default;

bool Renderer::QueryMouseRaySceneIntersection(int, int, const Vector3& origin, const Vector3& direction, Vector3& hit)
{
    return QueryRaySceneIntersection(origin, direction, hit);
}

bool Renderer::BeginMouseoverComponent(bool)
{
    return false;
}

bool Renderer::GetMouseoverComponent(const Vector2&, Vector3&, Vector3&)
{
    return false;
}

bool Renderer::EndMouseoverComponent()
{
    return false;
}

bool Renderer::ProjectToScreen(const Vector3&, Vector2&)
{
    return false;
}

} // namespace Gyrant
