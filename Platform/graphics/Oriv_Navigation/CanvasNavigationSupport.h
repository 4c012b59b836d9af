#pragma once

// The navigation support of a 3-D view's canvas: its camera, its size, its
// hit test (everything drawn counts) and its terrain. The canvas is asked
// for at each call, so a view that makes its canvas anew is followed.

#include <Oriv_Navigation/INavigationSupport.h>

#include <functional>

namespace kvon {

class ICanvas;

class CanvasNavigationSupport : public INavigationSupport {
public:
    // The current canvas, or null while there is none.
    explicit CanvasNavigationSupport(std::function<ICanvas*()> canvas);

    ICanvas* canvas() const;

    ICamera* getCamera() const override;
    int viewportWidth() const override;
    int viewportHeight() const override;
    bool hitTest(int x, int y, Vec3d& world) const override;
    bool findElevation(Vec3d& point) const override;
    bool isGeocentric() const override;

private:
    std::function<ICanvas*()> m_canvas;
};

} // namespace kvon
