/*
 * Loads an end structure from its row, holds edits in memory and writes them back on commit.
 * m_values is the working copy that getters and setters use, and m_stored is what the row last
 * held, so commit can write just the differences. While m_newRow is set, commit takes the insert
 * path instead; a successful insert drops that row, and later commits update. The measures table
 * pairs each numeric member with its column, so loading, inserting and updating share one mapping.
 */
#include "DrainageEndStructureFeature.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Platform/Log.h>

#include <array>
#include <utility>

namespace kvon::ModelCore::ModelWater {

namespace {

using Columns = DrainageConnectorColumns;
namespace RowValues = DrainageRowValues;
using Part = IDrainageEndStructureModelInfo::Part;

// The part's numbers and the columns that keep them, in table order.
template <typename P>
auto measures(P& p) -> std::array<std::pair<const std::wstring*, decltype(&p.rotation)>, 15>
{
    // The pairs point into p, so p must outlive the array. A const part yields pointers to const,
    // which serves insert and commit, while Make passes a mutable part and writes through them. A
    // further measure needs an entry here and a larger array size.
    return {{{&Columns::_ConnectionDiameter(), &p.connectionSize},
             {&Columns::_ModelRotateZ(), &p.rotation},
             {&Columns::_HeadWallHeight(), &p.headwallHeight},
             {&Columns::_HeadWallWidth(), &p.headwallWidth},
             {&Columns::_HeadWallThickness(), &p.headwallThickness},
             {&Columns::_WingWallLength(), &p.wingwallLength},
             {&Columns::_FlareAngle(), &p.flareAngle},
             {&Columns::_HeadWallBaseHeight(), &p.headwallBaseHeight},
             {&Columns::_HeadWallConnectionOffset(), &p.barrelOffset},
             {&Columns::_HeadWallConnectionSpacing(), &p.barrelSpacing},
             {&Columns::_WingWallLength2(), &p.wingwallLength2},
             {&Columns::_FlareAngle2(), &p.flareAngle2},
             {&Columns::_WingWallFrontHeight(), &p.wingwallFrontHeight},
             {&Columns::_WingWallFrontHeight2(), &p.wingwallFrontHeight2},
             {&Columns::_WingWallTopLength(), &p.wingwallTopLength}}};
}

} // namespace

// m_values is declared before m_stored, so the copy is taken before the argument is moved from.
// Both start equal, which means a loaded feature has nothing to commit.
DrainageEndStructureFeature::DrainageEndStructureFeature(const ClassFeatureID& id, ClassType classType,
                                                         std::wstring guid, const BBox2d& extent, int64_t context,
                                                         Values values,
                                                         std::shared_ptr<DatabaseTable> newRow)
    : IDrainageEndStructureModelManip(id, classType, std::move(guid), extent, context)
    , m_values(values)
    , m_stored(std::move(values))
    , m_newRow(std::move(newRow))
{
}

// Gives null when the class cannot be opened or the row is not found.
std::shared_ptr<IFeature> DrainageEndStructureFeature::Make(const Database* db, int64_t ctx,
                                                            const ClassFeatureID& id, int classType,
                                                            const std::wstring& guid, const BBox2d& extent)
{
    DatabaseTable row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    Values v;
    row.getGeometryBuffer(v.geometry);
    v.networkName = RowValues::text(row, Columns::_NetworkName());
    v.utilityType = RowValues::integer(row, Columns::_UtilityType());
    Part& p = v.part;
    p.family = RowValues::text(row, CityFeature::_ManualStyle());
    p.sizeId = RowValues::text(row, Columns::_PartSizeId());
    p.partType = RowValues::integer(row, Columns::_PartType());
    p.connectionCount = RowValues::integer(row, Columns::_ConnectionCount());
    // Each column is read straight into the member it is paired with.
    for (const auto& [column, value] : measures(p))
        *value = RowValues::real(row, *column);
    return std::make_shared<DrainageEndStructureFeature>(id, static_cast<ClassType>(classType), guid, extent, ctx,
                                                         std::move(v));
}

// Writes every value, not just changed ones, because the row has no earlier state to compare with.
// Name and owner are missing from the list as they were set on the row when it was made.
bool DrainageEndStructureFeature::insertNew()
{
    const Values& v = m_values;
    std::vector<std::pair<std::wstring, fdo::Value>> values = {
        {CityFeature::_ManualStyle(), RowValues::textOrNull(v.part.family)},
        {Columns::_PartSizeId(), RowValues::textOrNull(v.part.sizeId)},
        {Columns::_PartType(), v.part.partType},
        {Columns::_UtilityType(), v.utilityType},
        {Columns::_NetworkName(), RowValues::textOrNull(v.networkName)},
        {Columns::_ConnectionCount(), v.part.connectionCount}};
    for (const auto& [column, value] : measures(v.part))
        values.emplace_back(*column, *value);
    // The callback hands the new ID and extent to becomeStored, so this same object goes on as the
    // stored feature.
    const auto stored = [this](const ClassFeatureID& id, const BBox2d& box) { return becomeStored(id, box); };
    // On failure m_newRow is kept, so the next commit tries the insert again.
    if (!RowValues::insertNewRow(*m_newRow, values, guid(), v.geometry, stored))
        return false;
    // Dropping the row switches commit to the update path, and the fresh m_stored becomes its
    // baseline.
    m_newRow.reset();
    m_stored = m_values;
    return true;
}

Vec3d DrainageEndStructureFeature::getInsertionPoint() const
{
    // An end structure without geometry reports a default point instead of reading index 0 of an
    // empty buffer.
    return m_values.geometry.point_count() ? m_values.geometry.GetPoint(0) : Vec3d();
}

void DrainageEndStructureFeature::setInsertionPoint(const Vec3d& point)
{
    GeometryBuffer& g = m_values.geometry;
    // SetPoint needs an existing vertex, so an empty buffer is first made a point geometry with
    // one vertex.
    if (g.point_count() == 0) {
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(point.x, point.y, point.z);
        return;
    }
    g.SetPoint(0, point);
}

void DrainageEndStructureFeature::setPart(const Part& part) { m_values.part = part; }

// True means a row was written. False covers both failure and having nothing to write, so callers
// cannot tell the two apart by the result.
bool DrainageEndStructureFeature::commit()
{
    if (m_newRow)
        return insertNew();
    const std::unique_ptr<DatabaseTable> stored = RowValues::rowToStore(context(), id(), "DrainageEndStructureFeature");
    if (!stored)
        return false;
    DatabaseTable& row = *stored;
    const Values& now = m_values;
    const Values& was = m_stored;
    RowValues::Changes changes;
    changes.text(CityFeature::_ManualStyle(), now.part.family, was.part.family);
    changes.text(Columns::_PartSizeId(), now.part.sizeId, was.part.sizeId);
    changes.integer(Columns::_PartType(), now.part.partType, was.part.partType);
    changes.integer(Columns::_UtilityType(), now.utilityType, was.utilityType);
    changes.text(Columns::_NetworkName(), now.networkName, was.networkName);
    changes.integer(Columns::_ConnectionCount(), now.part.connectionCount, was.part.connectionCount);
    // Both arrays come from the same function, so index i names the same column in each.
    const auto nowMeasures = measures(now.part), wasMeasures = measures(was.part);
    for (size_t i = 0; i < nowMeasures.size(); ++i)
        changes.real(*nowMeasures[i].first, *nowMeasures[i].second, *wasMeasures[i].second);
    const bool moved = !RowValues::sameGeometry(now.geometry, was.geometry);
    if (changes.empty() && !moved)
        return false;
    // A value the row cannot keep would be lost on reopen.
    if (!changes.apply(row, "DrainageEndStructureFeature"))
        return false;
    // The geometry goes on the row only when it differs, and before update, so that a move and
    // changed values are saved together.
    if (moved)
        row.setGeometryBuffer(now.geometry);
    if (!row.update())
        return false;
    // The baseline moves only after a successful update. After a failed one the differences
    // remain, and the next commit finds them again.
    m_stored = m_values;
    updateExtent(m_values.geometry.GetBBox2d());
    return true;
}

} // namespace kvon::ModelCore::ModelWater
