#pragma once

// The contour lines a canvas draws over its ground layers: whether they are
// shown, the lines (colour, width in pixels), the shadow under them, the
// minor and major intervals used within the custom interval distance and
// the elevation labels. A canvas hands out a copy
// (ICanvas::getRenderingEffectConfig) and takes the changed copy back whole
// (setRenderingEffect). Plain data and maths: no GL.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/Units/UnitTypes.h>

#include <cstdint>

namespace kvon {

class ContourLinesConfig {
public:
    // The identifier of the annotation text style of the elevation labels.
    static constexpr int32_t elevationTextStyle = 7;

    bool displayContours = false;
    Color lineColor{127, 106, 79, 255};
    float lineThickness = 1.0f;     // pixels
    Color shadowColor{0, 0, 0, 128};
    float shadowThickness = 0.0f;   // pixels the shadow reaches beyond the line on each side
    bool displayElevationText = true;
    int elevationTextMultiplicity = 2; // labels per contour line and screen
    // Drawn over what is draped on the ground (terrain overlays, areas, roads
    // lying on it) instead of on the bare ground beneath them; what stands
    // on the ground still hides them.
    bool displayAsOverlay = false;

    double minorInterval() const { return m_minorInterval; }
    double majorInterval() const { return m_majorInterval; }
    double customIntervalRange() const { return m_customIntervalRange; }
    // Intervals below 0.01 m (or not numbers) are raised to it, a major
    // interval below the minor one to the minor one, so no input makes the
    // lines infinitely dense. The range keeps anything above 0; less gives 1.
    void setMinorInterval(double interval);
    void setMajorInterval(double interval);
    void setCustomIntervalRange(double range);

    // The intervals, the custom interval distance and the elevation labels
    // are in the length unit of the culture: metres, or feet for imperial.
    // The numbers stay; what they mean follows the culture, as the settings
    // panel shows them with the culture's unit.
    UnitCulture unitCulture() const { return m_unitCulture; }
    void setUnitCultureAndIntervals(UnitCulture culture);
    // Metres per unit of the culture.
    double lengthUnitMeters() const;

    // The minor and major intervals, in metres, for a camera `distance` (metres) from what it
    // looks at: the set ones within the custom interval distance; beyond it
    // both grow by the power of ten that keeps the lines about as dense on
    // the screen as at the edge of the range.
    Vec<2, double> intervalsAt(double distance) const;

    // The local vertical at `origin` and the elevation of `origin` itself,
    // so that the elevation of origin + p is elevation + dot(p, up) near it:
    // +z and the z coordinate in a model's own frame; in an earth-centred
    // frame the ellipsoid's normal and the height above the ellipsoid.
    struct Vertical {
        Vec<3, double> up;
        double elevation = 0.0;
    };
    static Vertical verticalAt(const Vec<3, double>& origin, bool geocentric);

    bool operator==(const ContourLinesConfig& other) const;
    bool operator!=(const ContourLinesConfig& other) const { return !(*this == other); }

private:
    double m_minorInterval = 1.0;
    double m_majorInterval = 5.0;
    double m_customIntervalRange = 200.0;
    UnitCulture m_unitCulture = UC_Metric;
};

} // namespace kvon
