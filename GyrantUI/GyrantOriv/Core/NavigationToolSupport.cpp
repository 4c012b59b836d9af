/*
 * Small helpers that sit between the tools and the camera operations, renderer and rewind history.
 * View size comes from the application parameters on every call, so a resize takes effect at once.
 * The history and render helpers do nothing when an object they need is null.
 */
#include "NavigationToolSupport.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/CameraUtilities.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>

#include <cmath>

namespace Gyrant {

int ViewWidth(CameraOperations* operations)
{
    return operations ? operations->GetApplicationParameters().viewportWidth : 0;
}

int ViewHeight(CameraOperations* operations)
{
    return operations ? operations->GetApplicationParameters().viewportHeight : 0;
}

// In a view 600 high, row 0 becomes 599 and row 599 becomes 0, so the same formula also converts
// back.
int OperationRow(CameraOperations* operations, int y)
{
    return ViewHeight(operations) - y - 1;
}

bool PickScenePoint(CameraOperations* operations, Renderer* renderer, const CameraParameters& camera, int x, int y,
                    Vector3& hit, Vector3* origin, Vector3* direction)
{
    Vector3 o, d;
    ComputePickRay(x, y, ViewWidth(operations), ViewHeight(operations), camera, o, d);
    // Written before the query, because PickDepthPoint needs the ray after a miss too. A null
    // renderer counts as a miss.
    if (origin)
        *origin = o;
    if (direction)
        *direction = d;
    return renderer && renderer->QueryMouseRaySceneIntersection(x, y, o, d, hit);
}

Vector3 PickDepthPoint(CameraOperations* operations, Renderer* renderer, const CameraParameters& camera, int x, int y)
{
    Vector3 hit, origin, direction;
    if (PickScenePoint(operations, renderer, camera, x, y, hit, &origin, &direction))
        return hit;
    return origin + direction;
}

// The application's camera: the core's copy may lag behind it.
void RecordStep(RewindHistory* history, CameraOperations* operations)
{
    if (!history || !operations)
        return;
    CameraParameters camera;
    operations->QueryCameraParameters(camera);
    history->Record(camera);
}

void CommitStep(RewindHistory* history, CameraOperations* operations)
{
    if (!history || !operations)
        return;
    CameraParameters camera;
    operations->QueryCameraParameters(camera);
    history->CommitCamera(camera);
}

void HistoryFrame(RewindHistory* history, CameraOperations* operations)
{
    // Unlike RecordStep and CommitStep, this passes the core's own camera and does not query the
    // application.
    if (history && operations)
        history->OnFrame(operations->GetCurrentCamera());
}

bool BeginViewRender(Renderer* renderer, CameraOperations* operations)
{
    if (!renderer || !operations)
        return false;
    // Box2 takes a centre and half extents: an 800 x 600 view gives (400, 300) for both and so
    // spans 0 to 800 and 0 to 600.
    Box2 view;
    view.centre = Vector2(ViewWidth(operations) / 2.0, ViewHeight(operations) / 2.0);
    view.halfSize = view.centre;
    return renderer->BeginRender(view, operations->GetCurrentCamera(), Renderer::Overlay2D);
}

double TanDegrees(double degrees)
{
    return std::tan(degrees * DegreesToRadians);
}

// For size 800, -1 becomes 799 and 800 becomes 0. A size of zero or less returns the value
// unchanged, which also avoids a division by zero.
int WrapIntoView(int value, int size)
{
    if (size <= 0)
        return value;
    const int r = value % size;
    return r < 0 ? r + size : r;
}

} // namespace Gyrant
