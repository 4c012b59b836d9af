#pragma once

#include <Oriv_ModelCore/IBridgeElevationProvider.h>
#include <Oriv_Platform/ClassFeatureID.h>

#include <cstdint>
#include <memory>

namespace kvon {
class AssetInfoGenerator;
class TerrainAPI;
} // namespace kvon

namespace kvon::ModelCore::BridgeModel::Private {

// The ground under one bridge. In Tessaly mode it is the terrain library's
// terrain (operations applied); otherwise the surveyed ground generated
// for the bridge's surroundings. The source is fixed at construction.
class BridgeElevationProviderImpl : public IBridgeElevationProvider {
public:
    BridgeElevationProviderImpl(int64_t context, const ClassFeatureID& bridge);
    ~BridgeElevationProviderImpl() override;

    bool fitElevation(Vec3d& point) const override;
    double midElevation(double a, double b, unsigned count) const override;
    // Only with the terrain library: false otherwise.
    bool sampleElevations(const std::vector<Vec3d>& points, std::vector<Vec3d>& result) const override;
    TerrainTileData terrainForExtents(const BBox2d& box) const override;

private:
    int64_t m_context;
    ClassFeatureID m_bridge;
    std::shared_ptr<AssetInfoGenerator> m_generator;
    std::shared_ptr<TerrainAPI> m_terrain;
};

} // namespace kvon::ModelCore::BridgeModel::Private
