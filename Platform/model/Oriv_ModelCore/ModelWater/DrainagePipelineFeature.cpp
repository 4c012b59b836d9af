/*
 * Loads a pipeline from its row, derives size, length and slope from its values and line, and
 * edits a working copy in memory. commit inserts a new pipeline through m_newRow, or compares
 * style, material, size and line with m_stored and updates the row if they differ. splitAtPoint is
 * the exception to this deferral: it inserts the second piece at once, but shortens this pipeline
 * only in memory, so a commit must follow to store the shorter line.
 */
#include "DrainagePipelineFeature.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kvon::ModelCore::ModelWater {

namespace {

using Columns = DrainageConnectorColumns;
namespace RowValues = DrainageRowValues;
// Width is kept in the diameter column, whatever the pipe type. Loading, inserting and updating
// all have to use this same name.
const wchar_t* const kPipelineWidthColumn = L"Diameter";

} // namespace

DrainagePipelineFeature::DrainagePipelineFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                                                 const BBox2d& extent, int64_t context, Values values,
                                                 std::shared_ptr<DatabaseTable> newRow)
    : IDrainagePipelineModelManip(id, classType, std::move(guid), extent, context)
    , m_values(values)
    , m_stored(std::move(values))
    , m_newRow(std::move(newRow))
{
}

// Gives null when the class cannot be opened or the row is not found. The values read here serve
// as both working copy and baseline.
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

bool DrainagePipelineFeature::insertNew()
{
    const Values& v = m_values;
    const auto become = [this](const ClassFeatureID& id, const BBox2d& box) { return becomeStored(id, box); };
    // Unlike an update, the insert writes every value listed, changed or not. If it fails,
    // m_newRow stays set and the next commit inserts again.
    if (!RowValues::insertNewRow(*m_newRow, {{CityFeature::_ManualStyle(), RowValues::textOrNull(v.style)},
                                                {Columns::_Material(), RowValues::textOrNull(v.material)},
                                                {Columns::_NetworkName(), RowValues::textOrNull(v.networkName)},
                                                {Columns::_PipeType(), v.pipeType},
                                                {Columns::_UtilityType(), v.utilityType},
                                                {kPipelineWidthColumn, v.width},
                                                {Columns::_Height(), v.height}}, guid(), v.geometry, become))
        return false;
    // From here on commit updates the stored row, measured against the values just inserted.
    m_newRow.reset();
    m_stored = m_values;
    return true;
}

// Replaces the whole line, whatever vertices it had before.
void DrainagePipelineFeature::setPoints(const Vec3d& start, const Vec3d& end)
{
    m_values.geometry = RowValues::lineBetween(start, end);
}

// A width of 0.3 with height 0 gives 0.3 by 0.3, while 0.6 by 0.4 is returned as it is.
Vec2d DrainagePipelineFeature::getSize() const
{
    // A circular pipe keeps its diameter alone.
    const double height = m_values.height > 0.0 ? m_values.height : m_values.width;
    return {m_values.width, height};
}

// This is the length in plan, summed over all segments: from (0, 0, 10) to (3, 4, 9) it is 5, the
// drop being ignored. Starting at 1 makes a line of no or one point give 0.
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

// Positive when the pipe falls from start to end. Inverts 10 and 9 over a plan length of 5 give
// 0.2. A line without plan length gives 0 instead of a division by zero. Only the two ends count,
// not the heights of vertices between them.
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

// Changes the height alone and keeps the plan position. An index past the last vertex is ignored.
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
    // The guard keeps the subtraction from running on an empty line.
    if (m_values.geometry.point_count())
        setInvert(m_values.geometry.point_count() - 1, elevation);
}

// Moves the last vertex in plan as well as in height, where setEndInvert changes only the height.
// An empty line stays empty.
void DrainagePipelineFeature::setEndPoint(const Vec3d& invert)
{
    GeometryBuffer& g = m_values.geometry;
    if (g.point_count())
        g.SetPoint(g.point_count() - 1, invert);
}

// Works in three steps: find the foot of the point on the line, build the two lines, then store
// the second as a new row. Each failure returns before m_values is touched, so the pipeline keeps
// its full line. On success the result is the ID of the new row.
std::optional<ClassFeatureID> DrainagePipelineFeature::splitAtPoint(const Vec3d& point)
{
    const GeometryBuffer& g = m_values.geometry;
    const size_t n = g.point_count();
    if (n < 2)
        return std::nullopt;
    // The nearest plan foot on the line, and how far along it lies.
    size_t segment = 0;
    // along is the plan length up to the start of the current segment, and footAlong the length up
    // to the best foot so far.
    double bestDistance = std::numeric_limits<double>::infinity(), bestT = 0.0, along = 0.0, footAlong = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3d a = g.GetPoint(i), b = g.GetPoint(i + 1);
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        // For a segment from (0, 0) to (10, 0) and the point (4, 0.5), t is 40 / 100 = 0.4, the
        // distance 0.5 and the foot lies 4 along. Clamping keeps the foot on the segment, and a
        // segment without plan length uses its start to avoid dividing by zero.
        const double t =
            length2 > 0.0 ? std::clamp(((point.x - a.x) * dx + (point.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
        const double distance = std::hypot(a.x + t * dx - point.x, a.y + t * dy - point.y);
        // On a tie the earlier segment wins, so a point at a shared vertex belongs to the segment
        // ending there.
        if (distance < bestDistance) {
            bestDistance = distance;
            bestT = t;
            segment = i;
            footAlong = along + t * std::sqrt(length2);
        }
        along += std::sqrt(length2);
    }
    constexpr double kEndGap = 0.01, kMaxOffLine = 1.0;
    if (bestDistance > kMaxOffLine || footAlong < kEndGap || footAlong > along - kEndGap)
        return std::nullopt;
    const Vec3d a = g.GetPoint(segment), b = g.GetPoint(segment + 1);
    // bestT was found in plan but is applied in all three axes, so the height is interpolated too:
    // between inverts 10 and 9 at 0.4 the foot lies at 9.6.
    const Vec3d foot = a + (b - a) * bestT;
    // The foot belongs to both pieces, so they hold n + 2 points together. With n = 4 and segment
    // = 1, the first takes points 0, 1 and the foot, and the rest takes the foot, 2 and 3.
    GeometryBuffer first(segment + 2, GeometryBuffer::Dim_XYZ, false), rest(n - segment, GeometryBuffer::Dim_XYZ, false);
    first.SetGeometryType(GeometryBuffer::GT_LineString);
    rest.SetGeometryType(GeometryBuffer::GT_LineString);
    for (size_t i = 0; i <= segment; ++i)
        i == 0 ? first.MoveTo(g.GetPoint(i).x, g.GetPoint(i).y, g.GetPoint(i).z)
               : first.LineTo(g.GetPoint(i).x, g.GetPoint(i).y, g.GetPoint(i).z);
    first.LineTo(foot.x, foot.y, foot.z);
    rest.MoveTo(foot.x, foot.y, foot.z);
    for (size_t i = segment + 1; i < n; ++i)
        rest.LineTo(g.GetPoint(i).x, g.GetPoint(i).y, g.GetPoint(i).z);

    // The rest is a copy of the row with its own identity and line.
    Database* db = CacheManager::DatabaseFromContext(context());
    DatabaseTable source(db, id().classID);
    if (!db || !source.isValid() || !source.getTableDef() || !source.queryID(id().featureID))
        return std::nullopt;
    CityFeature copy(db, id().classID);
    for (const fdo::ColumnDef& column : source.getTableDef()->Columns()) {
        const std::wstring& name = column.Name;
        // These columns identify or locate one row, so the copy must not take them over. All
        // others, name and owner among them, come from the database row, not from m_values.
        if (name == DatabaseTable::_ID() || name == DatabaseTable::_Guid() || name == DatabaseTable::_Geometry()
            || name == DatabaseTable::_MinX() || name == DatabaseTable::_MinY() || name == DatabaseTable::_MaxX()
            || name == DatabaseTable::_MaxY())
            continue;
        copy.set(name, source.get(name));
    }
    copy.setGeometryBuffer(rest);
    const int64_t added = copy.insert();
    if (added < 0) {
        KVON_LOG(Log::Warning, "DrainagePipelineFeature: the split pipeline's second piece was not written");
        return std::nullopt;
    }
    // Shortened only once the second piece exists, since doing it earlier would lose the tail of
    // the line if the insert failed. The stored row keeps the full line until commit.
    m_values.geometry = first;
    return ClassFeatureID(id().classID, added);
}

bool DrainagePipelineFeature::commit()
{
    if (m_newRow)
        return insertNew();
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
    // False here means there was nothing to write, not that a write failed.
    if (changes.empty() && !moved)
        return false;
    // Stopping before update keeps the stored row as it was, and m_stored still differs, so the
    // change stays pending.
    if (!changes.apply(row, "DrainagePipelineFeature"))
        return false;
    if (moved)
        row.setGeometryBuffer(now.geometry);
    if (!row.update())
        return false;
    // The baseline follows only after the update succeeded. The extent is then taken from the new
    // line, so it matches what was stored.
    m_stored = m_values;
    updateExtent(now.geometry.GetBBox2d());
    return true;
}

} // namespace kvon::ModelCore::ModelWater
