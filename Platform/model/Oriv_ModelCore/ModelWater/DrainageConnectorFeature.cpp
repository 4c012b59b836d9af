#include "DrainageConnectorFeature.h"

#include <Oriv_ModelCore/CacheManager.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_ModelCore/ModelWater/FeatureRowValues.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace kvon::ModelCore::ModelWater {

namespace {

using Columns = DrainageConnectorColumns;

} // namespace

DrainageConnectorFeature::DrainageConnectorFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                                                   const BBox2d& extent, int64_t context, Values values)
    : IDrainageConnectorModelManip(id, classType, std::move(guid), extent, context)
    , m_values(values)
    , m_stored(std::move(values))
{
}

std::shared_ptr<IFeature> DrainageConnectorFeature::Make(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                         int classType, const std::wstring& guid,
                                                         const BBox2d& extent)
{
    DatabaseTable row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    Values v;
    row.getGeometryBuffer(v.geometry);
    v.name = FeatureRowValues::text(row, CityObject::_Name());
    v.style = FeatureRowValues::text(row, CityFeature::_ManualStyle());
    v.sizeId = FeatureRowValues::text(row, Columns::_PartSizeId());
    v.networkName = FeatureRowValues::text(row, Columns::_NetworkName());
    v.kind = FeatureRowValues::integer(row, Columns::_Kind());
    v.utilityType = FeatureRowValues::integer(row, Columns::_UtilityType());
    v.rotation = FeatureRowValues::real(row, Columns::_ModelRotateZ());
    v.rim = FeatureRowValues::real(row, Columns::_RimElevation());
    v.bottom = FeatureRowValues::real(row, Columns::_BottomElevation());
    v.sump = FeatureRowValues::real(row, Columns::_SumpDepth());
    v.depression = FeatureRowValues::real(row, Columns::_LocalDepression());
    v.longitudinalSlope = FeatureRowValues::real(row, Columns::_LongitudinalSlope());
    v.crossSlope = FeatureRowValues::real(row, Columns::_CrossSlope());
    v.height = FeatureRowValues::real(row, Columns::_Height());
    return std::make_shared<DrainageConnectorFeature>(id, static_cast<ClassType>(classType), guid, extent, ctx,
                                                      std::move(v));
}

void DrainageConnectorFeature::setPosition(double x, double y, double z)
{
    GeometryBuffer& g = m_values.geometry;
    if (g.point_count() == 0) {
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(x, y, z);
        return;
    }
    // A connector drawn as a line moves as a whole.
    const Vec3d shift = Vec3d(x, y, z) - g.GetPoint(0);
    for (size_t i = 0; i < g.point_count(); ++i)
        g.SetPoint(i, g.GetPoint(i) + shift);
}

bool DrainageConnectorFeature::commit()
{
    Database* db = CacheManager::DatabaseFromContext(context());
    if (!db || id().featureID < 0)
        return false;
    DatabaseTable row(db, id().classID);
    if (!row.isValid() || !row.queryID(id().featureID)) {
        KVON_LOG(Log::Warning, "DrainageConnectorFeature: no row " << id().featureID << " to store");
        return false;
    }
    const Values& now = m_values;
    const Values& was = m_stored;
    std::vector<std::pair<const std::wstring*, fdo::Value>> changes;
    const auto text = [&](const std::wstring& column, const std::wstring& a, const std::wstring& b) {
        if (a != b)
            changes.emplace_back(&column, fdo::Value(a));
    };
    const auto real = [&](const std::wstring& column, double a, double b) {
        if (a != b)
            changes.emplace_back(&column, fdo::Value(a));
    };
    const auto integer = [&](const std::wstring& column, int a, int b) {
        if (a != b)
            changes.emplace_back(&column, fdo::Value(a));
    };
    text(CityObject::_Name(), now.name, was.name);
    text(CityFeature::_ManualStyle(), now.style, was.style);
    text(Columns::_PartSizeId(), now.sizeId, was.sizeId);
    text(Columns::_NetworkName(), now.networkName, was.networkName);
    integer(Columns::_Kind(), now.kind, was.kind);
    integer(Columns::_UtilityType(), now.utilityType, was.utilityType);
    real(Columns::_ModelRotateZ(), now.rotation, was.rotation);
    real(Columns::_RimElevation(), now.rim, was.rim);
    real(Columns::_BottomElevation(), now.bottom, was.bottom);
    real(Columns::_SumpDepth(), now.sump, was.sump);
    real(Columns::_LocalDepression(), now.depression, was.depression);
    real(Columns::_LongitudinalSlope(), now.longitudinalSlope, was.longitudinalSlope);
    real(Columns::_CrossSlope(), now.crossSlope, was.crossSlope);
    real(Columns::_Height(), now.height, was.height);
    const bool moved = !FeatureRowValues::sameGeometry(now.geometry, was.geometry);
    if (changes.empty() && !moved)
        return false;
    for (const auto& change : changes)
        if (!FeatureRowValues::has(row, *change.first)) {
            // A value the row cannot keep would be lost on reopen.
            KVON_LOG(Log::Warning, "DrainageConnectorFeature: the class has no column "
                                       << QString::fromStdWString(*change.first));
            return false;
        }
    for (const auto& [column, value] : changes)
        row.set(*column, value);
    if (moved)
        row.setGeometryBuffer(now.geometry);
    if (!row.update())
        return false;
    m_stored = m_values;
    updateExtent(now.geometry.GetBBox2d());
    return true;
}

} // namespace kvon::ModelCore::ModelWater
