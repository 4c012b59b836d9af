#pragma once

// A vertical profile: points of vertical intersection (PVIs) at stations with
// elevations, joined by grades, with a symmetric parabolic curve of length L
// centred on any inner PVI. The first and last PVIs are the profile's ends
// and carry no curve. Grades are rise over run (0.02 is 2 %); K is the curve
// length per percent of grade change. A refused edit changes nothing.

#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_ModelCore/VerticalCurveProperties.h>

#include <utility>
#include <vector>

namespace kvon::DesignGeom {

struct PVI {
    double station = 0.0;
    double elevation = 0.0;
    double curveLength = 0.0;
};

enum class VElementKind : std::int32_t { None = 0, Tangent = 1, Curve = 2 };

// The element at a station: elements are numbered from 1 in station order
// (tangents and curves); `pvi` is the PVI the tangent leaves or the curve's PVI.
struct ProfileGeomData {
    int elementNumber = 0;
    VElementKind kind = VElementKind::None;
    int pvi = -1;
};

// One record for both sides: the model core's interface hands it out as the
// kernel fills it.
using VerticalCurveProperties = ModelCore::VerticalCurveProperties;

class VProfile {
public:
    VProfile() = default;
    // PVIs in station order; an invalid list (fewer than two, stations not
    // increasing, curves that do not fit) gives an empty profile.
    explicit VProfile(const std::vector<PVI>& pvis);

    std::size_t getPVICount() const { return m_pvis.size(); }
    const PVI& pvi(std::size_t i) const { return m_pvis[i]; }
    const std::vector<PVI>& pvis() const { return m_pvis; }
    bool isEmpty() const { return m_pvis.size() < 2; }
    double startStation() const { return m_pvis.empty() ? 0.0 : m_pvis.front().station; }
    double endStation() const { return m_pvis.empty() ? 0.0 : m_pvis.back().station; }

    // Grade into and out of a PVI; 0 at the ends where there is none.
    double gradeIn(std::size_t i) const;
    double gradeOut(std::size_t i) const;
    // Elevation and grade at a station; false outside the profile.
    bool elevationAt(double station, double& elevation, double* grade = nullptr) const;
    ProfileGeomData getGeomDataAtStation(double station) const;
    // The element of that number (as getGeomDataAtStation numbers them);
    // kind None when there is none.
    ProfileGeomData getGeomDataOfElement(int number) const;
    bool getPVIProperties(std::size_t i, VerticalCurveProperties& properties) const;

    // Control points with grip kinds: the PVIs, and the start, middle and end
    // of each curve.
    std::vector<std::pair<CONTROL_POINT_ID, eGripType>> getVerticalControlIds() const;
    bool getVerticalControlPoint(const CONTROL_POINT_ID& id, double& station, double& elevation) const;

    // --- edits -------------------------------------------------------------
    // A new PVI on a tangent, between the ends; CurvesOverlap inside a curve.
    StatusCode insertPVI(double station, double elevation);
    StatusCode deletePVI(std::size_t i);
    // UnableToFit when the curve does not fit between its neighbours' curves.
    StatusCode addVerticalCurve(std::size_t i, double length);
    // The longest curve that fits between the neighbours' curves.
    StatusCode addVerticalCurve(std::size_t i);
    StatusCode deleteVerticalCurve(std::size_t i);
    StatusCode setCurveLength(std::size_t i, double length);
    // Moves a PVI; refused when the stations would leave their order or a
    // curve would overlap its neighbour.
    StatusCode movePVI(std::size_t i, double station, double elevation);
    // The longest curve that fits at a PVI with its neighbours' curves kept.
    double maxCurveLength(std::size_t i) const;

    // A profile through ground samples (station, elevation) that keeps every
    // sample within `tolerance` of its elevation: PVIs where the samples
    // bend (Douglas-Peucker on the elevation error), then at each inner PVI
    // the longest curve that keeps its samples within tolerance.
    // TooFewSamples with fewer than two distinct stations.
    static StatusCode createBestFit(std::vector<std::pair<double, double>> samples, double tolerance,
                                    VProfile& result);

private:
    static StatusCode validate(const std::vector<PVI>& pvis);
    StatusCode apply(std::vector<PVI> pvis, StatusCode onOverlap);

    std::vector<PVI> m_pvis;
};

} // namespace kvon::DesignGeom
