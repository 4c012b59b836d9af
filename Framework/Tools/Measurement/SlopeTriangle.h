#pragma once

// The right-angled triangle under a two-point slope measurement (local
// coordinates, z up): start A, end B and the corner C = (B.x, B.y, A.z), so
// A->C is level at the start's elevation and C->B is plumb. Also the slope
// figure and its label text.

#include <Oriv_Platform/Math/Vec.h>

#include <string>

namespace kvon {

class LineMeasurementData;
class PolylineMeasurementData;

class SlopeTriangle {
public:
    // The line each element draws; the values are fixed.
    enum Element {
        VerticalLeg = 0,   // end point to corner point
        HorizontalLeg = 1, // corner point to start point
        SlopeLine = 2      // start point to end point
    };

    // False, leaving `out` unchanged, unless the data holds exactly two points.
    static bool fromData(const PolylineMeasurementData& data, SlopeTriangle& out);

    const Vec3d& start() const { return m_start; }
    const Vec3d& end() const { return m_end; }
    const Vec3d& corner() const { return m_corner; }

    // The two points of a leg: (B, C) for the vertical leg, (C, A) for the
    // horizontal one, (A, B) for the slope line.
    LineMeasurementData element(Element which) const;

    // Rise over run; 0 when the run is at most 1e-4 (a plumb line has no
    // finite slope to show).
    double slope() const;

    // The slope in percent rounded to hundredths, halves upward.
    static double roundedPercent(double slope);
    // The rounded percentage in six significant digits and a percent sign
    // ("20%", "12.35%", "-10%", "12345.7%"), whatever the locale.
    static void percentText(double slope, std::wstring& out);

private:
    Vec3d m_start;
    Vec3d m_end;
    Vec3d m_corner;
};

} // namespace kvon
