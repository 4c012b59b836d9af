#pragma once

// A horizontal alignment defined by its vertices: a start point, points of
// intersection (PIs) and an end point. A PI carries no curve, a circular arc
// or spiral-arc-spiral (unequal spirals allowed). The lines, arcs and
// clothoids between are derived from the vertices after every edit; an edit
// that would make two curves overlap, or that a PI's deflection cannot carry,
// is refused and leaves the alignment as it was.
//
// Stations run from startStation() along the elements; offsets are positive
// to the right of the direction of travel. Angles are radians.

#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_DesignGeometryCore/Kernel/HCurve.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvon::DesignGeom {

// One vertex and what it carries. The GUIDs and ids are those of the
// elements the vertex owns; they live on the vertex so that an element that
// vanishes for a moment (a tangent of zero length) comes back as itself.
struct HVertex {
    Vec2d point;
    HPIType type = HPIType::None;
    double radius = 0.0;
    double spiralLength1 = 0.0;
    double spiralLength2 = 0.0;

    std::string lineGuid; // the tangent leaving this vertex
    std::string arcGuid;
    std::string spiralInGuid;
    std::string spiralOutGuid;
    std::uint32_t lineId = 0;
    std::uint32_t arcId = 0;
    std::uint32_t spiralInId = 0;
    std::uint32_t spiralOutId = 0;
};

// What an edit changed, by element GUID. A GUID is in at most one of the
// three collections; recording it again replaces what is stored. An element
// whose only change is its station (an earlier element grew) is unchanged.
struct CurveChangeInfo {
    std::map<std::string, HCurve> added;
    std::map<std::string, HCurve> deleted;
    std::map<std::string, HCurve> modified;

    void clear();
    bool empty() const { return added.empty() && deleted.empty() && modified.empty(); }
    void recordAdded(const HCurve& c);
    void recordDeleted(const HCurve& c);
    void recordModified(const HCurve& c);
};

// Result of locating a point on the alignment.
struct HLocation {
    double station = 0.0;
    double offset = 0.0;
    Vec2d point;     // nearest point on the alignment
    double heading = 0.0;
    int element = -1;
};

class HAlignment {
public:
    HAlignment();
    // Vertices without curves; fewer than two points, or two coincident
    // neighbours, give an empty alignment.
    explicit HAlignment(const std::vector<Vec2d>& points, double startStation = 0.0);

    // --- vertices -----------------------------------------------------------
    std::size_t vertexCount() const { return m_vertices.size(); }
    const HVertex& vertex(std::size_t i) const { return m_vertices[i]; }
    const std::vector<HVertex>& vertices() const { return m_vertices; }
    // Replaces all vertices by points without curves.
    StatusCode setPoints(const std::vector<Vec2d>& points);

    // Tangent lengths (PI to curve start, PI to curve end) and the signed
    // deflection (positive turning left) at a vertex; 0 at the ends.
    double tangentIn(std::size_t i) const;
    double tangentOut(std::size_t i) const;
    double deflection(std::size_t i) const;
    HorizontalConstraintType getHorizontalConstraintType(std::size_t i) const;
    CurveValues curveValues(std::size_t i) const;

    // --- elements and stations ----------------------------------------------
    const std::vector<HCurve>& elements() const { return m_elements; }
    const HCurve* getCurve(const std::string& guid) const;
    int elementIndex(const std::string& guid) const;
    int elementIndex(DesignGeomElementID id) const;
    // Index of the element of a vertex's curve (the arc of an arc, the first
    // spiral of a spiral-arc-spiral), -1 when it has none.
    int curveElementOfVertex(std::size_t i) const;

    double startStation() const { return m_startStation; }
    void setStartStation(double station);
    double length() const { return m_length; }
    double endStation() const { return m_startStation + m_length; }

    // Element at a station (the later one at a shared end), -1 outside.
    int elementAt(double station) const;
    bool pointAt(double station, Vec2d& point, double* heading = nullptr) const;
    // Station and offset of a point whose foot lies on the alignment; false
    // when its nearest point is an end and the point lies beyond it by more
    // than the tolerance, or when the alignment is empty.
    bool getStationOffset(const Vec2d& p, double& station, double& offset, double tolerance = 1e-4) const;
    bool locate(const Vec2d& p, HLocation& location, double tolerance = 1e-4) const;
    int nearestElement(const Vec2d& p) const;
    BBox<2, double> getHBBox(std::size_t element) const;
    std::vector<Vec2d> tessellate(double chordTolerance) const;

    // --- control points -----------------------------------------------------
    std::vector<std::pair<CONTROL_POINT_ID, eGripType>> getConstraintControlIds() const;
    bool getControlPoint(const CONTROL_POINT_ID& id, Vec2d& point) const;

    // --- edits (each refused edit changes nothing) ---------------------------
    // Start, end and PI grips move their vertex; curve start, end and
    // middle grips move the end or middle of an arc (a new radius).
    StatusCode moveControlPoint(const CONTROL_POINT_ID& id, const Vec2d& point);
    StatusCode moveVertex(std::size_t i, const Vec2d& point);
    // The curve's start (or end) slides to the foot of `point` on its
    // tangent; the radius follows. RadiusTooLarge when it would overlap.
    StatusCode moveCurveEnd(std::size_t i, const Vec2d& point, bool atStart);
    // The curve's middle moves to `point`'s distance from the PI; the
    // radius follows (spirals kept). RadiusTooLarge when it would overlap.
    StatusCode moveCurveMid(std::size_t i, const Vec2d& point);
    // The largest radius the PI's curve (an arc where it has none) can take
    // with its spirals and its neighbours' curves kept: its tangents then
    // reach the neighbours' curves. 0 when no radius fits.
    double maxRadius(std::size_t i) const;
    // The same for the PI between two consecutive tangents, given as
    // element indexes; 0 when they are not such a pair.
    double getMaxRadiusBetweenElements(std::size_t first, std::size_t second) const;

    StatusCode insertPI(std::size_t before, const Vec2d& point);
    // Deleting the start or end makes its neighbour the new end, which then
    // carries no curve. A line keeps at least two vertices.
    StatusCode deletePI(std::size_t i);
    // The vertex within tolerance of a plan position.
    StatusCode deletePI(const Vec2d& position, double tolerance = 1e-4);
    // Adds a curve at a PI that has none (addPICurve).
    StatusCode addPICurve(std::size_t i, const CurveValues& values);
    // Sets (adds or replaces) the curve of a PI.
    StatusCode setPICurveValues(std::size_t i, const CurveValues& values);
    // Several PIs' curves in one solve (one at a time solves the whole
    // alignment for each); all or none are set.
    StatusCode setPICurveValues(const std::vector<std::pair<std::size_t, CurveValues>>& curves);
    StatusCode deleteCurve(std::size_t i);
    // Arc: its length through the radius; spiral: its own length; first or
    // last tangent: moves the start or end point along it. Inner tangents
    // follow their PIs and refuse.
    StatusCode setElementLength(std::size_t element, double length);
    StatusCode setElementRadius(std::size_t element, double radius);

    // What the last accepted edit changed.
    const CurveChangeInfo& lastChanges() const { return m_changes; }

    // Gives the elements the GUIDs and ids they had when stored: one entry
    // per vertex, read from its GUID and id fields (points and curves are
    // ignored). Fields of elements a vertex does not carry are dropped.
    // InvalidValue, and nothing changes, when the count differs, a GUID
    // lacks its id (or the other way round), or a GUID or id repeats.
    StatusCode restoreElementIds(const std::vector<HVertex>& stored);

private:
    struct Solved {
        double deflection = 0.0;
        double tangentIn = 0.0;
        double tangentOut = 0.0;
    };

    StatusCode solveVertex(std::size_t i, Solved& out) const;
    StatusCode rebuild();
    // Runs an edit on the vertices; keeps it when the result solves, else
    // puts everything back.
    template <typename Edit>
    StatusCode applyEdit(Edit edit);
    void ensureIds(HVertex& v);
    void diffInto(const std::vector<HCurve>& before);

    std::vector<HVertex> m_vertices;
    std::vector<Solved> m_solved;
    std::vector<HCurve> m_elements;
    std::vector<double> m_elementStarts;
    double m_startStation = 0.0;
    double m_length = 0.0;
    std::uint32_t m_nextElementId = 1;
    CurveChangeInfo m_changes;
};

} // namespace kvon::DesignGeom
