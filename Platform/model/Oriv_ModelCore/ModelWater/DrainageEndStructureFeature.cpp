#include "DrainageEndStructureFeature.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Platform/Log.h>

#include <utility>

namespace kvon::ModelCore::ModelWater {

namespace {

using Columns = DrainageConnectorColumns;
namespace RowValues = DrainageRowValues;

} // namespace

DrainageEndStructureFeature::DrainageEndStructureFeature(const ClassFeatureID& id, ClassType classType,
                                                         std::wstring guid, const BBox2d& extent, int64_t context,
                                                         Values values)
    : IDrainageEndStructureModelManip(id, classType, std::move(guid), extent, context)
    , m_values(values)
    , m_stored(std::move(values))
{
}

std::shared_ptr<IFeature> DrainageEndStructureFeature::Make(const Database* db, int64_t ctx,
                                                            const ClassFeatureID& id, int classType,
                                                            const std::wstring& guid, const BBox2d& extent)
{
    DatabaseTable row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    Values v;
    row.getGeometryBuffer(v.geometry);
    v.style = RowValues::text(row, CityFeature::_ManualStyle());
    v.sizeId = RowValues::text(row, Columns::_PartSizeId());
    v.networkName = RowValues::text(row, Columns::_NetworkName());
    v.partType = RowValues::integer(row, Columns::_PartType());
    v.connectionSize = RowValues::real(row, Columns::_ConnectionDiameter());
    v.rotation = RowValues::real(row, Columns::_ModelRotateZ());
    return std::make_shared<DrainageEndStructureFeature>(id, static_cast<ClassType>(classType), guid, extent, ctx,
                                                         std::move(v));
}

Vec3d DrainageEndStructureFeature::getInsertionPoint() const
{
    return m_values.geometry.point_count() ? m_values.geometry.GetPoint(0) : Vec3d();
}

void DrainageEndStructureFeature::setInsertionPoint(const Vec3d& point)
{
    GeometryBuffer& g = m_values.geometry;
    if (g.point_count() == 0) {
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(point.x, point.y, point.z);
        return;
    }
    g.SetPoint(0, point);
}

bool DrainageEndStructureFeature::commit()
{
    const std::unique_ptr<DatabaseTable> stored = RowValues::rowToStore(context(), id(), "DrainageEndStructureFeature");
    if (!stored)
        return false;
    DatabaseTable& row = *stored;
    if (RowValues::sameGeometry(m_values.geometry, m_stored.geometry))
        return false;
    row.setGeometryBuffer(m_values.geometry);
    if (!row.update())
        return false;
    m_stored = m_values;
    updateExtent(m_values.geometry.GetBBox2d());
    return true;
}

} // namespace kvon::ModelCore::ModelWater
