#pragma once

// Turns the features of a model into the meshes a graphics context draws,
// one tile of one tile set at a time, on whatever thread asks (several at
// once). No GL: it only fills SceneMesh data.
//
// What a tile draws, in model coordinates, z up:
// - the ground tile set: the ground, a mesh over the model's extent from its
//   elevation grid class (class type 102, one point per grid node) where it
//   has one, else flat at 0, with the terrain rasters of the class's rows
//   that name one (Uri, in the model's files folder) on top, each where it
//   reaches, later rows over earlier ones; the model's terrain operations
//   (gradings, cut-outs) applied over that in their order; and the features
//   of its classes draped on it.
// - areas: extruded as prisms up to their roof (RoofHeight, the roof's
//   elevation, or Height above the ground) where they have one, closed
//   (roof, walls, floor) and wound outwards whatever their rings' order,
//   so the renderer culls their back faces; else at their own z when they
//   are 3-D with a corner off the ground (over 1 m from it), else draped on
//   the ground (underlay areas always draped, under the rest: UnderlayOffset).
// - lines: ribbons of their width (a Width column, else by class type) at
//   their own z, or draped when they are 2-D; a road's or railway's blends
//   into the width of the one it meets over their transition lengths.
// - component roads (ClassType_ConstrainedDefinition lines) whose style
//   gives a cross section: that section swept along the line, else ribbons;
//   the models placed along them (their decorations) with them, as placed
//   models (generateTileWithInstances).
// - points: small octahedron markers; the rows of part classes that a part
//   mesher takes (setPartMesher), its solids; those whose style places a
//   3-D model (setPlacedModelProvider: trees, street furniture), that model
//   at each point, drawn as placed models (generateTileWithInstances).
// - point clouds (ClassType_PlatformPointCloud rows naming a LAS file, Uri,
//   in the model's files folder): the file's points, decimated to a budget,
//   each a small marker (PointCloudMesher) in the point colour provider's
//   colour, drawn by the tile that holds it.
// A feature is drawn once, by the tile that holds the centre of its box;
// it is not clipped, so it may reach over into the next tile. Its colour is
// the colour provider's, by default the colour of its class type.

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/RoundaboutLayout.h>
#include <Oriv_Generator/PointCloudMesher.h>
#include <Oriv_Generator/TilePartMesher.h>
#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/ITileMeshSource.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class Database;

class TileMeshGenerator : public ITileMeshSource {
public:
    static constexpr ClassType ElevationGridType = ClassType_TerrainSurface;
    // Draped areas and lines lie this far above the ground, so the ground
    // never shows through them.
    static constexpr double DrapeOffset = 0.05;
    // Areas that only mark out the ground (watersheds, land uses, soils,
    // project sites) lie under everything else on it: draped this far up,
    // drawn first, and giving way in a pick (SceneMesh::underlay).
    static constexpr double UnderlayOffset = 0.02;
    static bool IsUnderlayType(ClassType type);
    // Where an underlay area of `type` stacks among the others, 1 to
    // UnderlayRanks (SceneMesh::underlayRank); 0: no underlay.
    static int UnderlayRank(ClassType type);
    static constexpr int UnderlayRanks = 3;
    // Half the height of a point marker.
    static constexpr double MarkerRadius = 0.75;
    // Ground cells along the model's longer side, at most: a finer
    // elevation grid is sampled at every k-th node, a finer raster read
    // decimated.
    static constexpr int MaxGroundCells = 1024;

    // The database must outlive the generator's use. A negative level takes
    // the tile cache updater's (when it has this database registered) or
    // the updater's rule: the deepest level at which the model needs at
    // most 256 tiles.
    explicit TileMeshGenerator(Database* database, int level = -1);
    // Most tiles `tiles` lists; a tile set reaching over more lists none.
    static constexpr uint64_t MaxTiles = 4096;
    ~TileMeshGenerator() override;
    TileMeshGenerator(const TileMeshGenerator&) = delete;
    TileMeshGenerator& operator=(const TileMeshGenerator&) = delete;

    int tileLevel() const override;
    std::vector<TileCoords> tiles(const TileSetInfo& tileSet) const override;
    bool heldArea(const TileSetInfo& tileSet, BBox2d& area) const override;
    BBox2d tileArea(const TileCoords& tile) const override;
    std::vector<std::shared_ptr<const SceneMesh>> generateTile(const TileSetInfo& tileSet,
                                                               const TileCoords& tile) const override;
    // With the models placed at point features (setPlacedModelProvider).
    std::vector<std::shared_ptr<const SceneMesh>>
    generateTileWithInstances(const TileSetInfo& tileSet, const TileCoords& tile,
                              std::vector<std::shared_ptr<const ModelInstances>>& instances) const override;
    // The ground on every `spacing`-th lattice node inside the tile (its
    // edge cells and those around holes kept whole), the features as in full.
    std::vector<std::shared_ptr<const SceneMesh>> generateGroundTile(const TileSetInfo& tileSet,
                                                                     const TileCoords& tile,
                                                                     int spacing) const override;
    // Reads the ground again on next use, and answers the longitude-latitude
    // areas of the terrain operations added, changed or removed since the
    // ground last read: their ground tiles are out of date.
    std::vector<BBox2d> modelChanged() override;
    // Closes the model's idle readers: after a model's first batch of tiles
    // the tile workers' eight idle readers held about 22 MB of page cache.
    void releaseIdleMemory() override;
    // Underlay areas: draped on the ground and over graded roads' slopes.

    // The model it reads.
    const Database* database() const;

    // The ground's height at a model point, graded by the terrain
    // operations (where a cut-out took the terrain, the height it found).
    double groundElevation(double x, double y) const;
    // The height of the model's terrain (a raster, else the elevation grid,
    // with the terrain operations applied) at a model point; false where
    // neither reaches or a cut-out took the terrain away (groundElevation
    // then answers the ground drawn there).
    bool terrainElevation(double x, double y, double& z) const;
    // The same without the terrain operations: the surveyed terrain.
    bool surveyedElevation(double x, double y, double& z) const;
    // The lattice the ground mesh and its terrain heights follow: nodes at
    // anchor + (i, j) * step. False when the model has no ground extent.
    bool groundLattice(Vec2d& anchor, double& step) const;
    // The ground as surveyed, before any grading: the existing ground that
    // road profiles are designed against (flat where no terrain reaches).
    double surveyedGroundElevation(double x, double y) const;

    // The colour of a feature from its class type and its style id (the
    // ManualStyle column, else RuleStyle; empty without either). Called on
    // the generation threads, several at once.
    using ColorProvider = std::function<Color(ClassType type, const std::wstring& styleId)>;
    // Tiles generated from now on take their feature colours from it; null
    // restores the class colours.
    void setColorProvider(ColorProvider provider);
    // The texture of a style's material (its image file and the matrix from
    // model units to texture coordinates; the colour is the feature's): true
    // where it names one. Asked like the colour provider, once per style and
    // tile, and for the ground with ElevationGridType and the style that the
    // model's GroundMaterialKey names. The texture lies on the surfaces drawn
    // in the style's colour: roads, junctions, areas and their roofs and
    // walls, a pad's faces; not on a theme's colours. Null: no textures.
    using TextureProvider = std::function<bool(ClassType type, const std::wstring& styleId, SceneTexture& texture)>;
    void setTextureProvider(TextureProvider provider);
    // The model's setting naming the ground's material (the model's
    // default terrain style).
    static constexpr const char* GroundMaterialKey = "DefaultTerrainStyle";
    // A colour for one feature that overrides the style's (a theme's bucket
    // colour); false leaves the feature its style colour. Called on the
    // generation threads, several at once; null removes it.
    using FeatureColorProvider = std::function<bool(ClassID classId, int64_t featureId, Color& color)>;
    void setFeatureColorProvider(FeatureColorProvider provider);
    // The colour of each point of a point cloud (a point-cloud theme); null
    // gives the file's colours, else the class colour. Tiles generated from
    // now on take it.
    using PointColorProvider = PointCloudMesher::ColorProvider;
    void setPointColorProvider(PointColorProvider provider);
    // How big the points are drawn (1: their own marker size, n: n times
    // it) and how far clouds thin out (0: every point at every distance, n:
    // far tiles keep one point per n of their detail cells). Tiles generated
    // from now on take it.
    struct PointDisplay {
        int pointSize = 1;
        int reduction = 0;
        bool operator==(const PointDisplay& o) const { return pointSize == o.pointSize && reduction == o.reduction; }
    };
    void setPointDisplay(const PointDisplay& display);
    PointDisplay pointDisplay() const;
    // The cross section a component road is swept with: closed outlines
    // across it (x metres to the right of the line's direction, y metres up
    // from the line), each in its colour.
    struct RoadSection {
        struct Part {
            std::vector<Vec2d> outline;
            Color color;
            // The road's own component this part draws (a pick names it
            // as the feature part); 0: none of its own.
            int64_t component = 0;
            // Its material's texture (no image: none).
            SceneTexture texture = SceneTexture();
        };
        std::vector<Part> parts;
    };
    // The section of a component road's style id (ManualStyle, else
    // RuleStyle); false, or no parts, draws the road as a ribbon. Called on
    // the generation threads, several at once; null removes it.
    using RoadSectionProvider = std::function<bool(const std::wstring& styleId, RoadSection& section)>;
    void setRoadSectionProvider(RoadSectionProvider provider);
    // A component road whose section changes along it (zones, tapers, a
    // component's own material): stretches of its line, metres along it
    // from its first point, each with its section at both ends. A part's
    // outline blends from one end to the other, so both ends hold the same
    // parts with as many points each.
    struct RoadStretch {
        double from = 0.0;
        double to = 0.0;
        RoadSection atFrom;
        RoadSection atTo;
    };
    // The stretches of a component road's row; false, or none, sweeps its
    // style's section. Called on the generation threads, several at once;
    // null removes it.
    using RoadStretchProvider =
        std::function<bool(const Database* db, int64_t featureId, std::vector<RoadStretch>& stretches)>;
    void setRoadStretchProvider(RoadStretchProvider provider);
    // A model placed along a component road (its decorations): the
    // instanced model style that places it and where, from the style's
    // stand (the style's own transform about its anchor) to the model's
    // coordinates.
    struct RoadModel {
        std::wstring style;
        Mat4d placement;
        int64_t component = 0; // the road's own decoration it draws; 0: none
    };
    // The models placed along a component road's row, drawn where its
    // stretches are, on `line` (its drawn centreline: model coordinates,
    // on the road's surface), each an instance of its style's model
    // (setPlacedModelProvider; generateTileWithInstances). Called on the
    // generation threads, several at once; null removes it.
    using RoadModelProvider = std::function<bool(const Database* db, int64_t featureId, const std::vector<Vec3d>& line,
                                                 std::vector<RoadModel>& models)>;
    void setRoadModelProvider(RoadModelProvider provider);
    // Where a plain road or railway meets the one feature of its class
    // adjoining an end with another cross section, its ribbon blends
    // linearly from that feature's width to its own over both transition
    // lengths: `adjoiningLength` of the other's, then `length` of its own.
    struct RoadTransition {
        int64_t adjoiningId = -1; // -1: no transition at this end
        double length = 0.0;
        double adjoiningLength = 0.0;
    };
    // The transitions at a road's or railway's start and end; false, or
    // none, draws its ribbon of one width. Called on the generation threads,
    // several at once; null removes it.
    using RoadTransitionProvider = std::function<bool(const Database* db, const ClassFeatureID& feature,
                                                      RoadTransition& start, RoadTransition& end)>;
    void setRoadTransitionProvider(RoadTransitionProvider provider);
    // A design road whose lanes change along it: how far each side of its
    // ribbon reaches from its line, at points `along` plan metres from its
    // first point, linear between them and level beyond. False, or no
    // points, draws its ribbon of the row's width. Called on the generation
    // threads, several at once; null removes it.
    struct RoadSideWidth {
        double along = 0.0;
        double left = 0.0;
        double right = 0.0;
    };
    using RoadSideWidthProvider =
        std::function<bool(const Database* db, const ClassFeatureID& road, std::vector<RoadSideWidth>& widths)>;
    void setRoadSideWidthProvider(RoadSideWidthProvider provider);
    // The drawn width of a railway from its style id (ManualStyle, else
    // RuleStyle) and its track count (the row's Tracks, else -1: the
    // style's); 0 or less keeps its class's width. Called on the generation
    // threads, several at once; null removes it.
    using RailwayWidthProvider = std::function<double(const std::wstring& styleId, int tracks)>;
    void setRailwayWidthProvider(RailwayWidthProvider provider);
    // The model a point feature's style places (an instanced model style):
    // the model with its levels of detail and where it stands relative to
    // the point (model to point coordinates: the style's transform after
    // its anchor). A null model draws the feature's markers.
    struct PlacedModel {
        std::shared_ptr<const InstanceModel> model;
        Mat4d placement;
    };
    // False: the style places no model. Asked once per style and tile, on
    // the generation threads, several at once; null removes it.
    using PlacedModelProvider =
        std::function<bool(ClassType type, const std::wstring& styleId, PlacedModel& placed)>;
    void setPlacedModelProvider(PlacedModelProvider provider);
    // Draws the rows of the part classes it takes as solids (a row it
    // leaves keeps its marker); null draws markers again.
    void setPartMesher(std::shared_ptr<const TilePartMesher> mesher);

    // The colour of a class type's features and of the ground.
    static Color ClassColor(ClassType type);
    static Color GroundColor();
    // The faces of a road's gradings from its edge to the daylight line:
    // where the ground was cut away and where it was filled up.
    static Color CutColor();
    static Color FillColor();
    // A road side's retaining walls, in concrete.
    static Color WallColor();
    // A roundabout's pieces: its roadway in `roadway` (the junction's), its
    // apron in concrete, its island and splitters in grass.
    static Color RoundaboutColor(RoundaboutLayout::Piece piece, const Color& roadway);
    // An intersection's turn arrows: white paint, this far over the road.
    static Color TurnArrowColor() { return Color(236, 236, 232); }
    static constexpr double TurnArrowRise = 0.04;
    // The ribbon width of a line class without a Width column; roads take
    // 3.5 m per lane and pipes their Diameter when they have those columns.
    static double DefaultLineWidth(ClassType type);
    // The normal crown of a graded road: each half falls this much (rise
    // over run) from the centreline to its edge. A component road's section
    // carries its own; where its gradings' edges differ from this (a
    // superelevated curve), its sides are tilted by the difference.
    static constexpr double RoadCrossSlope = 0.02;
    // The ribbon width of a line row from its Width, Lanes and Diameter
    // (NaN where the row has none): its Width, else 3.5 m a lane, else its
    // Diameter, else its class type's.
    static double LineWidth(double width, double lanes, double diameter, ClassType type);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kvon
