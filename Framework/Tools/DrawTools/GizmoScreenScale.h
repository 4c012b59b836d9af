#pragma once

// The gizmo screen scale: the world length that covers 20 pixels on screen
// at the point nearest the camera among the given world points that are in
// front of it and within 20 pixels of the view's edges; 0 when none is.
// Gizmo parts built in these units keep their size on screen.

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <vector>

namespace kvon {

class Gizmo3D;
class ICanvas;
class ViewPoint;

float GizmoScreenScale(const ICanvas& canvas, const ViewPoint& viewPoint, const std::vector<Vec3d>& worldPoints);

// The larger side, in pixels, of the screen rectangle around a box in the
// gizmo's local system; infinite when the box reaches behind the eye.
double GizmoScreenExtent(const Gizmo3D& gizmo, const BBox<3, float>& localBox);

} // namespace kvon
