#include "DrainagePipelineFeature.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Platform/Log.h>

#include <cmath>
#include <utility>

namespace kvon::ModelCore::ModelWater {

namespace {

using Columns = DrainageConnectorColumns;
namespace RowValues = DrainageRowValues;
const wchar_t* const kPipelineWidthColumn = L"Diameter";

} // namespace

DrainagePipelineFeature::DrainagePipelineFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                                                 const BBox2d& extent, int64_t context, Values values)
    : IDrainagePipelineModelManip(id, classType, std::move(guid), extent, context)
    , m_values(values)
    , m_stored(std::move(values))
{
}

std::shared_ptr<IFeature> DrainagePipelineFeature::Make(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                        int classType, const std::wstring& guid,
                                                        const BBox2d& extent)
{
    DatabaseTable row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    Values v;
    row.getGeometryBuffer(v.geometry);
    v.style = RowValues::text(row, CityFeature::_ManualStyle());
    v.material = RowValues::text(row, Columns::_Material());
    v.networkName = RowValues::text(row, Columns::_NetworkName());
    // Pipes of older models are circular.
    v.pipeType = RowValues::integer(row, Columns::_PipeType(), PipelineType_Circular);
    v.utilityType = RowValues::integer(row, Columns::_UtilityType());
    v.width = RowValues::real(row, kPipelineWidthColumn);
    v.height = RowValues::real(row, Columns::_Height());
    return std::make_shared<DrainagePipelineFeature>(id, static_cast<ClassType>(classType), guid, extent, ctx,
                                                     std::move(v));
}

Vec2d DrainagePipelineFeature::getSize() const
{
    // A circular pipe keeps its diameter alone.
    const double height = m_values.height > 0.0 ? m_values.height : m_values.width;
    return {m_values.width, height};
}

double DrainagePipelineFeature::getLength() const
{
    const GeometryBuffer& g = m_values.geometry;
    double length = 0.0;
    for (size_t i = 1; i < g.point_count(); ++i) {
        const Vec3d a = g.GetPoint(i - 1), b = g.GetPoint(i);
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
}

double DrainagePipelineFeature::getSlope() const
{
    const double length = getLength();
    return length > 0.0 ? (getStartInvert() - getEndInvert()) / length : 0.0;
}

double DrainagePipelineFeature::getStartInvert() const
{
    return m_values.geometry.point_count() ? m_values.geometry.GetPoint(0).z : 0.0;
}

double DrainagePipelineFeature::getEndInvert() const
{
    const GeometryBuffer& g = m_values.geometry;
    return g.point_count() ? g.GetPoint(g.point_count() - 1).z : 0.0;
}

void DrainagePipelineFeature::setSize(const Vec2d& size)
{
    m_values.width = size.x;
    m_values.height = size.y;
}

void DrainagePipelineFeature::setInvert(size_t index, double elevation)
{
    GeometryBuffer& g = m_values.geometry;
    if (index >= g.point_count())
        return;
    Vec3d p = g.GetPoint(index);
    p.z = elevation;
    g.SetPoint(index, p);
}

void DrainagePipelineFeature::setStartInvert(double elevation) { setInvert(0, elevation); }

void DrainagePipelineFeature::setEndInvert(double elevation)
{
    if (m_values.geometry.point_count())
        setInvert(m_values.geometry.point_count() - 1, elevation);
}

bool DrainagePipelineFeature::commit()
{
    const std::unique_ptr<DatabaseTable> stored = RowValues::rowToStore(context(), id(), "DrainagePipelineFeature");
    if (!stored)
        return false;
    DatabaseTable& row = *stored;
    const Values& now = m_values;
    const Values& was = m_stored;
    RowValues::Changes changes;
    changes.text(CityFeature::_ManualStyle(), now.style, was.style);
    changes.text(Columns::_Material(), now.material, was.material);
    changes.real(kPipelineWidthColumn, now.width, was.width);
    changes.real(Columns::_Height(), now.height, was.height);
    const bool moved = !RowValues::sameGeometry(now.geometry, was.geometry);
    if (changes.empty() && !moved)
        return false;
    if (!changes.apply(row, "DrainagePipelineFeature"))
        return false;
    if (moved)
        row.setGeometryBuffer(now.geometry);
    if (!row.update())
        return false;
    m_stored = m_values;
    updateExtent(now.geometry.GetBBox2d());
    return true;
}

} // namespace kvon::ModelCore::ModelWater
