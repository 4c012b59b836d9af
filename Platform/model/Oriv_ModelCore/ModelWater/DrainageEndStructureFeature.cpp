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
    v.headwallHeight = RowValues::real(row, Columns::_HeadWallHeight());
    v.headwallWidth = RowValues::real(row, Columns::_HeadWallWidth());
    v.headwallThickness = RowValues::real(row, Columns::_HeadWallThickness());
    v.wingwallLength = RowValues::real(row, Columns::_WingWallLength());
    v.flareAngle = RowValues::real(row, Columns::_FlareAngle());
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

void DrainageEndStructureFeature::setPart(const Part& part)
{
    m_values.style = part.family;
    m_values.sizeId = part.sizeId;
    m_values.partType = part.partType;
    m_values.connectionSize = part.connectionSize;
    m_values.rotation = part.rotation;
    m_values.headwallHeight = part.headwallHeight;
    m_values.headwallWidth = part.headwallWidth;
    m_values.headwallThickness = part.headwallThickness;
    m_values.wingwallLength = part.wingwallLength;
    m_values.flareAngle = part.flareAngle;
}

bool DrainageEndStructureFeature::commit()
{
    const std::unique_ptr<DatabaseTable> stored = RowValues::rowToStore(context(), id(), "DrainageEndStructureFeature");
    if (!stored)
        return false;
    DatabaseTable& row = *stored;
    const Values& now = m_values;
    const Values& was = m_stored;
    RowValues::Changes changes;
    changes.text(CityFeature::_ManualStyle(), now.style, was.style);
    changes.text(Columns::_PartSizeId(), now.sizeId, was.sizeId);
    changes.integer(Columns::_PartType(), now.partType, was.partType);
    changes.real(Columns::_ConnectionDiameter(), now.connectionSize, was.connectionSize);
    changes.real(Columns::_ModelRotateZ(), now.rotation, was.rotation);
    changes.real(Columns::_HeadWallHeight(), now.headwallHeight, was.headwallHeight);
    changes.real(Columns::_HeadWallWidth(), now.headwallWidth, was.headwallWidth);
    changes.real(Columns::_HeadWallThickness(), now.headwallThickness, was.headwallThickness);
    changes.real(Columns::_WingWallLength(), now.wingwallLength, was.wingwallLength);
    changes.real(Columns::_FlareAngle(), now.flareAngle, was.flareAngle);
    const bool moved = !RowValues::sameGeometry(now.geometry, was.geometry);
    if (changes.empty() && !moved)
        return false;
    // A value the row cannot keep would be lost on reopen.
    if (!changes.apply(row, "DrainageEndStructureFeature"))
        return false;
    if (moved)
        row.setGeometryBuffer(now.geometry);
    if (!row.update())
        return false;
    m_stored = m_values;
    updateExtent(m_values.geometry.GetBBox2d());
    return true;
}

} // namespace kvon::ModelCore::ModelWater
