#pragma once

// The plan area that graded roads draw themselves (their surface and side
// slopes out to the daylight lines), and building pads (their top and their
// grading's faces), so the ground mesh can leave it to them: a lattice cell far coarser than the road would otherwise span a
// shallow cut at the surveyed heights around it and rise over the road.
// Read once per ground tile; any thread.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>
#include <Oriv_Platform/Math/Vec.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kvon {

class Database;
class DatabaseTable;
class GeometryBuffer;
struct StoredTerrainOperation;

class GradedRoadCover {
public:
    // The roads graded by `rows` that reach `area`, as the tile generator
    // draws them (3-D road rows, cut back to their junctions), but those of
    // hidden data sources or hidden sketched classes, and the junctions they
    // meet. `step` buckets the
    // triangles (the lattice's cell size).
    // `sectioned` tells, for a road drawn by its components' or its
    // style's sections (from its row, definition's guid and style), how far
    // its section's top may dip below its gradings' footprints (a gutter):
    // the ground under it lies that much lower; NaN for a road drawn from
    // its footprints.
    using Sectioned = std::function<double(const ClassFeatureID& road, const std::wstring& parentGuid,
                                           const std::wstring& style)>;
    GradedRoadCover(const Database* db, const std::vector<StoredTerrainOperation>& rows, const BBox2d& area,
                    double step, const std::set<std::wstring>& hiddenSources,
                    const std::unordered_set<ClassID>& hiddenSketched, const Sectioned& sectioned = {});

    bool empty() const { return m_triangles.empty(); }
    // Whether a drawn road reaches into the box.
    bool meets(const BBox2d& box) const;
    // The box's area that no road covers, nor any of `holes` (cut-out
    // footprints) takes away, as triangles (plan, counter-clockwise, z 0);
    // none when they cover it all. False when it cannot be worked out (or
    // nothing meets the box): the caller keeps the box whole.
    bool uncovered(const BBox2d& box, std::vector<Vec3d>& triangles,
                   const std::vector<const GeometryBuffer*>& holes = {}) const;
    // The same where no road is: the box without `holes`.
    static bool Outside(const BBox2d& box, const std::vector<const GeometryBuffer*>& holes,
                        std::vector<Vec3d>& triangles);
    // The ground under what the roads draw, as triangles a little below it:
    // the graded ground there, for whatever finds the ground's height, hidden
    // by the road. Only those whose centre `mine` takes.
    void under(const std::function<bool(double x, double y)>& mine, std::vector<Vec3d>& triangles) const;
    // The roads' side slopes meeting the box, at their own heights
    // (counter-clockwise in plan), as the tile generator draws them.
    void slopes(const BBox2d& box, std::vector<Vec3d>& triangles) const;

    // How far the ground under a road's surface and slopes lies below them.
    static constexpr double kGradedCoverBelow = 0.05;

private:
    // Graded building pads: their top and faces (PadGradingMesh.cpp).
    void addPads(const Database* db, const std::vector<StoredTerrainOperation>& rows, const BBox2d& area,
                 const std::set<std::wstring>& hiddenSources, const std::unordered_set<ClassID>& hiddenSketched);
    std::vector<int64_t> candidates(const BBox2d& box) const;
    void add(const Vec3d& a, const Vec3d& b, const Vec3d& c, const BBox2d& area, double below, bool slope = false);

    struct Triangle {
        Vec3d a, b, c;
        BBox2d box;
        double below = 0.0;
        bool slope = false; // a side slope, not the road's surface
    };
    std::vector<Triangle> m_triangles;
    double m_step = 1.0;
    std::map<std::pair<int64_t, int64_t>, std::vector<int64_t>> m_buckets;
};

} // namespace kvon
