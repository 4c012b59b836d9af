#include "DesignRoadModel.h"

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/HorizGeomInfo.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>

namespace kvon {

namespace {

class DesignRoadGeometryLength : public ModelCore::IRoadGeometry {
public:
    explicit DesignRoadGeometryLength(std::shared_ptr<const DesignGeometryDef> geometry)
        : m_geometry(std::move(geometry))
    {
    }
    double getLength() const override { return m_geometry->getConstraintManager()->horizontal().length(); }

private:
    std::shared_ptr<const DesignGeometryDef> m_geometry;
};

} // namespace

DesignRoadModel::DesignRoadModel(const Database* db, const ClassFeatureID& definition, ClassType classType,
                                 std::wstring guid, const BBox2d& extent, int64_t context,
                                 std::shared_ptr<DesignGeometryDef> geometry)
    : IRoadModel(definition, classType, std::move(guid), extent, context),
      m_db(db),
      m_geometry(std::move(geometry)),
      m_profile(std::make_shared<ProfileGeomManip>(m_geometry->getConstraintManager()))
{
}

DesignRoadModel::~DesignRoadModel() = default;

void DesignRoadModel::RegisterRoadModelFactory()
{
    ModelCore::CacheManager::Instance()->registerFeatureFactory(
        ConstrainedDefinition::ClassTypeNumber,
        [](const Database* db, int64_t ctx, const ClassFeatureID& id, int classType, const std::wstring& guid,
           const BBox2d& extent) -> std::shared_ptr<ModelCore::IFeature> {
            if (!TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, id))
                return nullptr;
            auto geometry = DesignGeometryFeaturizerBase::LoadDefinition(db, id.featureID);
            if (!geometry)
                return nullptr;
            return std::make_shared<DesignRoadModel>(db, id, classType, guid, extent, ctx, std::move(geometry));
        });
}

void DesignRoadModel::UnregisterRoadModelFactory()
{
    ModelCore::CacheManager::Instance()->unregisterFeatureFactory(ConstrainedDefinition::ClassTypeNumber);
}

std::shared_ptr<ModelCore::IZoneReader> DesignRoadModel::zoneReader() const
{
    return nullptr;
}

bool DesignRoadModel::isGeometryOnly() const
{
    return true;
}

bool DesignRoadModel::isEditable() const
{
    return m_db && !m_db->IsReadOnly();
}

bool DesignRoadModel::isEditable(bool& locked, bool& notDesigned) const
{
    locked = !isEditable();
    notDesigned = false;
    return !locked;
}

bool DesignRoadModel::getReferencePoint(Vec3d& point) const
{
    point = m_geometry->getReferencePoint();
    return true;
}

std::shared_ptr<const ModelCore::IRoadGeometry> DesignRoadModel::getRoadGeometry() const
{
    return std::make_shared<DesignRoadGeometryLength>(m_geometry);
}

std::shared_ptr<IDesignGeometryDef> DesignRoadModel::getDesignGeometry() const
{
    return m_geometry;
}

std::shared_ptr<ConstraintManager> DesignRoadModel::constraintManager() const
{
    return m_geometry->getConstraintManager();
}

std::shared_ptr<const ModelCore::IHorizGeomInfo> DesignRoadModel::horizontalGeometry() const
{
    return std::make_shared<HorizGeomInfo>(m_geometry);
}

std::shared_ptr<ModelCore::IProfileGeomManip> DesignRoadModel::getProfileManip() const
{
    return m_profile;
}

} // namespace kvon
