/*
 * Loads a connector row into a set of values, lets setters edit them in memory and writes them
 * back on commit. Two copies drive this: the pending values and the values last known to be in the
 * row, whose differences decide what an update contains. A connector created in the session also
 * carries its unsaved row; its first commit inserts that row and drops it, so later commits take
 * the update path. The part family needs extra care throughout, since it may have its own column
 * or be held by the style.
 */
#include "DrainageConnectorFeature.h"

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/ModelWater/DrainageRowValues.h>

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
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
namespace RowValues = DrainageRowValues;

} // namespace

// Members initialize in declaration order, so the pending values are copied before the stored ones
// take the argument by move. Declaring m_stored ahead of m_values would leave the pending copy
// built from a moved-from object.
DrainageConnectorFeature::DrainageConnectorFeature(const ClassFeatureID& id, ClassType classType, std::wstring guid,
                                                   const BBox2d& extent, int64_t context, Values values,
                                                   std::shared_ptr<DatabaseTable> newRow)
    : IDrainageConnectorModelManip(id, classType, std::move(guid), extent, context)
    , m_values(values)
    , m_stored(std::move(values))
    , m_newRow(std::move(newRow))
{
}

std::shared_ptr<IFeature> DrainageConnectorFeature::Make(const Database* db, int64_t ctx, const ClassFeatureID& id,
                                                         int classType, const std::wstring& guid,
                                                         const BBox2d& extent)
{
    // A class table that cannot be opened and a feature id without a row both end in null.
    // Features made here get no new row, so their commits update.
    DatabaseTable row(db, id.classID);
    if (!row.isValid() || !row.queryID(id.featureID))
        return nullptr;
    Values v;
    row.getGeometryBuffer(v.geometry);
    v.name = RowValues::text(row, CityObject::_Name());
    v.style = RowValues::text(row, CityFeature::_ManualStyle());
    v.sizeId = RowValues::text(row, Columns::_PartSizeId());
    v.networkName = RowValues::text(row, Columns::_NetworkName());
    v.kind = RowValues::integer(row, Columns::_Kind());
    v.utilityType = RowValues::integer(row, Columns::_UtilityType());
    v.rotation = RowValues::real(row, Columns::_ModelRotateZ());
    v.rim = RowValues::measure(row, Columns::_RimElevation());
    v.bottom = RowValues::measure(row, Columns::_BottomElevation());
    v.sump = RowValues::measure(row, Columns::_SumpDepth());
    v.depression = RowValues::real(row, Columns::_LocalDepression());
    v.longitudinalSlope = RowValues::real(row, Columns::_LongitudinalSlope());
    v.crossSlope = RowValues::real(row, Columns::_CrossSlope());
    v.height = RowValues::real(row, Columns::_Height());
    v.floor = RowValues::real(row, Columns::_BaseFloorThickness());
    // The column may be absent from the class or null in the row; in both cases the family is read
    // from the style. The presence test comes first so that isNull is asked only about a column
    // that exists.
    v.ownFamily = RowValues::has(row, Columns::_PartFamilyId()) && !row.isNull(Columns::_PartFamilyId());
    v.family = RowValues::text(row, Columns::_PartFamilyId());
    return std::make_shared<DrainageConnectorFeature>(id, static_cast<ClassType>(classType), guid, extent, ctx,
                                                      std::move(v));
}

void DrainageConnectorFeature::setPartFamilyName(const std::wstring& family)
{
    // The style follows the family only while the two are equal, and the test must run before the
    // family is overwritten. With style "A" and family "A", setting "B" changes both; with style
    // "X" and family "A", the style stays "X". A row without its own family always matches,
    // because its family is its style.
    if (m_values.style == getPartFamilyName())
        m_values.style = family;
    m_values.family = family;
    m_values.ownFamily = true;
}

// Folds a separate family into the style when the class has no column for it, replacing a style
// that differed. Both write paths call this before they collect values, so the family is written
// through the style column.
void DrainageConnectorFeature::keepFamilyIn(const DatabaseTable& row)
{
    if (!m_values.ownFamily || RowValues::has(row, Columns::_PartFamilyId()))
        return;
    m_values.style = m_values.family;
    m_values.ownFamily = false;
}

bool DrainageConnectorFeature::insertNew()
{
    keepFamilyIn(*m_newRow);
    const Values& v = m_values;
    // Handed to the insert so that this object can take on the id and extent of the stored row.
    const auto become = [this](const ClassFeatureID& id, const BBox2d& box) { return becomeStored(id, box); };
    if (!RowValues::insertNewRow(*m_newRow, {{CityFeature::_ManualStyle(), RowValues::textOrNull(v.style)},
                                                {Columns::_PartSizeId(), RowValues::textOrNull(v.sizeId)},
                                                {Columns::_NetworkName(), RowValues::textOrNull(v.networkName)},
                                                {Columns::_Kind(), v.kind},
                                                {Columns::_UtilityType(), v.utilityType},
                                                {Columns::_ModelRotateZ(), v.rotation},
                                                {Columns::_RimElevation(), v.rim},
                                                {Columns::_BottomElevation(), v.bottom},
                                                {Columns::_SumpDepth(), v.sump},
                                                {Columns::_LocalDepression(), v.depression},
                                                {Columns::_LongitudinalSlope(), v.longitudinalSlope},
                                                {Columns::_CrossSlope(), v.crossSlope},
                                                {Columns::_Height(), v.height},
                                                {Columns::_BaseFloorThickness(), v.floor},
                                                // Kept even when empty: null is an older row's.
                                                {Columns::_PartFamilyId(),
                                                 v.ownFamily ? fdo::Value(v.family) : fdo::Value::Null()}},
                                            guid(), v.geometry, become))
        return false;
    // The insert list carries no name, so the pending name is taken from the row itself.
    m_values.name = RowValues::text(*m_newRow, CityObject::_Name());
    // Dropping the row marks the connector as stored; keeping it would make the next commit insert
    // again.
    m_newRow.reset();
    m_stored = m_values;
    return true;
}

void DrainageConnectorFeature::setPosition(double x, double y, double z)
{
    GeometryBuffer& g = m_values.geometry;
    // Without points there is nothing to shift, so the geometry becomes a single point at the
    // position.
    if (g.point_count() == 0) {
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(x, y, z);
        return;
    }
    // A connector drawn as a line moves as a whole.
    const Vec3d shift = Vec3d(x, y, z) - g.GetPoint(0);
    // The shift was computed from the first point before this loop changes it. Moving a line
    // (0,0,0)-(5,0,0) to (10,2,1) gives (10,2,1)-(15,2,1), so length and direction are kept.
    for (size_t i = 0; i < g.point_count(); ++i)
        g.SetPoint(i, g.GetPoint(i) + shift);
}

bool DrainageConnectorFeature::commit()
{
    if (m_newRow)
        return insertNew();
    const std::unique_ptr<DatabaseTable> stored = RowValues::rowToStore(context(), id(), "DrainageConnectorFeature");
    if (!stored)
        return false;
    DatabaseTable& row = *stored;
    // Must precede the comparison below: it may alter the pending style, which then counts as a
    // changed value.
    keepFamilyIn(row);
    const Values& now = m_values;
    const Values& was = m_stored;
    RowValues::Changes changes;
    changes.text(CityObject::_Name(), now.name, was.name);
    changes.text(CityFeature::_ManualStyle(), now.style, was.style);
    changes.text(Columns::_PartSizeId(), now.sizeId, was.sizeId);
    changes.text(Columns::_NetworkName(), now.networkName, was.networkName);
    changes.integer(Columns::_Kind(), now.kind, was.kind);
    changes.integer(Columns::_UtilityType(), now.utilityType, was.utilityType);
    changes.real(Columns::_ModelRotateZ(), now.rotation, was.rotation);
    changes.real(Columns::_RimElevation(), now.rim, was.rim);
    changes.real(Columns::_BottomElevation(), now.bottom, was.bottom);
    changes.real(Columns::_SumpDepth(), now.sump, was.sump);
    changes.real(Columns::_LocalDepression(), now.depression, was.depression);
    changes.real(Columns::_LongitudinalSlope(), now.longitudinalSlope, was.longitudinalSlope);
    changes.real(Columns::_CrossSlope(), now.crossSlope, was.crossSlope);
    changes.real(Columns::_Height(), now.height, was.height);
    changes.real(Columns::_BaseFloorThickness(), now.floor, was.floor);
    // Gaining a separate family counts as a change even if the text equals the stored one, because
    // the flag itself differs.
    if (now.ownFamily && (!was.ownFamily || now.family != was.family))
        changes.value(Columns::_PartFamilyId(), fdo::Value(now.family));
    const bool moved = !RowValues::sameGeometry(now.geometry, was.geometry);
    if (changes.empty() && !moved)
        return false;
    // A value the row cannot keep would be lost on reopen.
    if (!changes.apply(row, "DrainageConnectorFeature"))
        return false;
    // Geometry is set only after the column changes were accepted, and both go out in the single
    // update below.
    if (moved)
        row.setGeometryBuffer(now.geometry);
    if (!row.update())
        return false;
    // Reached only after a successful update. After a failed one the stored copy keeps its old
    // values, so the next commit finds the same differences and tries them again.
    m_stored = m_values;
    updateExtent(now.geometry.GetBBox2d());
    return true;
}

} // namespace kvon::ModelCore::ModelWater
