#pragma once

// Helps a drawing tool continue a line: snaps a pointer position (local plan
// coordinates) onto the straight extension of the last drawn segment beyond
// its end point (colinear) or onto the perpendicular through the end point,
// within tolerances given in pixels and turned into metres by the pixel
// scale at the drawing location. Near the end point the accepted region
// narrows to a wedge with its tip there. A plain value.

#include <Oriv_Platform/Math/Vec.h>

namespace kvon {

class DrawSnapper {
public:
    enum SnapType { NoSnap = 0, Colinear = 1, Perpendicular = 2 };

    DrawSnapper(const Vec2d& start, const Vec2d& end, const float& pixelInOneMeter, const int& pixelVerticalTol,
                const int& pixelHorizontalTol);

    const Vec2d& getLocalLineStartPt() const { return m_start; }
    const Vec2d& getLocalLineEndPt() const { return m_end; }
    void setLocalLineStartPt(const Vec2d& point);
    void setLocalLineEndPt(const Vec2d& point);

    int getPixelVerticalTol() const { return m_pixelVerticalTol; }
    int getPixelHorizontalTol() const { return m_pixelHorizontalTol; }
    int getPixelInOneMeter() const { return int(m_pixelInOneMeter); }
    // Values of 0 or less are ignored.
    void setPixelVerticalTol(int pixels);
    void setPixelHorizontalTol(int pixels);
    void setPixelInOneMeter(float pixels);

    SnapType getSnapType() const { return m_snapType; }
    // True: `snapped` is the pointer snapped onto the extension or the
    // perpendicular, and getSnapType says which. False: `snapped` is left
    // alone; without usable tolerances the snap type is left too.
    bool snapMouseLocation(const Vec2d& pointer, Vec2d& snapped);

private:
    bool snapMouseColinear(const Vec2d& pointer, Vec2d& snapped) const;
    bool snapMousePerpendicular(const Vec2d& pointer, Vec2d& snapped) const;
    bool snapToLine(const Vec2d& pointer, const Vec2d& direction, Vec2d& snapped) const;
    void updateDirection();

    Vec2d m_start;
    Vec2d m_end;
    Vec2d m_direction;
    float m_verticalTolerance = 0.0f;
    float m_horizontalTolerance = 0.0f;
    int m_pixelVerticalTol;
    int m_pixelHorizontalTol;
    float m_pixelInOneMeter;
    SnapType m_snapType = NoSnap;
};

} // namespace kvon
