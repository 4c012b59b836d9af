#pragma once

// Marks the camera's pivot with two nested translucent spheres and an
// optional text label while a tool or wheel region works about it.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

namespace Gyrant {

class CameraOperations;
class DynamicIcon2D;
class PivotBallHideTimer;
class Renderer;
class ResourceIcon3D;

class PivotBall {
public:
    PivotBall();
    virtual ~PivotBall();

    virtual bool LoadResources();
    virtual bool ReleaseResources();
    virtual void SetPosition(const Vector3& position);
    virtual Vector3 GetPosition();
    virtual double GetRadius();
    virtual void SetVisible(bool visible);
    // False when hidden; hides after `seconds`, or at once for 0 or less.
    virtual bool HideAfter(double seconds);
    // Sizes the ball to 2.5 % of the view at the pivot; returns the position.
    virtual Vector3 UpdateRadius(const CameraParameters& camera);
    virtual void Draw();
    virtual void PlaceLabel(const CameraParameters& camera, int width, int height);
    virtual void UpdateFade(const CameraParameters& camera);

    void SetLabel(int stringId);
    bool IsVisible() const;
    int GetLabel() const { return label; }
    DynamicIcon2D* GetLabelIcon() const { return labelIcon; }
    ResourceIcon3D* GetInnerSphere() const { return inner; }
    ResourceIcon3D* GetOuterSphere() const { return outer; }
    PivotBallHideTimer* GetHideTimer() const { return hideTimer; }

    CameraOperations* cameraOperations = nullptr;
    Renderer* renderer = nullptr;

private:
    PivotBall(const PivotBall&) = delete;
    PivotBall& operator=(const PivotBall&) = delete;

    // The view's width and height at the pivot's depth.
    void ViewSizeAtPivot(const CameraParameters& camera, double& width, double& height) const;

    ResourceIcon3D* inner;
    ResourceIcon3D* outer;
    int label = 42;
    DynamicIcon2D* labelIcon = nullptr;
    PivotBallHideTimer* hideTimer;
};

} // namespace Gyrant
