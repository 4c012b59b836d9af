/*
 * Turns a drag on the height wedge into a height operation on the camera and draws a slider at the
 * press point while the press lasts. The press hides the wheel, begins the operation, notes the
 * starting height and records a history step. Moves feed the pointer to the operation, and the
 * release ends it and commits the step. CurrentHeight reads the live operation, so Render can
 * place the moving handle against the fixed start handle.
 */
#include "HeightRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/HeightOperation.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/ResourceIcon2D.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionTextures.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

namespace Gyrant {

namespace {
constexpr TextureID heightSlider = TextureID(95);
constexpr TextureID heightStartHandle = TextureID(96);
constexpr TextureID heightHandle = TextureID(97);
// Pixels the handles travel over the full height range.
constexpr double heightTravel = 86.0;

// Brings a press coordinate outside the view back into 1..size. With size 800, 805 gives 5, -5
// gives 795, and both 0 and 800 give 800. A size of zero or less returns the value as it is, which
// also avoids a division by zero.
int wrapPressPoint(int value, int size)
{
    if (size <= 0)
        return value;
    const int r = value % size;
    return r <= 0 ? r + size : r;
}
} // namespace

void HeightRegionListener::LoadResources(bool load)
{
    LoadRegionTextures(menu->GetRenderer(), {heightSlider, heightStartHandle, heightHandle}, load);
}

double HeightRegionListener::CurrentHeight() const
{
    CameraOperations* operations = menu->GetCameraOperations();
    auto* height = operations ? dynamic_cast<HeightOperation*>(operations->GetOperation(HeightOperationKind)) : nullptr;
    // Mid-range is 0, so a fraction of 0.75 gives 0.25, which Render turns into 0.25 * 86 = 21.5
    // pixels from the slider's centre.
    return height ? height->HeightFraction() - 0.5 : 0.0;
}

void HeightRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    CameraOperations* operations = menu->GetCameraOperations();
    if (!operations)
        return;
    menu->SetVisible(false);
    operations->BeginOperation(HeightOperationKind, x, OperationRow(operations, y));
    // Read after BeginOperation, because CurrentHeight gives 0 when it finds no height operation.
    startHeight = CurrentHeight();
    RecordStep(wheel->GetRewindHistory(), operations);
}

void HeightRegionListener::OnMouseMove(int x, int y)
{
    RegionListener::OnMouseMove(x, y);
    if (CameraOperations* operations = menu->GetCameraOperations())
        operations->MoveOperationPointer(x, OperationRow(operations, y), HeightOperationKind);
}

void HeightRegionListener::OnMouseUp(int x, int y)
{
    RegionListener::OnMouseUp(x, y);
    menu->SetVisible(true);
    CameraOperations* operations = menu->GetCameraOperations();
    if (!operations)
        return;
    operations->EndOperation(HeightOperationKind);
    CommitStep(wheel->GetRewindHistory(), operations);
}

void HeightRegionListener::Render()
{
    CameraOperations* operations = menu->GetCameraOperations();
    Renderer* renderer = menu->GetRenderer();
    // BeginViewRender is tested last, so a return here leaves no started render to end.
    if (!pressed || !operations || !renderer || !BeginViewRender(renderer, operations))
        return;
    const Vector2 at(wrapPressPoint(pressX, ViewWidth(operations)), wrapPressPoint(pressY, ViewHeight(operations)));
    ResourceIcon2D slider(heightSlider);
    slider.SetSize(128, 128);
    slider.SetPosition(at);
    renderer->Render(&slider);
    if (operations->GetOperation(HeightOperationKind)) {
        ResourceIcon2D start(heightStartHandle);
        start.SetSize(32, 32);
        start.SetPosition(Vector2(at.x, at.y + startHeight * heightTravel));
        renderer->Render(&start);
        ResourceIcon2D now(heightHandle);
        now.SetSize(32, 32);
        now.SetPosition(Vector2(at.x, at.y + CurrentHeight() * heightTravel));
        renderer->Render(&now);
        HistoryFrame(wheel->GetRewindHistory(), operations);
    }
    renderer->EndRender();
}

} // namespace Gyrant
