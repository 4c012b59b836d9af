#pragma once

// The models a tile places many times: point features whose style places a
// 3-D model (trees, street furniture) gathered per model, each point one
// place with the feature's own transform, the style's and the point. One
// per tile generation; the generator hands them on as ModelInstances.

#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/ModelInstances.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

class DatabaseTable;
class GeometryBuffer;

class TileModelPlacements {
public:
    explicit TileModelPlacements(const TileMeshGenerator::PlacedModelProvider* provider) : m_provider(provider) {}

    bool isActive() const { return m_provider != nullptr; }

    // Where models stand along a line or over an area drawn with an instance
    // spacing (a row or a stand of trees), in plan: along each line from its
    // start every `spacing` metres; over each area (holes left out) one on
    // every cell of a `spacing` grid, moved within its cell by up to a
    // third of the spacing, the same way for the same `seed`. An area that
    // would take more than MaxSpacedPlaces widens its grid to stay within
    // them. None for a spacing that is not above 0, points or no length.
    static constexpr size_t MaxSpacedPlaces = 20000;
    static std::vector<Vec2d> SpacedPlaces(const GeometryBuffer& g, double spacing, uint64_t seed);

    // A feature's own placement of its model, from the columns its table
    // has of ModelTranslateX/Y/Z, ModelRotateX/Y/Z (degrees) and
    // ModelScaleX/Y/Z (0 or none counts as 1): T * Rx * Ry * Rz * S.
    static Mat4d FeatureTransform(const DatabaseTable& row);

    // Places the style's model at each point (model coordinates): point *
    // own * the style's placement. False when the style places no model or
    // its model cannot be drawn: the caller draws the feature as before.
    bool add(const ObjectInfo& object, ClassType type, const std::wstring& styleId, const std::vector<Vec3d>& points,
             const Mat4d& own);

    // Places the style's model at each placement (from the style's stand to
    // model coordinates): placement * the style's placement. False as add.
    bool addPlaced(const ObjectInfo& object, ClassType type, const std::wstring& styleId,
                   const std::vector<Mat4d>& placements);

    // Places a model of its own once (a 3-D model file drawn with its
    // levels of detail at their distances): the model to world placement.
    void addModel(const ObjectInfo& object, const std::shared_ptr<const InstanceModel>& model, const Mat4d& placement);

    std::vector<std::shared_ptr<const ModelInstances>> take();

private:
    struct Places {
        std::shared_ptr<const InstanceModel> model;
        std::vector<Mat4d> placements;
        std::vector<ObjectInfo> objects;
    };
    // The style's model, asked once; null when it places none.
    const TileMeshGenerator::PlacedModel* placedModel(ClassType type, const std::wstring& styleId);

    const TileMeshGenerator::PlacedModelProvider* m_provider;
    std::map<std::wstring, TileMeshGenerator::PlacedModel> m_styles; // by style id, asked once
    std::map<const InstanceModel*, Places> m_places;
};

} // namespace kvon
