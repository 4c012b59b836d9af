#pragma once

// The height on the vertical through a point of the local edit frame that
// the view ray through a pixel passes closest to: where a grip dragged up
// and down under the pointer goes. False when the view looks straight
// along that vertical or has no ray there.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class ICanvas;
class NavToolBase;

bool GizmoVerticalElevation(const ICanvas& canvas, const NavToolBase& tool, const Vec3d& local, float x, float y,
                            double& z);

} // namespace kvon
