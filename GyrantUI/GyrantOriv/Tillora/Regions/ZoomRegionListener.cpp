#include "ZoomRegionListener.h"

#include <GyrantUI/GyrantOriv/Core/Icon2D.h>
#include <GyrantUI/GyrantOriv/PivotBall.h>
#include <GyrantUI/GyrantOriv/Tillora/RegionIcons.h>
#include <GyrantUI/GyrantOriv/Tillora/Tillora.h>
#include <GyrantUI/GyrantOriv/Tillora/TrackMenu.h>
#include <GyrantUI/GyrantOriv/Tools/RectZoomTool.h>
#include <GyrantUI/GyrantOriv/Tools/ZoomTool.h>

namespace Gyrant {

namespace {
constexpr int zoomLabelString = 56;
constexpr int rectangleLabelString = 57;
constexpr int rectangleHudString = 38;
} // namespace

ZoomRegionListener::ZoomRegionListener(TrackMenu* menu_, Tillora* wheel_, int pivotLabel_, int zoomInLimitId_,
                                       int zoomOutLimitId_, bool towardScene_, bool rectangleAllowed_)
    : RegionListener(menu_), wheel(wheel_), pivotLabel(pivotLabel_), zoomInLimitId(zoomInLimitId_),
      zoomOutLimitId(zoomOutLimitId_), towardScene(towardScene_), rectangleAllowed(rectangleAllowed_),
      zoomTool(new ZoomTool()), rectTool(new RectZoomTool())
{
    zoomTool->zoomTowardScene = towardScene;
    zoomTool->SetPivotBall(wheel_->GetPivotBall());
    rectTool->SetPivotBall(wheel_->GetPivotBall());
}

ZoomRegionListener::~ZoomRegionListener()
{
    delete rectTool;
    delete zoomTool;
}

void ZoomRegionListener::LoadResources(bool load)
{
    Renderer* renderer = menu->GetRenderer();
    LoadRegionIcon(renderer, zoomInLimitIcon, zoomInLimitId, load);
    LoadRegionIcon(renderer, zoomOutLimitIcon, zoomOutLimitId, load);
    LoadRegionIcon(renderer, zoomLabel, zoomLabelString, load);
    LoadRegionIcon(renderer, rectangleHud, rectangleHudString, load);
    LoadRegionIcon(renderer, rectangleLabel, rectangleLabelString, load);
}

bool ZoomRegionListener::ToolsBusy() const
{
    return zoomTool->IsBusy() || rectTool->IsBusy();
}

void ZoomRegionListener::OnKeyDown(int key)
{
    RegionListener::OnKeyDown(key);
    zoomTool->OnKeyDown(key);
    if (wheel->GetParameters().rectangleZoom)
        rectTool->OnKeyDown(key);
}

void ZoomRegionListener::OnKeyUp(int key)
{
    RegionListener::OnKeyUp(key);
    zoomTool->OnKeyUp(key);
    if (wheel->GetParameters().rectangleZoom)
        rectTool->OnKeyUp(key);
}

void ZoomRegionListener::OnMouseDown(int x, int y)
{
    RegionListener::OnMouseDown(x, y);
    Press(x, y);
}

void ZoomRegionListener::Press(int x, int y)
{
    if (ToolsBusy())
        return;
    menu->SetVisible(false);
    menu->SetRegionLocked(true);
    const TilloraParameters& parameters = wheel->GetParameters();
    const bool shift = menu->IsShiftDown();
    if (!shift) {
        mode = Zoom;
        zoomTool->OnKeyUp(0);
        rectTool->OnKeyUp(0);
    } else {
        zoomTool->OnKeyDown(0);
        rectTool->OnKeyDown(0);
        mode = rectangleAllowed && parameters.rectangleZoom ? Rectangle : Zoom;
    }
    if (menu->IsControlDown()) {
        zoomTool->OnKeyDown(1);
        rectTool->OnKeyDown(1);
    } else {
        zoomTool->OnKeyUp(1);
        rectTool->OnKeyUp(1);
    }
    const bool basic = Tillora::IsBasicType(wheel->GetCurrentType());
    wheel->ArmTool(zoomTool, menu);
    if (PivotBall* ball = wheel->GetPivotBall())
        ball->SetLabel(pivotLabel);
    zoomTool->zoomInLimitIcon = zoomInLimitIcon;
    zoomTool->zoomOutLimitIcon = zoomOutLimitIcon;
    zoomTool->clickZoom = basic || parameters.clickZoom;
    zoomTool->zoomAboutPivot = basic || menu->IsControlDown();
    wheel->ArmTool(rectTool, menu);
    MenuRegion* region = menu->GetCurrentRegion();
    if (mode == Rectangle) {
        region->wraps = false;
        region->toolLabelId = rectangleLabelString;
        region->toolLabel = rectangleLabel;
        rectTool->centreIcon = wheel->HintsApply() ? rectangleHud : nullptr;
        rectTool->OnButtonDown(x, y);
    } else {
        region->wraps = true;
        region->toolLabelId = zoomLabelString;
        region->toolLabel = zoomLabel;
        zoomTool->OnButtonDown(x, y);
    }
}

void ZoomRegionListener::OnMouseMove(int x, int y)
{
    if (menu->IsShiftDown() && zoomTool->active && pointerX == pressX && pointerY == pressY && mode == Zoom &&
        rectangleAllowed && wheel->GetParameters().rectangleZoom) {
        // Shift before the first move turns the zoom into a rectangle.
        const bool clickZoom = zoomTool->clickZoom;
        zoomTool->clickZoom = false;
        zoomTool->OnButtonUp(pressX, pressY);
        zoomTool->clickZoom = clickZoom;
        Press(pressX, pressY);
    }
    RegionListener::OnMouseMove(x, y);
    if (ToolsBusy())
        return;
    if (mode == Rectangle)
        rectTool->OnMouseMove(x, y);
    else
        zoomTool->OnMouseMove(x, y);
}

void ZoomRegionListener::OnMouseUp(int x, int y)
{
    const bool movedWhilePressed = moved;
    RegionListener::OnMouseUp(x, y);
    if (ToolsBusy())
        return;
    if (mode == Zoom) {
        zoomTool->OnButtonUp(x, y);
        zoomTool->zoomInLimitIcon = nullptr;
        zoomTool->zoomOutLimitIcon = nullptr;
    } else {
        rectTool->OnButtonUp(x, y);
        rectTool->centreIcon = nullptr;
        if (!movedWhilePressed && menu->IsShiftDown()) {
            // A Shift click zooms out by half.
            MenuRegion* region = menu->GetCurrentRegion();
            region->toolLabelId = zoomLabelString;
            region->toolLabel = zoomLabel;
            zoomTool->OnButtonDown(x, y);
            zoomTool->OnButtonUp(x, y);
            mode = Zoom;
        }
    }
    // A zoom shot keeps the wheel hidden until Render sees it end.
    if (!ToolsBusy())
        menu->SetVisible(true);
}

void ZoomRegionListener::Render()
{
    if (mode == Rectangle)
        rectTool->Render();
    else
        zoomTool->Render();
    if (!zoomTool->active && !rectTool->active && !ToolsBusy() && !menu->IsPressed()) {
        menu->SetRegionLocked(false);
        menu->SetVisible(true);
    }
}

} // namespace Gyrant
