/*
 * Builds the set of properties that describes one road and writes the user's changes back to it.
 * The values come from the road's database row, its constraint manager, its zone reader and its
 * superelevation, and the refresh methods add, update or remove properties to match. m_refreshing
 * is up while they run, so a change callback set off by a refresh returns at once instead of
 * storing the value as an edit. A stored edit is reported through propertyEdited. The road may be
 * null, and the methods check for it or rely on a caller that has.
 */
#include "RoadAttributesViewModel.h"
#include "RoadCreationViewModel.h"
#include "RoadDesignChecks.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Road.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneReader.h>
#include <Oriv_ModelCore/Superelevation.h>
#include <Oriv_Platform/Log.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon::RoadViewModels {

using Platform::Properties::Property;

// Each key's text is the name of its member, so AssetName holds "AssetName", and renaming a member
// changes the key of its property.
#define RAVM_KEY(name) const char* const RoadAttributesViewModel::name = #name;
RAVM_KEY(AssetName)
RAVM_KEY(RoadFunction)
RAVM_KEY(DesignSpeed)
RAVM_KEY(DesignSpeedRange)
RAVM_KEY(DesignStandards)
RAVM_KEY(SuperElevation)
RAVM_KEY(LaneMarking)
RAVM_KEY(EditMode)
RAVM_KEY(RoadLength)
RAVM_KEY(ElevationRange)
RAVM_KEY(GradeRange)
RAVM_KEY(DesignChecks)
RAVM_KEY(ElementLength)
RAVM_KEY(ElementRadius)
RAVM_KEY(ElementStartStation)
RAVM_KEY(ElementEndStation)
RAVM_KEY(ArcDegreeOfCurve)
RAVM_KEY(ArcTangentLength)
RAVM_KEY(ArcDeflectionAngle)
RAVM_KEY(ArcExternalDistance)
RAVM_KEY(ArcLongChord)
RAVM_KEY(SpiralInLength)
RAVM_KEY(SpiralInStartStation)
RAVM_KEY(SpiralInEndStation)
RAVM_KEY(SpiralInAValue)
RAVM_KEY(SpiralOutLength)
RAVM_KEY(SpiralOutStartStation)
RAVM_KEY(SpiralOutEndStation)
RAVM_KEY(SpiralOutAValue)
RAVM_KEY(SuperMaxRate)
RAVM_KEY(SuperPercentTanRunoff)
RAVM_KEY(SuperPercentSpiRunoff)
RAVM_KEY(SuperDesignSpeed)
RAVM_KEY(SuperLaneWidth)
RAVM_KEY(SuperLaneCount)
RAVM_KEY(SuperNominalSlope)
RAVM_KEY(SuperShlderTreatment)
RAVM_KEY(SuperRoadwayType)
RAVM_KEY(SuperCalcRate)
RAVM_KEY(SuperRunoffIn)
RAVM_KEY(SuperRunoffOut)
RAVM_KEY(GradingCutMaterial)
RAVM_KEY(GradingMethod)
RAVM_KEY(GradingLimit)
RAVM_KEY(GradingCutSlope)
RAVM_KEY(GradingFillSlope)
RAVM_KEY(GradingBenchingNumber)
RAVM_KEY(GradingBenchingMaterial)
RAVM_KEY(GradingBenchingDirection)
RAVM_KEY(GradingBenchingSlope)
RAVM_KEY(GradingBenchingWidth)
RAVM_KEY(GradingBenchingHeight)
RAVM_KEY(RetainingWallMaterial)
RAVM_KEY(WallDirection)
RAVM_KEY(WallThickness)
RAVM_KEY(WallMaximumHeightAboveGround)
RAVM_KEY(WallHeightBelowGround)
RAVM_KEY(WallDistance)
RAVM_KEY(WallHeight)
RAVM_KEY(SublayersDepth)
RAVM_KEY(SublayersWidth)
RAVM_KEY(SublayersMaterial)
RAVM_KEY(LaneCount)
RAVM_KEY(RoadStyle)
RAVM_KEY(ZoneValue)
RAVM_KEY(ZoneLength)
RAVM_KEY(ZoneStart)
RAVM_KEY(ZoneEnd)
RAVM_KEY(creationDate)
RAVM_KEY(terminationDate)
RAVM_KEY(tag)
RAVM_KEY(userData)
RAVM_KEY(tooltip)
RAVM_KEY(link)
RAVM_KEY(description)
RAVM_KEY(GeometryMode)
RAVM_KEY(GradingMode)
RAVM_KEY(StyleMode)
RAVM_KEY(LanesForwardMode)
RAVM_KEY(LanesBackwardMode)
#undef RAVM_KEY
const char* const RoadAttributesViewModel::GradingMethodSlope = "Fixed Slope";
const char* const RoadAttributesViewModel::GradingMethodWidth = "Fixed Width";
const char* const RoadAttributesViewModel::GradingDirectionCut = "Cut";
const char* const RoadAttributesViewModel::GradingDirectionFill = "Fill";

namespace {

// Converts the 100-foot arc of the degree of curve and the lengths of imperial standards to
// metres.
constexpr double kRavmFootInMetres = 0.3048;
constexpr double kRavmPi = 3.14159265358979323846;

std::string ravmUtf8(const std::wstring& w)
{
    return QString::fromStdWString(w).toStdString();
}

Dom ravmDom(const fdo::Value& v)
{
    // A null becomes empty text, so a column without a value still shows as a blank property.
    if (v.IsNull())
        return Dom(std::string());
    if (v.IsString())
        return Dom(v.AsUtf8());
    // Doubles are taken out first, because the number branch below reads an integer and would lose
    // the fraction.
    if (v.GetKind() == fdo::Value::Kind_Double)
        return Dom(v.AsReal());
    if (v.IsNumber())
        return Dom(v.AsInt64());
    return Dom(std::string());
}

// The road row that names the definition as its parent; -1 without one.
int64_t ravmRoadRow(const Database* db, const ModelCore::IRoadModel& road, ClassID& roadClass)
{
    // Set before the first return, so a caller never reads an old class. The class may be filled
    // in even when the result is -1, so callers go by the row.
    roadClass = -1;
    ConstrainedDefinition definition(db);
    if (!db || !definition.isValid() || !definition.queryID(road.id().featureID))
        return -1;
    // The type is copied out while the definition's query is still open.
    const std::wstring assetType = definition.getAssetType();
    definition.endQuery();
    roadClass = assetType.empty() ? ClassID(-1) : db->GetClassID(assetType);
    CityFeature row(db, roadClass);
    const auto geometry = road.getDesignGeometry();
    if (!row.isValid() || !geometry)
        return -1;
    // The row is found by the GUID of the design geometry, not by a feature id. If several rows
    // name the same parent, the first one returned is used.
    const std::vector<int64_t> rows = row.queryIDs(fdo::Expression::CreateValueFilter(
        CityObject::_ParentGuid(), fdo::Expression::Op_Equal, fdo::Value(geometry->getGuid())));
    return rows.empty() ? -1 : rows.front();
}

} // namespace

RoadAttributesViewModel::RoadAttributesViewModel(int64_t sessionHandle, const ClassFeatureID& road,
                                                 const std::wstring& editModeProperty, int unitCulture,
                                                 int64_t zoneIndex, std::shared_ptr<const RoadDesignStandards> standards,
                                                 const std::wstring& standardsName)
    : m_session(sessionHandle)
    , m_id(road)
    , m_standards(std::move(standards))
    , m_standardsName(standardsName)
    , m_editModeProperty(editModeProperty)
    , m_unitCulture(unitCulture)
    , m_zoneIndex(zoneIndex)
{
    // The cast gives null when the cached feature is not a road, and the view model then works
    // without one.
    if (auto* cache = ModelCore::CacheManager::Instance())
        m_road = std::dynamic_pointer_cast<ModelCore::IRoadModel>(cache->getFeature(sessionHandle, road));
    // The row properties come first: refreshProperties only updates the columns that this call has
    // put into m_rowColumns.
    addRowProperties();
    refreshProperties();
}

RoadAttributesViewModel::~RoadAttributesViewModel()
{
    releaseGradingBindings();
    // The row callbacks capture this, so they are unbound before the object goes.
    for (const auto& [key, column] : m_rowColumns)
        if (const auto p = getProperty(key))
            p->unbind(this);
}

bool RoadAttributesViewModel::useRoadModel(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    // Accepts only another model object of the same road. The shown values stay as they are until
    // the next refresh, which is left to the caller.
    if (!road || road == m_road || road->id() != m_id)
        return false;
    m_road = road;
    return true;
}

bool RoadAttributesViewModel::isComponentRoad() const
{
    return m_road && m_road->isComponentRoad();
}


void RoadAttributesViewModel::addRowProperties()
{
    Database* db = m_road ? ModelCore::CacheManager::DatabaseFromContext(m_road->context()) : nullptr;
    ClassID roadClass = -1;
    const int64_t row = db ? ravmRoadRow(db, *m_road, roadClass) : -1;
    // Without a row m_rowColumns stays empty, and later refreshes have no columns to read.
    if (row < 0)
        return;
    CityObject reader(db, roadClass);
    if (!reader.queryID(row))
        return;
    const std::pair<const char*, std::wstring> columns[] = {
        {AssetName, CityObject::_Name()},           {RoadFunction, Road::_Function()},
        {creationDate, CityObject::_CreationDate()}, {terminationDate, CityObject::_TerminationDate()},
        {tag, L"Tag"},                               {userData, L"UserData"},
        {tooltip, CityObject::_ToolTip()},           {link, CityObject::_Link()},
        {description, L"Description"},
    };
    for (const auto& [key, column] : columns) {
        const fdo::Value value = reader.get(column);
        if (value.IsEmpty())
            continue; // the class has no such column
        // Only the columns the class really has are remembered. The list drives both the refresh
        // and the unbinding in the destructor.
        m_rowColumns.emplace_back(key, column);
        const auto p = addProperty(key, ravmDom(value), Property::ReadWrite);
        // The callback outlives the local columns array, so it takes its own copies of the key and
        // the column name.
        const std::string name = key;
        const std::wstring col = column;
        p->bindChanged(this, [this, name, col](const Property*, const Dom& v) { onRowValueChanged(name, col, v); });
    }
    reader.endQuery();
}

void RoadAttributesViewModel::onRowValueChanged(const std::string& key, const std::wstring& column, const Dom& value)
{
    if (m_refreshing || !m_road)
        return;
    Database* db = ModelCore::CacheManager::DatabaseFromContext(m_road->context());
    ClassID roadClass = -1;
    // The row is looked up again for each edit rather than kept from the constructor.
    const int64_t row = db ? ravmRoadRow(db, *m_road, roadClass) : -1;
    CityObject writer(db, roadClass);
    if (row < 0 || !writer.queryID(row))
        return;
    // The kind of the new value picks what is written: numbers go in as doubles, and a value that
    // is neither text, number nor bool clears the column to null.
    if (value.isString())
        writer.set(column, fdo::Value(value.asString()));
    else if (value.isNumber())
        writer.set(column, fdo::Value(value.asDouble()));
    else if (value.isBool())
        writer.set(column, fdo::Value(value.asBool()));
    else
        writer.set(column, fdo::Value::Null());
    // Reported only once the row is stored. The last argument is false here, while edits of the
    // geometry, design speed or superelevation pass true.
    if (writer.update())
        propertyEdited.emit(true, m_road, key, value, false);
}

void RoadAttributesViewModel::setEditMode(const std::wstring& editModeProperty, int64_t zoneIndex)
{
    m_editModeProperty = editModeProperty;
    m_zoneIndex = zoneIndex;
    // The flag is saved and put back rather than simply cleared, so a call made during another
    // refresh does not lower it too early.
    const bool was = m_refreshing;
    m_refreshing = true;
    refreshZone();
    refreshGrading();
    m_refreshing = was;
}

void RoadAttributesViewModel::setSelectedElement(const DesignGeom::DesignGeomElementID& element)
{
    m_element = element;
    const bool was = m_refreshing;
    m_refreshing = true;
    refreshElement();
    // The superelevation values of a curve belong to the selected element, so they change with the
    // selection as well.
    refreshSuperelevation();
    m_refreshing = was;
}

void RoadAttributesViewModel::refreshProperties()
{
    const bool was = m_refreshing;
    m_refreshing = true;
    Database* db = m_road ? ModelCore::CacheManager::DatabaseFromContext(m_road->context()) : nullptr;
    ClassID roadClass = -1;
    const int64_t row = db ? ravmRoadRow(db, *m_road, roadClass) : -1;
    CityObject reader(db, roadClass);
    if (row >= 0 && reader.queryID(row)) {
        // A column keeps its property and callback here; only the value is read again.
        for (const auto& [key, column] : m_rowColumns)
            setPropertyValue(key, ravmDom(reader.get(column)));
        reader.endQuery();
    }
    refreshRoad();
    refreshElement();
    refreshZone();
    refreshGrading();
    refreshSuperelevation();
    m_refreshing = was;
}

void RoadAttributesViewModel::refreshRoad()
{
    // Adds the property on first use and later writes past its read-only mark, which is meant for
    // the user and not for this class.
    const auto setRead = [this](const char* key, const Dom& value) {
        if (getProperty(key))
            setPropertyValueIgnoreReadOnly(key, value);
        else
            addProperty(key, value, Property::Read);
    };
    // Set before the manager is checked, so the name of the standards shows even for a road
    // without geometry.
    setRead(DesignStandards, Dom(ravmUtf8(m_standardsName)));
    const auto manager = m_road ? m_road->constraintManager() : nullptr;
    if (!manager)
        return;
    const auto& h = manager->horizontal();
    setRead(RoadLength, Dom(h.length()));

    const auto& v = manager->vertical();
    if (!v.isEmpty()) {
        // Starting from infinity lets the first sample set both ends. If no station has an
        // elevation, low stays infinite and the check after the loop leaves both ranges
        // unpublished.
        double low = std::numeric_limits<double>::infinity(), high = -low;
        double gradeLow = low, gradeHigh = -low;
        const auto sample = [&](double station) {
            double elevation = 0.0, grade = 0.0;
            if (!v.elevationAt(station, elevation, &grade))
                return;
            low = std::min(low, elevation);
            high = std::max(high, elevation);
            gradeLow = std::min(gradeLow, grade);
            gradeHigh = std::max(gradeHigh, grade);
        };
        const double start = v.pvis().front().station, end = v.pvis().back().station;
        // Vertical curves have their extremes inside: a sample every metre.
        const int steps = int(std::min(100000.0, std::ceil(end - start)));
        // A profile of 250.4 m takes 251 steps and so 252 samples, both ends included. The cap of
        // 100000 steps makes the spacing wider on very long profiles. A profile with no length
        // gets one sample at its start, which also avoids dividing by zero.
        for (int i = 0; i <= steps; ++i)
            sample(steps > 0 ? start + (end - start) * i / steps : start);
        if (std::isfinite(low)) {
            Dom elevations = Dom::Array();
            elevations.append(Dom(low));
            elevations.append(Dom(high));
            setRead(ElevationRange, elevations);
            Dom grades = Dom::Array();
            grades.append(Dom(gradeLow));
            grades.append(Dom(gradeHigh));
            setRead(GradeRange, grades);
        }
    }

    refreshDesignChecks(*manager);

    const auto& keys = manager->designSpeeds().keys();
    // One key can be shown as a single speed to edit; several are shown as a read-only range. Each
    // branch removes the property of the other, so the two never stand side by side.
    if (keys.size() == 1) {
        removeProperty(DesignSpeedRange);
        if (!getProperty(DesignSpeed)) {
            addProperty(DesignSpeed, Dom(keys.front().speed), Property::ReadWrite)
                ->bindChanged(this, [this](const Property*, const Dom& value) {
                    if (m_refreshing || !m_road || !value.isNumber())
                        return;
                    const auto cm = m_road->constraintManager();
                    // Because one side of the conditional is a temporary, the result is a vector
                    // of its own, which the reference keeps alive to the end of the callback. The
                    // station passed on below is therefore not read from the list being changed.
                    const auto& all = cm ? cm->designSpeeds().keys() : std::vector<DesignGeom::TransitionKey>();
                    // The keys may have changed since the callback was bound, so their number is
                    // checked again. Writing the test as a negated comparison also refuses a value
                    // that is not a number.
                    if (all.size() != 1 || !(value.asDouble() > 0.0))
                        return;
                    cm->designSpeeds().setSpeed(all.front().station, value.asDouble());
                    propertyEdited.emit(true, m_road, std::string(DesignSpeed), value, true);
                });
        } else {
            setPropertyValue(DesignSpeed, Dom(keys.front().speed));
        }
    } else if (!keys.empty()) {
        // Keys of 50, 80 and 60 give the range [50, 80].
        double low = keys.front().speed, high = low;
        for (const auto& k : keys) {
            low = std::min(low, k.speed);
            high = std::max(high, k.speed);
        }
        Dom range = Dom::Array();
        range.append(Dom(low));
        range.append(Dom(high));
        // Unbound before removal, so a property that someone still holds no longer calls into this
        // object.
        if (const auto p = getProperty(DesignSpeed))
            p->unbind(this);
        removeProperty(DesignSpeed);
        setRead(DesignSpeedRange, range);
    }
}

void RoadAttributesViewModel::refreshDesignChecks(const ConstraintManager& manager)
{
    // Needs a road: refreshRoad calls this only after it has got the manager from m_road.
    Database* db = ModelCore::CacheManager::DatabaseFromContext(m_road->context());
    ClassID roadClass = -1;
    const int64_t row = db ? ravmRoadRow(db, *m_road, roadClass) : -1;
    // Tie-ins are looked up by the road's row. A road without one is checked all the same, with an
    // empty list.
    const std::vector<JunctionSurface::TieIn> tieIns =
        row >= 0 ? JunctionSurface::TieInsOf(db, ClassFeatureID(roadClass, row)) : std::vector<JunctionSurface::TieIn>();
    const std::vector<std::string> found = CheckRoadDesign(manager, m_standards.get(), tieIns);
    std::string text;
    for (const std::string& sentence : found)
        text += (text.empty() ? "" : " ") + sentence;
    // The old text is read before it is replaced, so the log gets a line only when the findings
    // change and not at each refresh.
    const Dom before = getPropertyValue(DesignChecks);
    showReadValue(DesignChecks, Dom(text), !text.empty());
    if (!text.empty() && (!before.isString() || before.asString() != text))
        KVON_LOG(Log::Info, L"Design checks of road " << m_id.featureID << L": " << QString::fromStdString(text).toStdWString());
}

void RoadAttributesViewModel::refreshElement()
{
    // The full set of element keys. The loop at the end removes those that got no value, so
    // clearing the selection or moving from an arc to a line leaves nothing behind.
    static const char* const elementKeys[] = {
        ElementLength,        ElementRadius,        ElementStartStation,   ElementEndStation,
        ArcDegreeOfCurve,     ArcTangentLength,     ArcDeflectionAngle,    ArcExternalDistance,
        ArcLongChord,         SpiralInLength,       SpiralInStartStation,  SpiralInEndStation,
        SpiralInAValue,       SpiralOutLength,      SpiralOutStartStation, SpiralOutEndStation,
        SpiralOutAValue,
    };
    std::vector<std::pair<const char*, Dom>> values;
    const auto manager = m_road ? m_road->constraintManager() : nullptr;
    // The element is found by its id each time, because its index can shift when the geometry
    // changes. Without a match the index is -1 and values stays empty.
    const int index = manager && m_element.isValid() ? manager->horizontal().elementIndex(m_element) : -1;
    if (index >= 0) {
        const auto& h = manager->horizontal();
        const auto& e = h.elements()[size_t(index)];
        values.emplace_back(ElementLength, Dom(e.getLength()));
        values.emplace_back(ElementStartStation, Dom(e.getStartStation()));
        values.emplace_back(ElementEndStation, Dom(e.getEndStation()));
        if (e.getHCurveType() != DesignGeom::HCurveType::Line)
            values.emplace_back(ElementRadius, Dom(e.getRadius()));
        if (e.getHCurveType() == DesignGeom::HCurveType::Arc && e.getRadius() > 0.0) {
            const double r = e.getRadius();
            // For a radius of 100 and a length of 50 the angle is 0.5 radians or 28.65 degrees,
            // the tangent length 25.53, the external distance 3.21 and the long chord 49.48.
            const double delta = e.getLength() / r; // radians
            // The degree of curve is the angle turned over a reference arc: 100 feet when the unit
            // culture is 1, otherwise 30 metres. A radius of 100 m with the 30 m arc gives 17.19
            // degrees.
            const double reference = m_unitCulture == 1 ? 100.0 * kRavmFootInMetres : 30.0;
            values.emplace_back(ArcDegreeOfCurve, Dom(reference / r * 180.0 / kRavmPi));
            values.emplace_back(ArcTangentLength, Dom(r * std::tan(delta / 2.0)));
            values.emplace_back(ArcDeflectionAngle, Dom(delta * 180.0 / kRavmPi));
            values.emplace_back(ArcExternalDistance, Dom(r * (1.0 / std::cos(delta / 2.0) - 1.0)));
            values.emplace_back(ArcLongChord, Dom(2.0 * r * std::sin(delta / 2.0)));
        }
        const auto& vertex = h.vertex(e.vertex);
        // The three parts of such a curve follow one another: the spiral in at first, the arc
        // after it and the spiral out at first + 2. Selecting any one of them shows the values of
        // both spirals, and the size check keeps the third within the list.
        const int first = h.curveElementOfVertex(e.vertex);
        if (e.getHCurveType() != DesignGeom::HCurveType::Line && vertex.type == DesignGeom::HPIType::SpiralArcSpiral
            && first >= 0 && size_t(first) + 2 < h.elements().size()) {
            const auto& in = h.elements()[size_t(first)];
            const auto& out = h.elements()[size_t(first) + 2];
            values.emplace_back(SpiralInLength, Dom(in.getLength()));
            values.emplace_back(SpiralInStartStation, Dom(in.getStartStation()));
            values.emplace_back(SpiralInEndStation, Dom(in.getEndStation()));
            // The A value is the square root of radius times length: a radius of 200 and a spiral
            // of 50 give 100.
            values.emplace_back(SpiralInAValue, Dom(std::sqrt(vertex.radius * in.getLength())));
            values.emplace_back(SpiralOutLength, Dom(out.getLength()));
            values.emplace_back(SpiralOutStartStation, Dom(out.getStartStation()));
            values.emplace_back(SpiralOutEndStation, Dom(out.getEndStation()));
            values.emplace_back(SpiralOutAValue, Dom(std::sqrt(vertex.radius * out.getLength())));
        }
    }
    for (const char* key : elementKeys) {
        const auto it = std::find_if(values.begin(), values.end(),
                                     [key](const auto& kv) { return std::string(kv.first) == key; });
        if (it == values.end()) {
            removeProperty(key);
        } else if (getProperty(key)) {
            setPropertyValueIgnoreReadOnly(key, it->second);
        } else {
            // No callback is bound here. setElementPropertyValue is what writes an element's value
            // to the road, and isElementPropertyEditable tells which keys it takes.
            addProperty(key, it->second, Property::ReadWrite);
        }
    }
}

void RoadAttributesViewModel::refreshZone()
{
    const auto reader = m_road ? m_road->zoneReader() : nullptr;
    double start = 0.0, end = 0.0;
    Dom value;
    // The tests run from left to right, so the reader is asked only with a mode and a valid index.
    // Both the stations and the value must be found, otherwise the zone's properties are removed.
    const bool has = reader && !m_editModeProperty.empty() && m_zoneIndex >= 0
                     && reader->zoneStationRange(m_editModeProperty, m_zoneIndex, start, end)
                     && reader->zoneValue(m_editModeProperty, m_zoneIndex, value);
    const std::pair<const char*, Dom> zone[] = {
        {ZoneLength, Dom(end - start)}, {ZoneStart, Dom(start)}, {ZoneEnd, Dom(end)}};
    for (const auto& [key, v] : zone)
        showReadValue(key, v, has);
    // The zone's lanes or style are edited in the stack; its stations by the gizmo.
    const bool editable = has && m_road->isEditable() && m_road->zoneEditor()
                          && (m_editModeProperty == Road::_LanesForward() || m_editModeProperty == Road::_LanesBackward()
                              || m_editModeProperty == CityFeature::_ManualStyle());
    const auto current = getProperty(ZoneValue);
    // Whether the property can be edited is settled when it is added, so one of the wrong kind has
    // to be removed and made again. The two flags are equal just when they disagree: read-only
    // though editable, or writable though not.
    if (current && (!has || current->isReadOnly() == editable)) {
        current->unbind(this);
        removeProperty(ZoneValue);
    }
    // A property that is still here is of the right kind and only needs the new value; its
    // callback stays bound.
    if (has && getProperty(ZoneValue))
        setPropertyValueIgnoreReadOnly(ZoneValue, value);
    else if (has && editable)
        addProperty(ZoneValue, value, Property::ReadWrite)->bindChanged(this, [this](const Property*, const Dom& v) {
            onZoneValueChanged(v);
        });
    else if (has)
        addProperty(ZoneValue, value, Property::Read);
    // No zone property means the geometry itself is being edited, which is shown under the
    // GeometryMode key.
    const std::string mode = m_editModeProperty.empty() ? GeometryMode : ravmUtf8(m_editModeProperty);
    if (getProperty(EditMode))
        setPropertyValueIgnoreReadOnly(EditMode, Dom(mode));
    else
        addProperty(EditMode, Dom(mode), Property::Read);
}

std::vector<std::string> RoadAttributesViewModel::getRoadFunctions() const
{
    std::vector<std::string> out;
    // Names keep the order of the standards. Without standards the list holds at most the road's
    // current function.
    if (m_standards)
        for (const RoadFunctionStandard& f : m_standards->roadFunctions())
            out.push_back(ravmUtf8(f.name));
    // A function the standards do not list stays choosable.
    const std::string current = getPropertyValue(RoadFunction).asString();
    if (!current.empty() && std::find(out.begin(), out.end(), current) == out.end())
        out.push_back(current);
    return out;
}

bool RoadAttributesViewModel::isElementPropertyEditable(const std::string& key) const
{
    // The property has to be showing, so the spiral keys are editable only while the selected
    // curve has spirals.
    if (!getProperty(key) || !m_road || !m_road->isEditable())
        return false;
    return key == ElementRadius || key == SpiralInLength || key == SpiralOutLength || key == SpiralInAValue
           || key == SpiralOutAValue;
}

bool RoadAttributesViewModel::isDesignSpeedPropertyEditable() const
{
    // The single speed is not there while the road has several keys, so this is false for them.
    return getProperty(DesignSpeed) != nullptr && m_road && m_road->isEditable();
}

Dom RoadAttributesViewModel::designSpeedLimits() const
{
    return to_dom(DesignSpeedRangeOf(m_standards.get()));
}

bool RoadAttributesViewModel::getElementDesignStandard(const std::string& key, double& value) const
{
    const auto manager = m_road ? m_road->constraintManager() : nullptr;
    const int index = manager && m_element.isValid() ? manager->horizontal().elementIndex(m_element) : -1;
    if (!m_standards || index < 0)
        return false;
    const auto& e = manager->horizontal().elements()[size_t(index)];
    // The speed at the element's start stands for the whole element, even if another key begins
    // further along it.
    const auto speed = manager->designSpeeds().speedAt(e.getStartStation());
    if (!speed)
        return false;
    // The unit comes from the standards themselves and not from m_unitCulture, which is the
    // view's. Imperial rows are turned into metres: a minimum radius of 500 feet gives 152.4.
    int culture = 0;
    const bool imperial = m_standards->getUnitCulture(culture) && culture == 1;
    const RoadSpeedStandard* row = SpeedRowOf(m_standards.get(), *speed);
    if (!row)
        return false;
    const double scale = imperial ? kRavmFootInMetres : 1.0;
    if (key == ElementRadius)
        value = row->minimumRadius * scale;
    else if (key == SpiralInLength)
        value = row->spiralIn * scale;
    else if (key == SpiralOutLength)
        value = row->spiralOut * scale;
    else
        return false;
    // An entry of zero counts as no requirement. The output has been written by then, so callers
    // must go by the result.
    return value > 0.0;
}

bool RoadAttributesViewModel::getElementDesignRange(const std::string& key, double& minimum, double& maximum) const
{
    return getElementPropertyValueRange(key, minimum, maximum);
}

bool RoadAttributesViewModel::getElementPropertyValueRange(const std::string& key, double& minimum,
                                                           double& maximum) const
{
    const auto manager = m_road ? m_road->constraintManager() : nullptr;
    const int index = manager && m_element.isValid() ? manager->horizontal().elementIndex(m_element) : -1;
    if (index < 0)
        return false;
    const auto& h = manager->horizontal();
    const auto& e = h.elements()[size_t(index)];
    // Zero is the open end of the range: setElementPropertyValue takes only values above it.
    minimum = 0.0;
    if (key == ElementRadius) {
        maximum = h.maxRadius(e.vertex);
        return maximum > 0.0;
    }
    if (key == SpiralInLength || key == SpiralOutLength || key == SpiralInAValue || key == SpiralOutAValue) {
        // Spirals may take the curve's tangents, no more.
        const double tangents = std::min(h.tangentIn(e.vertex), h.tangentOut(e.vertex));
        maximum = tangents;
        // For an A value the limit on length is converted through the radius: a radius of 200 with
        // 80 of tangent allows about 126.5.
        if (key == SpiralInAValue || key == SpiralOutAValue)
            maximum = std::sqrt(std::max(0.0, h.vertex(e.vertex).radius * tangents));
        return maximum > 0.0;
    }
    return false;
}

bool RoadAttributesViewModel::setElementPropertyValue(const std::string& key, double value, bool notify)
{
    const auto manager = m_road ? m_road->constraintManager() : nullptr;
    const int index = manager && m_element.isValid() ? manager->horizontal().elementIndex(m_element) : -1;
    // The negated comparison also refuses a value that is not a number. The upper end of the range
    // is not tested here, so a value refused by the geometry shows only in the status below.
    if (index < 0 || !(value > 0.0) || !isElementPropertyEditable(key))
        return false;
    auto& h = manager->horizontal();
    const auto& e = h.elements()[size_t(index)];
    // Copied out because changing the curve may rebuild the element list that e refers to.
    const size_t vertex = e.vertex;
    DesignGeom::StatusCode status = DesignGeom::StatusCode::InvalidValue;
    if (key == ElementRadius) {
        // The present values are read first, so the spirals keep their lengths when only the
        // radius is set.
        DesignGeom::CurveValues curve = h.curveValues(vertex);
        curve.radius = value;
        status = h.setPICurveValues(vertex, curve);
    } else {
        DesignGeom::CurveValues curve = h.curveValues(vertex);
        const double radius = curve.radius > 0.0 ? curve.radius : 1.0;
        // An A value is stored as a length, its square over the radius: 100 with a radius of 200
        // gives 50. Where the curve has no radius, 1 stands in and keeps the division defined.
        const double length = key == SpiralInAValue || key == SpiralOutAValue ? value * value / radius : value;
        if (key == SpiralInLength || key == SpiralInAValue)
            curve.spiralLength1 = length;
        else
            curve.spiralLength2 = length;
        status = h.setPICurveValues(vertex, curve);
    }
    if (status != DesignGeom::StatusCode::Ok)
        return false;
    // The element keeps its id through a changed curve; re-read its values.
    const bool was = m_refreshing;
    m_refreshing = true;
    // One changed curve also moves the road's length and its design checks, so the road's values
    // are read again along with the element's.
    refreshRoad();
    refreshElement();
    m_refreshing = was;
    // With notify false the road is changed in the same way, but no edit is reported.
    if (notify)
        propertyEdited.emit(true, m_road, key, Dom(value), true);
    return true;
}

namespace {

using SeSettings = ModelCore::Superelevation::Settings;

// Null stands both for no road and for a road that does not support superelevation, so callers
// need only this one check.
std::shared_ptr<ModelCore::Superelevation::ISuperelevation>
ravmSuperelevation(const std::shared_ptr<ModelCore::IRoadModel>& road)
{
    return road && road->supportsSuperelevation() ? road->superelevation() : nullptr;
}

} // namespace

void RoadAttributesViewModel::refreshSuperelevation()
{
    static const char* const curveKeys[] = {SuperDesignSpeed,   SuperLaneWidth,    SuperLaneCount,
                                            SuperNominalSlope,  SuperShlderTreatment, SuperRoadwayType,
                                            SuperCalcRate,      SuperRunoffIn,     SuperRunoffOut};
    static const char* const settingKeys[] = {SuperElevation, SuperMaxRate, SuperPercentTanRunoff,
                                              SuperPercentSpiRunoff};
    const auto se = ravmSuperelevation(m_road);
    if (!se) {
        // The setting keys have callbacks, so they are unbound before they are removed. The curve
        // keys are read-only and have none.
        for (const char* key : settingKeys)
            if (const auto p = getProperty(key))
                p->unbind(this);
        for (const char* key : settingKeys)
            removeProperty(key);
        for (const char* key : curveKeys)
            removeProperty(key);
        return;
    }
    const SeSettings settings = se->settings();
    const std::pair<const char*, Dom> values[] = {{SuperElevation, Dom(settings.applied)},
                                                  {SuperMaxRate, Dom(settings.maxRate)},
                                                  {SuperPercentTanRunoff, Dom(settings.tangentRunoff)},
                                                  {SuperPercentSpiRunoff, Dom(settings.spiralRunoff)}};
    for (const auto& [key, value] : values) {
        if (getProperty(key)) {
            setPropertyValueIgnoreReadOnly(key, value);
            continue;
        }
        // The callback outlives the local array, so it keeps its own copy of the key.
        const std::string name = key;
        addProperty(key, value, Property::ReadWrite)->bindChanged(this, [this, name](const Property*, const Dom& v) {
            onSuperelevationChanged(name, v);
        });
    }

    const auto curves = se->getAllCurvesSuperElevData();
    // The lookup works on the local list of curves, which must stay alive as long as the pointer
    // is used.
    const auto* curve = m_element.isValid() ? se->curveOfElement(curves, m_element) : nullptr;
    // The final else takes whatever is left as the run-off out, so a new key in curveKeys needs a
    // branch of its own.
    for (const char* key : curveKeys) {
        Dom value;
        if (curve) {
            const std::string k = key;
            if (k == SuperDesignSpeed) value = Dom(curve->designSpeed);
            else if (k == SuperLaneWidth) value = Dom(curve->laneWidth);
            else if (k == SuperLaneCount) value = Dom(int64_t(curve->laneCount));
            else if (k == SuperNominalSlope) value = Dom(curve->nominalSlope);
            else if (k == SuperShlderTreatment) value = Dom(int64_t(curve->shoulderTreatment));
            else if (k == SuperRoadwayType) value = Dom(int64_t(curve->roadwayType));
            else if (k == SuperCalcRate) value = Dom(curve->rate);
            else if (k == SuperRunoffIn) value = Dom(curve->runoffIn);
            else value = Dom(curve->runoffOut);
        }
        showReadValue(key, value, curve != nullptr);
    }
}

// The flag alone decides whether the property is shown, so callers may pass an empty value along
// with false.
void RoadAttributesViewModel::showReadValue(const char* key, const Dom& value, bool present)
{
    if (!present)
        removeProperty(key);
    else if (getProperty(key))
        setPropertyValueIgnoreReadOnly(key, value);
    else
        addProperty(key, value, Property::Read);
}

void RoadAttributesViewModel::onSuperelevationChanged(const std::string& key, const Dom& value)
{
    if (m_refreshing || !m_road)
        return;
    const auto se = ravmSuperelevation(m_road);
    bool changed = false;
    // On a road that cannot be edited nothing is written, and the refresh further down puts the
    // old value back on show.
    if (se && m_road->isEditable()) {
        SeSettings settings = se->settings();
        if (key == SuperElevation && value.isBool()) {
            // Applying can fail and then counts as no change, while removing always counts as one.
            if (value.asBool()) {
                changed = se->apply();
                if (!changed)
                    KVON_LOG(Log::Warning, L"Superelevation not applied to road " << m_id.featureID
                                               << L": none of its curves needs it at its design speed");
            } else
                se->remove(), changed = true;
        } else if (value.isNumber() && settings.applied) {
            // The reference points into a local copy, so the road keeps its settings until
            // setSettings accepts the whole set.
            double& field = key == SuperMaxRate            ? settings.maxRate
                            : key == SuperPercentTanRunoff ? settings.tangentRunoff
                                                           : settings.spiralRunoff;
            field = value.asDouble();
            changed = se->setSettings(settings);
        }
    }
    // A refused value shows the road's own again and stores nothing.
    const bool was = m_refreshing;
    m_refreshing = true;
    refreshSuperelevation();
    m_refreshing = was;
    // Sent after the refresh, so listeners find the properties already in step with the road.
    if (changed)
        propertyEdited.emit(true, m_road, key, value, true);
}

bool RoadAttributesViewModel::hasSuperelevatedCurves() const
{
    const auto se = ravmSuperelevation(m_road);
    return se && !se->getAllCurvesSuperElevData().empty();
}

bool RoadAttributesViewModel::isSuperElevationPropertyEditable() const
{
    return m_road && m_road->isEditable() && ravmSuperelevation(m_road) != nullptr;
}

// Gives 0 for no selection or a straight line, 1 for a curve without spirals and 2 for one with
// them.
int RoadAttributesViewModel::selectedCurveKind() const
{
    const auto manager = m_road ? m_road->constraintManager() : nullptr;
    const int index = manager && m_element.isValid() ? manager->horizontal().elementIndex(m_element) : -1;
    if (index < 0)
        return 0;
    const auto& h = manager->horizontal();
    const auto& e = h.elements()[size_t(index)];
    if (e.getHCurveType() == DesignGeom::HCurveType::Line)
        return 0;
    // The vertex decides and not the element, so the arc between two spirals gives 2 just as the
    // spirals do.
    return h.vertex(e.vertex).type == DesignGeom::HPIType::SpiralArcSpiral ? 2 : 1;
}

bool RoadAttributesViewModel::isTangentRunoffPropertyEditable() const
{
    const auto se = ravmSuperelevation(m_road);
    // The first test covers a null superelevation, so it has to stay in front of isApplied. The
    // tangent run-off is closed only for a curve with spirals; with nothing selected it is open.
    return isSuperElevationPropertyEditable() && se->isApplied() && selectedCurveKind() != 2;
}

bool RoadAttributesViewModel::isSpiralRunoffPropertyEditable() const
{
    const auto se = ravmSuperelevation(m_road);
    // The counterpart for spirals, closed only for a curve without them. With no curve selected
    // both run-offs can be edited.
    return isSuperElevationPropertyEditable() && se->isApplied() && selectedCurveKind() != 1;
}

} // namespace kvon::RoadViewModels
