#pragma once

// Told about every filtered 3-D mouse motion, button command and mode
// change of a controller. Not owned by it.

namespace Gyrant {

class Cam3DControllerObserver {
public:
    virtual ~Cam3DControllerObserver() = default;
    virtual void OnMotion(double tx, double ty, double tz, double rx, double ry, double rz) = 0;
    virtual void OnButtonDown(int command) = 0;
    virtual void OnButtonUp(int command) = 0;
    virtual void OnModeChanged(int mode) = 0;
};

} // namespace Gyrant
