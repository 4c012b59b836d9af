#include "DesignRoadModel.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/HorizGeomInfo.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadGeometry.h>
#include <Oriv_ModelCore/IRoadStyleProvider.h>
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

class DesignRoadStyleName : public ModelCore::IRoadStyleProvider {
public:
    explicit DesignRoadStyleName(std::wstring name) : m_name(std::move(name)) {}
    std::wstring getStyleName() const override { return m_name; }

private:
    std::wstring m_name;
};

std::wstring designRoadText(const CityFeature& row, const std::wstring& column)
{
    const fdo::Value value = row.get(column);
    return value.IsNull() ? std::wstring() : value.AsString();
}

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

std::shared_ptr<ModelCore::IRoadStyleProvider> DesignRoadModel::getStyleProvider() const
{
    if (!m_db)
        return nullptr;
    // The road row points to its definition by the definition's GUID.
    ConstrainedDefinition definition(m_db);
    if (!definition.isValid() || !definition.queryID(id().featureID))
        return nullptr;
    const std::wstring assetType = definition.getAssetType();
    definition.endQuery();
    CityFeature road(m_db, assetType.empty() ? ClassID(-1) : m_db->GetClassID(assetType));
    if (!road.isValid())
        return nullptr;
    const std::vector<int64_t> rows = road.queryIDs(fdo::Expression::CreateValueFilter(
        CityObject::_ParentGuid(), fdo::Expression::Op_Equal, fdo::Value(m_geometry->getGuid())));
    if (rows.empty() || !road.queryID(rows.front()))
        return nullptr;
    std::wstring name = designRoadText(road, CityFeature::_ManualStyle());
    if (name.empty())
        name = designRoadText(road, CityFeature::_RuleStyle());
    road.endQuery();
    return std::make_shared<DesignRoadStyleName>(std::move(name));
}

} // namespace kvon
