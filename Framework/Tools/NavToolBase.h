#pragma once

// The tool from which the interactive tools derive: it moves the camera of
// the view it is attached to. Camera input (drags, wheel, keys) grows with
// the 3-D view; here the tool keeps the navigation state that suspending
// resets, sets view points on the view's canvas, hit-tests it and keeps the
// local edit frame in which derived tools and their gizmos work.
//
// Main thread only.

#include <Framework/Tools/Tool.h>

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/HitTestFilter.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <memory>

namespace kvon {

class ICanvas;
class LocalCS;
class ObjectInfo;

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

    // The canvas's hit test at the pixel: the world point and the object
    // under it (either pointer may be null). False without a canvas or when
    // nothing is there.
    virtual bool hitTest(const Vec<2, int>& pixel, HitTestFilter filter, Vec<3, double>* world,
                         ObjectInfo* object) const;

    // World points in the local edit frame; without a frame the point itself
    // (narrowed to float by the first). The frame is not checked for an
    // origin: callers set one first (initLocalEditCS).
    Vec<3, float> world2LocalEditCS(const Vec<3, double>& world) const;
    Vec<3, double> world2LocalEditCS_D(const Vec<3, double>& world) const;

protected:
    // Starts navigating afresh from the canvas's current camera.
    void initializeViewParams(bool force);

    // The tool has a local edit frame and it has an origin.
    bool localEditCSInitialized() const;
    // The world point becomes the origin of the local edit frame; nothing
    // without a frame.
    void initLocalEditCS(const Vec<3, double>& world);

    // A document view gives the tool a new local edit frame for its model
    // (none without a model); an origin set before is gone.
    void setView(IView* view) override;

private:
    bool m_halted = false;
    int m_navStates = 0;
    std::unique_ptr<LocalCS> m_localEditCS;
};

} // namespace kvon
