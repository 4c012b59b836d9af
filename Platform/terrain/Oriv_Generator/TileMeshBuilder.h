#pragma once

// TileMeshBuilder: builds one tile's feature meshes (areas, lines, junctions, points, prisms),
// each draped on or lifted off the tile's ground.

#include "TileMeshGeneratorImpl.h"
#include "TileMeshRibbons.h"
#include "GradedRoadCover.h"
#include "TileModelPlacements.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/JunctionSurface.h>
#include <Oriv_Data/RoundaboutLayout.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <functional>
#include <map>
#include <optional>

namespace kvon {

namespace tilemeshgen {

// A line or area whose points lie within this of the ground lies on it.
constexpr double kMeshOnGround = 1.0;

// Builds one tile's feature meshes.
class TileMeshBuilder {
public:
    TileMeshBuilder(const MeshGround& ground) : m_ground(ground) {}

    SceneMesh open;   // surfaces seen from one side or both
    // Model files drawn in full at every level of detail (Direct Display).
    SceneMesh wholeModels;
    // Point-cloud markers alone, thinned from afar by their own rule.
    SceneMesh points;
    // The surfaces of water areas (open too), marked as water for the
    // renderer's realistic water; `addingWater` sends an area's there.
    SceneMesh water;
    bool addingWater = false;
    // The area being added stands just over its own corners' heights even
    // where they lie near the ground (a pad's top is the level graded round
    // it); an area without heights is draped as any other.
    bool addingOwnLevel = false;
    // Underlay areas by rank (UnderlayRank - 1): drawn first, under the open
    // surfaces, a higher rank over a lower one.
    SceneMesh under[TileMeshGenerator::UnderlayRanks];
    // Their pieces lying on graded roads' side slopes, at the slopes' heights.
    SceneMesh onSlopes[TileMeshGenerator::UnderlayRanks];
    // Roads' side slopes: reshaped ground, under the underlays' pieces.
    SceneMesh earthwork;
    SceneMesh closed; // markers and prisms: seen from outside only
    std::shared_ptr<const TilePartMesher> parts; // null: parts are markers
    // The tile's area when the feature drawn is shared by the tiles it
    // meets: a draped triangle is cut over this area's cells (other tiles
    // draw the rest); empty: whole.
    BBox2d cutBox;
    // The graded roads meeting the tile, whose slopes underlays lie on; null: none.
    const GradedRoadCover* graded = nullptr;

    // The texture of the feature being added (null: none), with the colour
    // its style gives it: laid on what is drawn in that colour (not on a
    // theme's colour, nor on cut and fill).
    const SceneTexture* texture = nullptr;
    void emit(SceneMesh& mesh, const ObjectInfo& object, const std::vector<Vec3d>& corners,
              const std::vector<uint32_t>& indices, const Color& color, const SceneTexture* own = nullptr);

    double groundZ(double x, double y) const { return m_ground.elevation(x, y); }
    double drawnGroundZ(double x, double y) const { return m_ground.drawnElevation(x, y); }

    void addArea(const ObjectInfo& object, const GeometryBuffer& g, const Color& color, double top,
                 int underlay = 0);

    // As addLine draws a road lying on the ground: its height above the
    // terrain kept over the ground mesh.
    double lieOnGround(double x, double y, double z) const;

    // A junction's surface at the heights of the roads it meets (lying on
    // the ground where an arm's road does), its triangles cut small enough
    // to follow a road's crown and grade and the ramps between the roads.
    // With `onGround` (no road of it graded) the whole surface lies on the
    // ground within kMeshOnGround, as the roads' ribbons do: a crowned
    // surface at their heights sinks its edges under that ground.
    bool addJunction(const ObjectInfo& object, const GeometryBuffer& g, const JunctionSurface& surface,
                     const Color& color, bool onGround);

    // Plan triangles laid on a junction's surface (the ground where it has
    // none), cut small enough to follow it, `rise` over it.
    bool addOnSurface(const ObjectInfo& object, const std::vector<Vec3d>& triangles, const JunctionSurface* surface,
                      bool onGround, double rise, const Color& color);

    // An intersection's turn arrows, painted on its approach lanes: on its
    // surface (the ground where it has none), a little over the roads.
    bool addTurnArrows(const ObjectInfo& object, const std::wstring& record, const JunctionSurface* surface,
                       bool onGround, bool keepRight);

    // A roundabout drawn from its layout: its roadway (circulatory and arms)
    // in the junction's colour, the apron in concrete, the raised island and
    // splitters in grass, each standing its rise over the surface. A theme's
    // colour paints every piece.
    bool addRoundabout(const ObjectInfo& object, const RoundaboutLayout& layout,
                       const std::optional<JunctionSurface>& surface, const Color& color, bool themed, bool onGround);

    void addLine(const ObjectInfo& object, const GeometryBuffer& line, const Color& color, double width,
                 const MeshRibbonTaper* taper = nullptr, const MeshRibbonSides* sides = nullptr);

    // Whether a road of a junction record is graded (drawn at its own
    // heights over a ground cut to it).
    bool anyGraded(const std::wstring& junction) const;

    // The gradings filed under a feature, in their order; empty without.
    std::vector<std::shared_ptr<const Grading>> gradingsOf(const ObjectInfo& object) const;

    // A graded road's surface from its gradings' footprints, at its own
    // heights (never draped on a ground that the lattice draws coarser than
    // the grading), and its side slopes in the cut and fill colours (all in
    // `themed` where given). With style zones (where each starts along
    // `line`, its colour), each piece of the surface takes its zone's. False,
    // with nothing drawn, when no grading has a footprint.
    bool addGradedRoad(const ObjectInfo& object, const std::vector<std::shared_ptr<const Grading>>& gradings,
                       const Color& color, const Color* themed, const GeometryBuffer& line,
                       const std::vector<std::pair<double, Color>>& zones,
                       const std::vector<std::pair<double, double>>& cuts = {},
                       const std::function<Color(const std::wstring&)>& materialColor = {});

    // Its side slopes from its edge out to its daylight line, but where a
    // junction's surface takes the road's place (`cuts` along `line`).
    // Its retaining walls in their material's colour (`materialColor`),
    // else in concrete.
    void addGradingFaces(const ObjectInfo& object, const std::vector<std::shared_ptr<const Grading>>& gradings,
                         const Color* themed, const GeometryBuffer* line = nullptr,
                         const std::vector<std::pair<double, double>>& cuts = {},
                         const std::function<Color(const std::wstring&)>& materialColor = {});
    // The part each grading found by gradingsOf is filed as (its grading
    // zone's): a pick on its faces names it.
    ObjectInfo gradingPart(const ObjectInfo& object, const Grading& grading) const;

    // The road section provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadSectionProvider* roadSections = nullptr;
    const TileMeshGenerator::TextureProvider* textures = nullptr; // null: none

    // A component road: its style's section swept along each of its lines
    // (pieces no longer than a lattice cell, so it follows the ground), each
    // part in its colour, or all in `themed`. False when the style gives no
    // section: the caller draws a ribbon.
    bool addRoadSection(const ObjectInfo& object, const GeometryBuffer& g, const std::wstring& styleId,
                        const Color* themed, const std::vector<std::shared_ptr<const Grading>>& gradings = {});

    // The points of g from `first` on that a section is swept along:
    // pieces no longer than a lattice cell, so it follows the ground, each
    // 2-D point on the drawn ground raised by `lift`. Over a level
    // placeholder (no terrain) nothing cuts the ground for a 3-D road
    // either: one lying on it (within kMeshOnGround) keeps its height above
    // it, raised by `lift` too, or its lanes would sink under the plane.
    // `along` gets each point's share (0..1) of the way.
    std::vector<Vec3d> sweptCentreline(const GeometryBuffer& g, size_t first, size_t count, bool is3D, double lift,
                                       std::vector<double>* along) const;

    // The stretch provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadStretchProvider* roadStretches = nullptr;
    // The road model provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadModelProvider* roadModels = nullptr;
    // The transition provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadTransitionProvider* roadTransitions = nullptr;
    // The railway width provider of this tile's generation; null: none.
    const TileMeshGenerator::RailwayWidthProvider* railwayWidths = nullptr;
    // The side width provider of this tile's generation; null: none.
    const TileMeshGenerator::RoadSideWidthProvider* roadSideWidths = nullptr;
    // The models placed at point features, per model.
    std::optional<TileModelPlacements> placements;
    // Whether styles place their models (else points keep their markers).
    bool placing() const { return placements && placements->isActive(); }

    // A component road whose section changes along its line: each stretch
    // swept with its parts blending from one end's outline to the other's.
    // False when the provider gives none: the caller sweeps the style's.
    // `definitionRow`: the definition that keeps the components, when the
    // drawn row is not the definition itself; `gradings`: the road's, whose
    // footprints tilt its sides on a superelevated curve.
    bool addRoadStretches(const ObjectInfo& object, const Database* db, const GeometryBuffer& g, const Color* themed,
                          int64_t definitionRow = -1, const std::vector<std::pair<double, double>>& cuts = {},
                          const std::vector<std::shared_ptr<const Grading>>& gradings = {});

    // The models along a component road, on its drawn centreline: each
    // placement an instance of its style's model, picked as its decoration.
    // Without a caller taking instances they are not drawn (as a point
    // feature's model is not).
    void addRoadModels(const ObjectInfo& object, const Database* db, int64_t definitionRow,
                       const std::vector<Vec3d>& line);

    // The style's model at each point (a 2-D point on the ground); false
    // when the style places none.
    bool addPlacedModels(const ObjectInfo& object, ClassType type, const GeometryBuffer& g, const std::wstring& style,
                         const Mat4d& own);

    void addPoints(const ObjectInfo& object, const GeometryBuffer& g, const Color& color);

private:
    std::map<std::wstring, std::optional<TileMeshGenerator::RoadSection>> m_sections; // per style id
    mutable std::map<const Grading*, int64_t> m_gradingParts; // filled by gradingsOf

    // Whether a point of a line or area lies on the ground, and how high
    // above it: a 2-D one is draped; a 3-D one lies on it within
    // kMeshOnGround of the terrain (of the ground drawn where no terrain
    // reaches).
    bool lineAboveGround(const GeometryBuffer& g, const Vec3d& p, double& above) const;

    // A point of a 3-D line or point at its own height, of a 2-D one on
    // the ground.
    Vec3d at(const GeometryBuffer& g, size_t i) const;

    // `underlay`: the area's UnderlayRank, 0 for none.
    void addPolygon(const ObjectInfo& object, const GeometryBuffer& polygon, const Color& color, double top,
                    int underlay = 0);

    // An underlay area's plan triangles where they lie over graded roads'
    // side slopes in the tile's cells: each piece in the plane of its slope
    // (the renderer's offset alone lifts it: lifted, it would leave a band
    // at the slope's foot bare seen at a grazing angle), so the area shows
    // over the slopes as over the ground.
    void addOnSlopes(const ObjectInfo& object, const std::vector<Vec3d>& triangles, const Color& color, int underlay);

    // A draped area's triangles cut along the ground mesh's lattice cells
    // and their diagonals, each piece a flat over one flat triangle of the
    // ground: a triangle across cells cut through their folds, and the smooth
    // ground between the nodes dips under the mesh, which hid parts of an
    // area under the ground. Only the cells of the tile (cutBox) are cut;
    // past kMeshCutCells of them a triangle is cut in halves instead (at
    // most 4^5 pieces), each corner over the mesh. `above`
    // gives the height over the ground at a plan point (linear, so each
    // piece stays flat); by default DrapeOffset.
    // With `asGround`, in a cell the ground leaves to graded roads, over
    // the pieces it draws there (at their corners' heights), not the lattice.
    std::vector<Vec3d> draped(const std::vector<Vec3d>& triangles,
                              const std::function<double(double, double)>& above = {}, bool asGround = false) const;

    // Where a prism's walls start: on the ground, or at its roof where the
    // roof lies lower, so that no wall turns inside out; a roof sunk under
    // the ground everywhere keeps its walls up to the ground.
    Vec3d prismBase(const Vec3d& p, double top, bool sunk) const;

    // A closed prism, every face wound outwards: the roof up, the walls out
    // of the outer ring and into the holes, and a floor down. The ground
    // hides the floor from above, but a camera under the ground with the
    // ground layer hidden would otherwise look into a building whose back
    // faces are culled.
    void addPrism(const ObjectInfo& object, const GeometryBuffer& polygon, const Color& color, double top,
                  const std::vector<Vec3d>& roof);

    // Walls from the ground up to `top`, facing out of the outer ring and
    // into the holes.
    void addWalls(const GeometryBuffer& polygon, double top, bool sunk, std::vector<Vec3d>& corners,
                  std::vector<uint32_t>& indices) const;

    const MeshGround& m_ground;
};

} // namespace tilemeshgen

} // namespace kvon
