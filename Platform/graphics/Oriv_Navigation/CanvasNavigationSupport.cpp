/*
 * Answers the camera navigation's questions by forwarding each one to the canvas that the stored
 * callback returns at that moment. While there is no canvas, the answers are a null camera, a size
 * of 0 and false.
 */
#include "CanvasNavigationSupport.h"

#include <Oriv_Visualization/ICanvas.h>

namespace kvon {

CanvasNavigationSupport::CanvasNavigationSupport(std::function<ICanvas*()> canvas) : m_canvas(std::move(canvas)) {}

ICanvas* CanvasNavigationSupport::canvas() const
{
    // Calling an empty std::function would throw, so a missing callback counts as no canvas.
    return m_canvas ? m_canvas() : nullptr;
}

ICamera* CanvasNavigationSupport::getCamera() const
{
    const ICanvas* c = canvas();
    return c ? c->getCamera() : nullptr;
}

int CanvasNavigationSupport::viewportWidth() const
{
    const ICanvas* c = canvas();
    return c ? c->width() : 0;
}

int CanvasNavigationSupport::viewportHeight() const
{
    const ICanvas* c = canvas();
    return c ? c->height() : 0;
}

bool CanvasNavigationSupport::hitTest(int x, int y, Vec3d& world) const
{
    const ICanvas* c = canvas();
    return c && c->hitTest(Vec<2, int>(x, y), -1, &world, nullptr);
}

bool CanvasNavigationSupport::findElevation(Vec3d& point) const
{
    const ICanvas* c = canvas();
    return c && c->findElevationECEF(point);
}

bool CanvasNavigationSupport::isGeocentric() const
{
    const ICanvas* c = canvas();
    return c && c->isGeocentric();
}

} // namespace kvon
