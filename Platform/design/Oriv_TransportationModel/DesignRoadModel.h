#pragma once

// The road model of a design road: the model core's view of a constrained
// definition whose asset is a road, over the design geometry kept in its
// row. The cache makes it for such a definition once
// RegisterRoadModelFactory has run; for any other row it keeps the plain
// feature. Edits through its geometry, profile and constraint manager change
// the loaded geometry only; the featurizer writes it back.

#include <Oriv_ModelCore/IRoadModel.h>

#include <memory>

namespace kvon {

class Database;
class DesignGeometryDef;

class DesignRoadModel : public ModelCore::IRoadModel {
public:
    DesignRoadModel(const Database* db, const ClassFeatureID& definition, ClassType classType, std::wstring guid,
                    const BBox2d& extent, int64_t context, std::shared_ptr<DesignGeometryDef> geometry);
    ~DesignRoadModel() override;

    // Registers the factory of ClassType_ConstrainedDefinition with the model core's cache.
    static void RegisterRoadModelFactory();
    static void UnregisterRoadModelFactory();

    std::shared_ptr<ModelCore::IZoneReader> zoneReader() const override; // none: no zones here
    bool isGeometryOnly() const override;
    bool isEditable() const override;
    bool isEditable(bool& locked, bool& notDesigned) const override;
    bool getReferencePoint(Vec3d& point) const override;
    std::shared_ptr<const ModelCore::IRoadGeometry> getRoadGeometry() const override;

    std::shared_ptr<IDesignGeometryDef> getDesignGeometry() const override;
    std::shared_ptr<ConstraintManager> constraintManager() const override;
    std::shared_ptr<const ModelCore::IHorizGeomInfo> horizontalGeometry() const override;
    std::shared_ptr<ModelCore::IProfileGeomManip> getProfileManip() const override;
    // The style the road's feature row names (its manual style, else its
    // rule style); null when the definition has no road row.
    std::shared_ptr<ModelCore::IRoadStyleProvider> getStyleProvider() const override;

private:
    const Database* m_db;
    std::shared_ptr<DesignGeometryDef> m_geometry;
    std::shared_ptr<ModelCore::IProfileGeomManip> m_profile;
};

} // namespace kvon
