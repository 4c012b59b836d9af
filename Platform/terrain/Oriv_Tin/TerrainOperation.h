#pragma once

// Operations that reshape the terrain on behalf of a model object: a grading
// lays the terrain onto a footprint and ties it back to the ground around it
// within the grading limit; a cut-out takes the terrain away inside a
// footprint (a tunnel portal, an opening under a structure). The terrain
// library files them under their owner and applies them in the order they
// were added, each over the terrain the earlier ones left.

#include "SideSlopeProfile.h"

#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace kvon {

class Dom;
class GradingComponent;

class TerrainOperation {
public:
    // Stored with the operation; never renumber.
    enum Kind : int { GradingKind = 1, CutOutKind = 2 };

    virtual ~TerrainOperation();
    TerrainOperation(const TerrainOperation&) = delete;
    TerrainOperation& operator=(const TerrainOperation&) = delete;

    Kind kind() const { return m_kind; }
    // The footprint: the rings of the geometry (even-odd), in model
    // coordinates, z the elevation the terrain is laid onto.
    const GeometryBuffer& geometry() const { return m_geometry; }

    // Plan area where the operation can change the terrain.
    virtual BBox2d extent() const;
    // The terrain at (x, y) after the operation, from the terrain before it:
    // `has` tells whether there is terrain there at all.
    virtual void apply(double x, double y, bool& has, double& z) const = 0;

    // Its parameters (not the geometry) as a JSON body, and the operation
    // of a kind rebuilt from its geometry and body; null for an unknown kind
    // or a body that does not describe one.
    virtual void toDom(Dom& body) const;
    static std::shared_ptr<TerrainOperation> Create(int kind, const GeometryBuffer& geometry, const Dom& body);

    // Whether a plan point lies inside the footprint.
    bool contains(double x, double y) const;

protected:
    TerrainOperation(Kind kind, const GeometryBuffer& geometry);

    // Plan distance from the footprint's outline to (x, y), and the
    // outline's elevation at the nearest point; false without an outline.
    bool nearestOutline(double x, double y, double& distance, double& z) const;
    // The footprint's elevation at a point inside it.
    double footprintElevation(double x, double y) const;

private:
    Kind m_kind;
    GeometryBuffer m_geometry;
};

class Grading : public TerrainOperation {
public:
    // Where a road-side grading meets its neighbours along the road: the
    // lines its start and end boundaries slide along (the edge it is tied
    // to), its daylight line and the ids (owner parts) of the gradings
    // before and after it (-1: none). Kept with the grading's body.
    struct Boundaries {
        std::vector<Vec3d> startMovingLine;
        std::vector<Vec3d> endMovingLine;
        std::vector<Vec3d> daylight;
        int64_t previous = -1;
        int64_t next = -1;
    };

    // A component of a sloped kind ties the terrain back with its cut and
    // fill slopes (rise per run); any other kind blends over its grading
    // limit. A null component grades the footprint alone.
    Grading(const GeometryBuffer& geometry, std::shared_ptr<const GradingComponent> component);

    const std::shared_ptr<const GradingComponent>& component() const { return m_component; }
    double gradingLimit() const;
    // A transition blends between its neighbours' gradings.
    bool isTransition() const;
    const Boundaries& boundaries() const { return m_boundaries; }
    void setBoundaries(const Boundaries& boundaries) { m_boundaries = boundaries; }
    // The edge of the footprint the grading ties the terrain to, the
    // terrain it grades to its left. With a daylight line as well, only the
    // band between the two is graded (a road side's slope, which leaves the
    // other side of the road to its own grading); without, all round the
    // footprint within the grading limit.
    const std::vector<Vec3d>& tiedEdge() const { return m_edge; }
    void setTiedEdge(std::vector<Vec3d> edge);
    // The benches or wall a sloped grading's faces follow ("profile" in
    // the body); empty: its plain slopes.
    const SideSlopeProfile& profile() const { return m_profile; }
    void setProfile(const SideSlopeProfile& profile) { m_profile = profile; }
    // A polyline as the body keeps it: an array of [x, y, z]; reading
    // skips entries that are not three numbers. With `malformedAsOrigin`
    // (the grading's path keys) an array of another length is read as the
    // point (0, 0, 0) instead, so a path keeps its number of points.
    static Dom PointsToDom(const std::vector<Vec3d>& points);
    static std::vector<Vec3d> PointsFromDom(const Dom& list, bool malformedAsOrigin = false);

    BBox2d extent() const override;
    void apply(double x, double y, bool& has, double& z) const override;
    void toDom(Dom& body) const override;

private:
    // The terrain at a plan distance from the edge whose elevation there
    // is `edge`.
    void tieBack(double distance, double edge, double& z) const;
    bool inBand(double x, double y) const;
    double stripElevation(double x, double y) const;

    std::shared_ptr<const GradingComponent> m_component;
    Boundaries m_boundaries;
    SideSlopeProfile m_profile;
    std::vector<Vec3d> m_edge;
    std::set<std::pair<double, double>> m_edgeVertices; // the edge's corners in plan
};

class CutOut : public TerrainOperation {
public:
    explicit CutOut(const GeometryBuffer& geometry);

    void apply(double x, double y, bool& has, double& z) const override;
};

} // namespace kvon
