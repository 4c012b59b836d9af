#pragma once

// What the modal pickers share: the nested wait of their exec and the
// check whether a picked point lies where a pick may be.
//
// Main thread only.

#include <Oriv_Platform/Math/Vec.h>

class QLabel;
class QString;

namespace kvon {

class GeometryBuffer;
class KvonView;
class Tool;

// Pushes the tool on the view's tool manager, gives the view the focus, sets
// `result` to -1 and processes events until a slot changes it. Afterwards
// pops the tool when it is still the current one, unless `result` is 2 (the
// tool is gone then). Returns `result`; 0 at once without view or tool.
int RunModalPick(KvonView* view, Tool* tool, int& result);

// Whether a world point lies inside the model (the view's terrain extent in
// plan) and inside the bounding geometry (model coordinates; the model
// itself without one). Both false without a view or model extent.
void PickPointBounds(KvonView* view, const Vec3d& world, const GeometryBuffer* bounding, bool& insideBounds,
                     bool& insideModel);

// The forbidden cursor over a point that is inside the model but outside
// the bounding geometry; without a bounding geometry the cursor is never
// touched. `active` false only restores the cursor.
void UpdatePickBoundsCursor(KvonView* view, const Vec3d& world, const GeometryBuffer* bounding, bool active);

// Shows a prompt in the label at a point size (14.5 beside the cursor, 17
// centred), sized to its text; the caller places it.
void ShowPickPrompt(QLabel* label, const QString& text, double pointSize);

} // namespace kvon
