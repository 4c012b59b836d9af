#pragma once

#include <GyrantUI/GyrantOriv/Core/Operation.h>

namespace Gyrant {

// Walks the camera while the pointer is held: the pointer's offset from
// the start sets the turning rate (horizontal) and the walking speed
// (vertical); a dead zone around the start stops both; keys 3 and 4 raise
// and lower the camera.
class FlyOperation : public Operation {
public:
    void Begin(int x, int y, CameraOperations* operations) override;
    void Step(double timeStep, CameraParameters& camera) override;

    virtual bool IsPointerAbove() const;
    virtual bool IsPointerBelow() const;
    virtual bool IsPointerRight() const;
    virtual bool IsPointerLeft() const;
    // One fast flag shared by every walk operation; it outlives them.
    virtual bool IsFast() const;
    virtual void SetFast(bool fast);

    // Positions folded into the view, so a wrapped pointer still counts.
    bool IsInDeadZone() const;
    void SetInDeadZone(bool in);
    // 6 in the dead zone, else a walking cursor 7-14 (15-22 while fast).
    CursorID CursorForState() const;

    CameraParameters startCamera;
    int32_t wrapOffsetX = 0;
    int32_t wrapOffsetY = 0;
    bool inDeadZone = false;

private:
    int DeadZone() const;
};

} // namespace Gyrant
