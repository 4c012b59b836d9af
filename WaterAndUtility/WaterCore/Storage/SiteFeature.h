#pragma once

// A project site row (feature type 19) as storage design reads it: its
// outline and its area in the local plane, as a watershed's. The feature
// cache makes one for every project-site row once the water library
// registered its factory.

#include <Oriv_ModelCore/IFeature.h>
#include <Oriv_ModelCore/ISiteModelInfo.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <memory>

namespace kvon {
class Database;
}

namespace kvon::storage::core {

class SiteFeature final : public ModelCore::IFeature, public ModelCore::ModelSite::ISiteModelInfo {
public:
    SiteFeature(const ClassFeatureID& id, std::wstring guid, const BBox2d& extent, int64_t context,
                const GeometryBuffer& geometry, double area);

    static std::shared_ptr<ModelCore::IFeature> Make(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                     int classType, const std::wstring& guid, const BBox2d& extent);
    static void RegisterFactory();
    static void UnregisterFactory();

    ModelCore::FeatureType featureType() const override { return ModelCore::FeatureType_Site; }
    double getArea() const override { return m_area; }
    std::shared_ptr<GeometryBuffer> getGeometry() const override;
    bool geometryBuffer(GeometryBuffer& geometry) const override;

private:
    GeometryBuffer m_geometry;
    double m_area = 0.0;
};

} // namespace kvon::storage::core
