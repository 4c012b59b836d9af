/*
 * Tells a click from a hold or drag and steps or scrubs through the rewind history accordingly.
 * The press starts showTimer; if that fires, or the pointer moves far enough, ShowTimeline begins
 * a rewind and moves then scrub it, applying the blended camera as they go. A release during a
 * rewind applies the pending index, while a release before one steps back a single view and shows
 * the strip until hideTimer ends it. Whether the history is rewinding, together with the two
 * timers, is the state that tells these cases apart.
 */
#include "RewindRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/CameraOperations.h>
#include <GyrantUI/GyrantOriv/Core/NavigationToolSupport.h>
#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/Core/Renderer.h>
#include <GyrantUI/GyrantOriv/Core/RewindHistory.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionIcons.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionTextures.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>

#include <cstdlib>

namespace Gyrant {

namespace {
constexpr int rewindLabelString = 53;
constexpr int rewindEmptyString = 34;
// A press held this long, or moved this far, opens the film strip.
constexpr double rewindHoldSeconds = 0.25;
constexpr int rewindDragPixels = 3;
constexpr double rewindClickShowSeconds = 0.5;
} // namespace

// The timers keep this pointer and call back into OnShowTimer and OnHideTimer; they are first
// started by a press and a click's release.
RewindRegionListener::RewindRegionListener(TrackMenu* menu_, Tillora* wheel_)
    : RegionListener(menu_), wheel(wheel_), showTimer(this), hideTimer(this)
{
}

void RewindRegionListener::LoadResources(bool load)
{
    Renderer* renderer = menu->GetRenderer();
    LoadRegionTextures(renderer, {TextureID(89), TextureID(90), TextureID(91), TextureID(92), TextureID(100)}, load);
    LoadRegionIcon(renderer, pointerLabel, rewindLabelString, load);
    LoadRegionIcon(renderer, emptyHud, rewindEmptyString, load);
}

void RewindRegionListener::RequestUpdate()
{
    if (CameraOperations* operations = menu->GetCameraOperations())
        operations->RequestApplicationUpdate();
}

void RewindRegionListener::ShowTimeline()
{
    RewindHistory* history = wheel->GetRewindHistory();
    CameraOperations* operations = menu->GetCameraOperations();
    // The rewinding test makes a second call harmless, as when the timer and a drag both ask for
    // the strip.
    if (!history || !operations || history->IsRewinding())
        return;
    // Done before the rewind begins, so the strip has its pictures when it is first drawn.
    history->CreateMissingThumbnails();
    history->BeginRewind(Vector2(pressX, pressY), operations->GetCurrentCamera());
    RequestUpdate();
}

void RewindRegionListener::OnShowTimer()
{
    ShowTimeline();
}

void RewindRegionListener::OnHideTimer()
{
    RewindHistory* history = wheel->GetRewindHistory();
    // Ends the brief showing after a click; the wheel comes back even if there is no rewind to
    // finish.
    if (history && history->IsRewinding())
        history->ApplyPendingIndex();
    menu->SetVisible(true);
    RequestUpdate();
}

void RewindRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    menu->SetVisible(false);
    showTimer.Start(rewindHoldSeconds, false);
}

void RewindRegionListener::OnMouseMove(int x, int y)
{
    RegionListener::OnMouseMove(x, y);
    RewindHistory* history = wheel->GetRewindHistory();
    CameraOperations* operations = menu->GetCameraOperations();
    if (!history || !operations)
        return;
    // The distance is measured on each axis and must exceed the limit: 3 pixels is still a click,
    // 4 opens the strip.
    if (pressed && !history->IsRewinding() &&
        (std::abs(x - pressX) > rewindDragPixels || std::abs(y - pressY) > rewindDragPixels)) {
        // The drag has opened the strip, so the hold timer has nothing left to do.
        showTimer.Stop();
        ShowTimeline();
    }
    // While hideTimer runs the strip is just on show after a click, and moving the pointer must
    // not scrub it.
    if (history->IsRewinding() && !hideTimer.IsRunning()) {
        history->DragRewind(Vector2(x, y));
        CameraParameters camera;
        operations->QueryCameraParameters(camera);
        if (history->BlendedCamera(camera))
            operations->ApplyCameraParameters(camera);
        RequestUpdate();
    }
}

void RewindRegionListener::OnMouseUp(int x, int y)
{
    // Read before the base handler runs, so the release itself cannot alter the answer.
    const bool movedWhilePressed = moved;
    RegionListener::OnMouseUp(x, y);
    showTimer.Stop();
    RewindHistory* history = wheel->GetRewindHistory();
    CameraOperations* operations = menu->GetCameraOperations();
    if (!history || !operations) {
        menu->SetVisible(true);
        return;
    }
    if (history->IsRewinding()) {
        // Taken before the pending index is applied, while the rewind is still under way.
        const Vector2 bracket = history->GetMarkerPosition();
        history->ApplyPendingIndex();
        if (movedWhilePressed) {
            // The wheel comes back under the bracket, where the pointer goes.
            if (Renderer* renderer = menu->GetRenderer())
                renderer->SetCursorPosition(int(bracket.x), int(bracket.y));
            // Tells the menu the new pointer place before it is shown again.
            menu->OnMouseMove(int(bracket.x), int(bracket.y));
        }
        menu->SetVisible(true);
        RequestUpdate();
        return;
    }
    // A click steps back one view, then shows the strip for a moment.
    if (history->StepBack()) {
        CameraParameters camera;
        // After StepBack this is the view stepped to, and it becomes the goal of the shot.
        if (history->GetCurrentCamera(camera)) {
            TransitionShot::Parameters shot;
            shot.goal = camera;
            shot.easeFraction = 1.0;
            shot.duration = 0.5;
            operations->StartTransitionShot(shot);
        }
    }
    // Opens the strip after the step, so it starts from the history's new place. This also runs
    // when there was no earlier view to step to.
    ShowTimeline();
    hideTimer.Start(rewindClickShowSeconds, false);
}

void RewindRegionListener::Render()
{
    if (!pressed && !hideTimer.IsRunning())
        return;
    RewindHistory* history = wheel->GetRewindHistory();
    CameraOperations* operations = menu->GetCameraOperations();
    Renderer* renderer = menu->GetRenderer();
    if (!history || !operations || !renderer)
        return;
    // A press that has not yet become a hold or drag draws nothing if there is history; an empty
    // history goes on to its message.
    if (history->IsRewinding())
        history->Draw(operations->GetCurrentCamera());
    else if (!history->IsEmpty())
        return;
    if (!BeginViewRender(renderer, operations))
        return;
    const TilloraParameters& parameters = wheel->GetParameters();
    if (history->IsEmpty()) {
        if (parameters.showMessages && emptyHud) {
            emptyHud->SetPosition(Vector2(ViewWidth(operations) / 2.0, emptyHud->Height()));
            renderer->Render(emptyHud);
        }
    } else if (!hideTimer.IsRunning() && pointerLabel &&
               (parameters.showToolLabels || Tillora::IsBasicType(wheel->GetCurrentType()))) {
        const Vector2 bracket = history->GetMarkerPosition();
        // The label sits 76 pixels from the marker, on the side that keeps its y from going below
        // zero: a marker at y = 300 puts it at 224, one at y = 50 puts it at 126.
        const double dy = bracket.y < 76.0 ? 76.0 : -76.0;
        pointerLabel->SetPosition(Vector2(bracket.x, bracket.y + dy));
        renderer->Render(pointerLabel);
    }
    renderer->EndRender();
}

} // namespace Gyrant
