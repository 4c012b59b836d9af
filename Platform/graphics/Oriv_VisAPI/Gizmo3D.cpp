#include "Gizmo3D.h"

#include <Oriv_Visualization/BrivoGraphicsContext.h>

namespace kvon {

Gizmo3D::Gizmo3D(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position)
    : m_canvas(canvas)
    , m_localCS(localCS)
{
    SetPosition(position);
}

Gizmo3D::~Gizmo3D() = default;

ViewPoint Gizmo3D::viewPoint() const
{
    if (const auto* context = dynamic_cast<const BrivoGraphicsContext*>(m_canvas))
        return context->viewPoint();
    return ViewPoint();
}

} // namespace kvon
