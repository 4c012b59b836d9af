/*
 * Holds the last segment with its unit direction and two tolerances in metres, and tests a pointer
 * first against the segment's line, then against the perpendicular at its end. Both tests share
 * one projection and differ just in the direction given to it. The setters recompute what depends
 * on them: the direction from the points, the metre tolerances from pixels and scale.
 */
#include "DrawSnapper.h"

namespace kvon {

DrawSnapper::DrawSnapper(const Vec2d& start, const Vec2d& end, const float& pixelInOneMeter,
                         const int& pixelVerticalTol, const int& pixelHorizontalTol)
    : m_start(start)
    , m_end(end)
    , m_pixelVerticalTol(pixelVerticalTol)
    , m_pixelHorizontalTol(pixelHorizontalTol)
    , m_pixelInOneMeter(pixelInOneMeter)
{
    updateDirection();
    // At 20 pixels per metre a tolerance of 10 pixels becomes 0.5 m. If one input is zero or less,
    // both tolerances start at 0 and the check in snapMouseLocation() refuses to snap.
    if (pixelInOneMeter > 0.0f && pixelVerticalTol > 0 && pixelHorizontalTol > 0) {
        const float metresPerPixel = 1.0f / pixelInOneMeter;
        m_verticalTolerance = float(pixelVerticalTol) * metresPerPixel;
        m_horizontalTolerance = float(pixelHorizontalTol) * metresPerPixel;
    }
}

void DrawSnapper::updateDirection()
{
    const Vec2d along = m_end - m_start;
    const double length = along.length();
    // A segment of no length has no direction to continue in.
    m_direction = length > 0.0 ? along * (1.0 / length) : Vec2d(0.0, 0.0);
}

void DrawSnapper::setLocalLineStartPt(const Vec2d& point)
{
    m_start = point;
    updateDirection();
}

void DrawSnapper::setLocalLineEndPt(const Vec2d& point)
{
    m_end = point;
    updateDirection();
}

void DrawSnapper::setPixelVerticalTol(int pixels)
{
    if (pixels <= 0)
        return;
    m_pixelVerticalTol = pixels;
    m_verticalTolerance = float(pixels) / m_pixelInOneMeter;
}

void DrawSnapper::setPixelHorizontalTol(int pixels)
{
    if (pixels <= 0)
        return;
    m_pixelHorizontalTol = pixels;
    m_horizontalTolerance = float(pixels) / m_pixelInOneMeter;
}

void DrawSnapper::setPixelInOneMeter(float pixels)
{
    if (pixels <= 0.0f)
        return;
    m_horizontalTolerance = float(m_pixelHorizontalTol) / pixels;
    m_verticalTolerance = float(m_pixelVerticalTol) / pixels;
    m_pixelInOneMeter = pixels;
}

bool DrawSnapper::snapMouseLocation(const Vec2d& pointer, Vec2d& snapped)
{
    if (m_pixelVerticalTol <= 0 || m_pixelHorizontalTol <= 0 || m_pixelInOneMeter <= 0.0f)
        return false;
    m_snapType = NoSnap;
    if (snapMouseColinear(pointer, snapped)) {
        m_snapType = Colinear;
        return true;
    }
    if (snapMousePerpendicular(pointer, snapped)) {
        m_snapType = Perpendicular;
        return true;
    }
    return false;
}

bool DrawSnapper::snapMouseColinear(const Vec2d& pointer, Vec2d& snapped) const
{
    return snapToLine(pointer, m_direction, snapped);
}

bool DrawSnapper::snapMousePerpendicular(const Vec2d& pointer, Vec2d& snapped) const
{
    // A quarter turn of the direction: (1,0) becomes (0,-1). The projection can be negative, so
    // both sides of the end point are covered.
    return snapToLine(pointer, Vec2d(m_direction.y, -m_direction.x), snapped);
}

bool DrawSnapper::snapToLine(const Vec2d& pointer, const Vec2d& direction, Vec2d& snapped) const
{
    if (direction.x == 0.0 && direction.y == 0.0)
        return false;
    const double t = dot(direction, pointer - m_end);
    const Vec2d foot = m_end + direction * t;
    const double fromStart = (m_start - foot).length();
    const double fromEnd = (m_end - foot).length();
    // Keeps feet beyond the end: with start (0,0) and end (10,0), a foot at x = 12 passes, while x
    // = 7 and x = -12 are refused.
    if (fromStart < fromEnd || fromStart < (m_start - m_end).length())
        return false;
    const double across = (pointer - foot).length();
    if (across >= m_verticalTolerance)
        return false;
    // With tolerances of 0.5 across and 2 along, a foot 1 m past the end allows an offset below
    // 0.25.
    if (fromEnd < m_horizontalTolerance) {
        // The wedge with its tip at the end point; at the tip only the end
        // point itself is inside.
        if (fromEnd == 0.0 ? across > 0.0 : across / fromEnd >= double(m_verticalTolerance / m_horizontalTolerance))
            return false;
    }
    snapped = foot;
    return true;
}

} // namespace kvon
