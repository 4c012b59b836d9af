#pragma once

// The tool from which the interactive tools derive: it moves the camera of
// the view it is attached to. Camera input (drags, wheel, keys) grows with
// the 3-D view; here the tool keeps the navigation state that suspending
// resets and sets view points on the view's canvas.
//
// Main thread only.

#include <Framework/Tools/Tool.h>

#include <Oriv_Visualization/ViewPoint.h>

namespace kvon {

class ICanvas;

class NavToolBase : public Tool {
    Q_OBJECT

public:
    explicit NavToolBase(QObject* parent = nullptr);
    ~NavToolBase() override;

    // True: halts the tool and resets its navigation states. False: takes the
    // canvas's camera as the starting point again (when attached) and resumes.
    void setSuspended(bool suspended) override;
    bool isHalted() const;

    // Moves the camera of the attached view's canvas to the view point and
    // restarts navigation from there; nothing without a canvas.
    virtual void SetViewPoint(const ViewPoint& viewPoint);

    // The canvas of the attached view; null when detached.
    ICanvas* canvas() const;

    // Navigation states (keys and drags held), as bits; 0 when idle.
    int navStates() const;
    void addNavState(int state);
    void removeNavState(int state);

protected:
    // Starts navigating afresh from the canvas's current camera.
    void initializeViewParams(bool force);

private:
    bool m_halted = false;
    int m_navStates = 0;
};

} // namespace kvon
