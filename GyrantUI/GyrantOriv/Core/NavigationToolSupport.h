#pragma once

// Steps every navigation tool and wheel region repeats: the flip to the
// operations' top-down pointer rows, scene picks under the pointer, rewind
// checkpoints and the whole-view render pass.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

class CameraOperations;
class Renderer;
class RewindHistory;

// The row the camera operations expect for a y-up pointer row: H - y - 1.
int OperationRow(CameraOperations* operations, int y);
// The view's size from the application parameters.
int ViewWidth(CameraOperations* operations);
int ViewHeight(CameraOperations* operations);
// The pick ray through (x, y) of the current view and the scene point under
// it; false without a hit (origin and direction are written in any case).
bool PickScenePoint(CameraOperations* operations, Renderer* renderer, const CameraParameters& camera, int x, int y,
                    Vector3& hit, Vector3* origin = nullptr, Vector3* direction = nullptr);
// The scene point under (x, y), or one ray length along the pick ray.
Vector3 PickDepthPoint(CameraOperations* operations, Renderer* renderer, const CameraParameters& camera, int x,
                       int y);
// Checkpoint and commit of the current camera, and the per-frame hook.
void RecordStep(RewindHistory* history, CameraOperations* operations);
void CommitStep(RewindHistory* history, CameraOperations* operations);
void HistoryFrame(RewindHistory* history, CameraOperations* operations);
// A render pass over the whole view with the current camera and mode 0.
bool BeginViewRender(Renderer* renderer, CameraOperations* operations);
// tan of an angle in degrees (the camera record's field-of-view angles).
double TanDegrees(double degrees);
// value wrapped into [0, size) with negative remainders moved up.
int WrapIntoView(int value, int size);

} // namespace Gyrant
