// The grading rows of the road view model: what the selected grading zone
// beside a design road grades with, read from and written to the zone's
// value in the road's zones. The zone value holds the grading component
// the side is graded with ("gradingComponent") and, kept with it, the
// benching, wall and sublayer values the stack edits ("benching",
// "retainingWall", "sublayers").

#include "RoadAttributesViewModel.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Road.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelCore/IZoneEditor.h>
#include <Oriv_ModelCore/RoadGradingZones.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_Tin/GradingComponent.h>
#include <Oriv_Tin/GradingMaterial.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvon::RoadViewModels {

using Platform::Properties::Property;

namespace {

using RAVM = RoadAttributesViewModel;

// The grading a zone without its own has, as its side is drawn.
constexpr double kRavmDefaultWidth = 10.0;
// A side turned to fixed slopes starts at 3 horizontal to 1 vertical.
constexpr double kRavmDefaultSlope = 1.0 / 3.0;
// Largest grading limit applyGradingValue takes. Its check lets a value run over by 1e-9, so a
// rounding error at the limit itself is not refused.
constexpr double kRavmMaxLimit = 100.0;

// Ties a row's key to the place of its value in the zone value. Entries of kRavmGroupKeys need a
// non-null group: refreshGrading makes a std::string of it and both reading and writing index the
// zone value with it.
struct RavmGradingKey {
    const char* key;
    const char* group; // the member of the zone value holding it; null: the component
    const char* member;
};

// Keys of the zone value's own groups, with their members.
const RavmGradingKey kRavmGroupKeys[] = {
    {RAVM::GradingBenchingNumber, "benching", "number"},
    {RAVM::GradingBenchingMaterial, "benching", "material"},
    {RAVM::GradingBenchingDirection, "benching", "direction"},
    {RAVM::GradingBenchingSlope, "benching", "slope"},
    {RAVM::GradingBenchingWidth, "benching", "width"},
    {RAVM::GradingBenchingHeight, "benching", "height"},
    {RAVM::WallDirection, "retainingWall", "direction"},
    {RAVM::WallThickness, "retainingWall", "thickness"},
    {RAVM::WallMaximumHeightAboveGround, "retainingWall", "maximumHeightAboveGround"},
    {RAVM::WallHeightBelowGround, "retainingWall", "heightBelowGround"},
    {RAVM::WallDistance, "retainingWall", "distance"},
    {RAVM::WallHeight, "retainingWall", "height"},
    {RAVM::SublayersDepth, "sublayers", "depth"},
    {RAVM::SublayersWidth, "sublayers", "width"},
    {RAVM::SublayersMaterial, "sublayers", "material"},
};

// Rows taken from the component itself. refreshGrading and releaseGradingBindings walk this list
// and kRavmGroupKeys, so a new row must be in one of the two to be shown, bound and unbound.
const char* const kRavmComponentKeys[] = {RAVM::GradingCutMaterial, RAVM::GradingMethod, RAVM::GradingLimit,
                                          RAVM::GradingCutSlope,    RAVM::GradingFillSlope, RAVM::RetainingWallMaterial};

// What a group's member is until the stack sets it.
Dom ravmGroupDefault(const std::string& key)
{
    // An integer, as applyGradingValue stores the number, so the row holds the same type before
    // and after the first edit.
    if (key == RAVM::GradingBenchingNumber)
        return Dom(int64_t(0));
    if (key == RAVM::GradingBenchingDirection || key == RAVM::WallDirection)
        return Dom(std::string(RAVM::GradingDirectionCut));
    if (key == RAVM::GradingBenchingSlope)
        return Dom(0.5);
    if (key == RAVM::GradingBenchingWidth)
        return Dom(2.0);
    if (key == RAVM::GradingBenchingHeight)
        return Dom(5.0);
    if (key == RAVM::WallThickness)
        return Dom(0.3);
    if (key == RAVM::WallMaximumHeightAboveGround)
        return Dom(3.0);
    if (key == RAVM::WallHeightBelowGround)
        return Dom(1.0);
    if (key == RAVM::WallDistance)
        return Dom(0.0);
    if (key == RAVM::WallHeight)
        return Dom(1.0);
    if (key == RAVM::SublayersDepth)
        return Dom(0.3);
    if (key == RAVM::SublayersWidth)
        return Dom(0.5);
    // The material keys end here: no material is an empty string.
    return Dom(std::string());
}

// Whether the stack may set a group's member to the value; the limits are
// those of the rows.
bool ravmGroupValueFits(const std::string& key, const Dom& value)
{
    if (key == RAVM::GradingBenchingMaterial || key == RAVM::SublayersMaterial)
        return value.isString();
    if (key == RAVM::GradingBenchingDirection || key == RAVM::WallDirection)
        return value.isString()
               && (value.asString() == RAVM::GradingDirectionCut || value.asString() == RAVM::GradingDirectionFill);
    // The keys left are numeric. Infinity has to go here, since the open-ended checks below, such
    // as v >= 0.0, would let it through.
    if (!value.isNumber() || !std::isfinite(value.asDouble()))
        return false;
    const double v = value.asDouble();
    // Whole numbers from 0 to 5: 3.0 passes, 2.5 fails because its floor is 2. This makes the
    // later cast to int64_t exact.
    if (key == RAVM::GradingBenchingNumber)
        return v >= 0.0 && v <= 5.0 && v == std::floor(v);
    if (key == RAVM::GradingBenchingSlope)
        return v > 0.0;
    // The 1e-9 on both ends takes a depth that rounding left just outside 0.1 to 1.0.
    if (key == RAVM::SublayersDepth)
        return v >= 0.1 - 1e-9 && v <= 1.0 + 1e-9;
    if (key == RAVM::SublayersWidth)
        return v >= 0.0 && v <= 10.0 + 1e-9;
    // Whatever key is left takes any finite number from zero up, unknown keys included, so
    // applyGradingValue looks the key up in kRavmGroupKeys before it asks here.
    return v >= 0.0;
}

// A component road's sublayers are the road's own (ComponentRoadStore),
// the first group the one the rows show; its members by key.
const char* ravmSublayerMember(const std::string& key)
{
    // Null for a key that is no sublayer key; storeComponentSublayer refuses the edit on that.
    if (key == RAVM::SublayersDepth)
        return "sublayerDepth";
    if (key == RAVM::SublayersWidth)
        return "sublayerWidth";
    if (key == RAVM::SublayersMaterial)
        return "sublayerMaterial";
    return nullptr;
}

// The group a road without sublayers starts with: a new style's.
Dom ravmDefaultSublayerGroup()
{
    // Has no material member, which the rows show as an empty string.
    Dom group = Dom::Object();
    group["sublayerWidth"] = 0.0;
    group["sublayerDepth"] = 0.2;
    return group;
}

// Reads the three sublayer rows of a component road from its first group. Nothing is written, so a
// road without sublayers shows the default group but does not gain one by being looked at.
std::vector<std::pair<std::string, Dom>> ravmComponentSublayerRows(const Database* db, int64_t definitionRow)
{
    Dom sublayers;
    const bool kept = ComponentModel::ComponentRoadStore::loadSublayers(db, definitionRow, sublayers);
    const Dom& groups = std::as_const(sublayers)["groups"];
    const Dom fallback = ravmDefaultSublayerGroup();
    // The tests run left to right, so the first entry is touched only once groups is known to be a
    // non-empty array. A failed load, a missing or empty array and an entry that is no object all
    // lead to the default group.
    const Dom group = kept && groups.isArray() && groups.size() > 0 && groups[0].isObject() ? Dom(groups[0]) : fallback;
    // Falls back member by member: a group holding just a width of 2 shows that width and the
    // default depth of 0.2. Integers come out as doubles, so the row's type does not depend on how
    // the number was stored.
    const auto number = [&](const char* member) {
        const Dom& v = group[member];
        return v.isNumber() ? Dom(v.asDouble()) : Dom(fallback[member]);
    };
    const Dom& material = group["sublayerMaterial"];
    return {
        {RAVM::SublayersDepth, number("sublayerDepth")},
        {RAVM::SublayersWidth, number("sublayerWidth")},
        {RAVM::SublayersMaterial, Dom(material.isString() ? material.asString() : std::string())},
    };
}

// Builds the component a zone value describes. A value without one, or one Create gives nothing
// for, yields a fixed width of 10 without material, so the result is never null and callers use it
// unchecked. Each call builds from the value again; a change to the component reaches the zone
// only when it is written back, as applyGradingValue does.
std::shared_ptr<GradingComponent> ravmComponent(const Dom& value)
{
    std::shared_ptr<GradingComponent> component;
    if (value.isObject() && value.has("gradingComponent"))
        component = GradingComponent::Create(value["gradingComponent"]);
    if (!component)
        component = std::make_shared<FixedWidthGrading>(kRavmDefaultWidth, std::wstring());
    return component;
}

// The rows hold UTF-8 while the components hold wide strings; applyGradingValue converts the other
// way.
std::string ravmUtf8Of(const std::wstring& w)
{
    return QString::fromStdWString(w).toStdString();
}

// What the component rows show of a zone's value; a slope is null where
// the component has none.
std::vector<std::pair<std::string, Dom>> ravmComponentRows(const Dom& value)
{
    // The casts decide what is shown: a component derived from SlopedGrading reads as the slope
    // method and has slopes, any other reads as the width method with null slopes. The six rows
    // come in the same order for each value, which variousValueWithRoad relies on when it compares
    // by position.
    const auto component = ravmComponent(value);
    const auto* sloped = dynamic_cast<const SlopedGrading*>(component.get());
    const auto* wall = dynamic_cast<const RetainingWall*>(component.get());
    return {
        {RAVM::GradingMethod, Dom(std::string(sloped ? RAVM::GradingMethodSlope : RAVM::GradingMethodWidth))},
        {RAVM::GradingLimit, Dom(component->gradingLimit())},
        {RAVM::GradingCutMaterial, Dom(ravmUtf8Of(gradingMaterial(*component)))},
        {RAVM::GradingCutSlope, sloped ? Dom(sloped->cutSlope()) : Dom()},
        {RAVM::GradingFillSlope, sloped ? Dom(sloped->fillSlope()) : Dom()},
        {RAVM::RetainingWallMaterial, wall ? Dom(ravmUtf8Of(wall->wallMaterial())) : Dom()},
    };
}

} // namespace

bool RoadAttributesViewModel::gradingZones(std::vector<std::pair<std::wstring, int64_t>>& zones, Dom& value) const
{
    return gradingZonesOf(m_zoneIndex, zones, value);
}

// Tells what a zone index stands for: 0 when there is no grading to edit, 1 when it names one
// zone, 2 when it covers all the road's grading zones. m_road can be used unchecked after the
// first test, because gradingZonesOf succeeds only with a reader, and so with a road.
int RoadAttributesViewModel::toGradingSide(int64_t zoneIndex) const
{
    std::vector<std::pair<std::wstring, int64_t>> zones;
    Dom value;
    if (!gradingZonesOf(zoneIndex, zones, value))
        return 0;
    ModelCore::RoadGradingZone zone;
    const auto reader = m_road->zoneReader();
    return ModelCore::findRoadGradingZone(reader.get(), zoneIndex, zone) ? 1 : 2;
}

// Keys of the component rows on which the road's zones differ. With limits of 10, 10 and 12 the
// third zone puts GradingLimit in the set. A sloped zone beside a fixed width one differs in its
// slopes too, as null against a number. No zones or a single zone give an empty set.
std::set<std::string> RoadAttributesViewModel::variousValueWithRoad() const
{
    std::set<std::string> various;
    const auto reader = m_road ? m_road->zoneReader() : nullptr;
    if (!reader)
        return various;
    // What each zone would show, key by key, against the first zone's.
    std::vector<std::pair<std::string, Dom>> first;
    bool any = false;
    for (int side = 0; side < 2; ++side) {
        const std::wstring& property = ModelCore::roadGradingSideProperty(side);
        for (int64_t i = 0; i < reader->zoneCount(property); ++i) {
            Dom value;
            // A zone that can't be read, or holds no object, is compared as the default grading
            // rather than skipped.
            if (!reader->zoneValue(property, i, value) || !value.isObject())
                value = Dom::Object();
            const auto shown = ravmComponentRows(value);
            if (!any) {
                first = shown;
                any = true;
                continue;
            }
            // Same position means same key in both lists. The values are compared by their JSON
            // text, which also covers nulls and strings.
            for (size_t k = 0; k < first.size(); ++k)
                if (shown[k].second.ToJson() != first[k].second.ToJson())
                    various.insert(first[k].first);
        }
    }
    return various;
}

// Resolves a zone index to the zones an edit reaches and to the value the rows show. It needs the
// road's grading data to be the property being edited. On false, zones is empty and value is left
// as the caller passed it.
bool RoadAttributesViewModel::gradingZonesOf(int64_t zoneIndex, std::vector<std::pair<std::wstring, int64_t>>& zones,
                                             Dom& value) const
{
    zones.clear();
    const auto reader = m_road ? m_road->zoneReader() : nullptr;
    if (!reader || m_editModeProperty != Road::_GradingData())
        return false;
    ModelCore::RoadGradingZone zone;
    int kind = 0, region = 0;
    int64_t part = 0;
    // The order of the cases matters. A zone that is found is edited alone; an index that decodes
    // to kind 1 or 2 but is not found stops here; any other index means the whole road, side 0
    // before side 1.
    if (ModelCore::findRoadGradingZone(reader.get(), zoneIndex, zone)) {
        zones.emplace_back(zone.property, zone.index);
    } else if (decodeRoadComponentFeaturePartID(zoneIndex, kind, part, region) && (kind == 1 || kind == 2)) {
        // A zone the road no longer has: nothing to edit, rather than every zone.
        return false;
    } else {
        for (int side = 0; side < 2; ++side) {
            const std::wstring& property = ModelCore::roadGradingSideProperty(side);
            for (int64_t i = 0; i < reader->zoneCount(property); ++i)
                zones.emplace_back(property, i);
        }
    }
    if (zones.empty())
        return false;
    // With several zones the first one speaks for all: side 0's first, or side 1's when side 0 has
    // none. A value that can't be read becomes an empty object, so the zone still counts and shows
    // the defaults.
    if (!reader->zoneValue(zones.front().first, zones.front().second, value) || !value.isObject())
        value = Dom::Object();
    return true;
}

// Type of the shown zone's component, or 0 when there is nothing to edit. It is worked out from
// the zone value on each call, so it follows a stored edit without a refresh; for the whole road
// it is the first zone's type.
int RoadAttributesViewModel::selectedGradingType() const
{
    std::vector<std::pair<std::wstring, int64_t>> zones;
    Dom value;
    return gradingZones(zones, value) ? int(ravmComponent(value)->type()) : 0;
}

bool RoadAttributesViewModel::hasRetainingWall() const
{
    return selectedGradingType() == GradingComponent::RetainingWallType;
}

bool RoadAttributesViewModel::isFixedWidthGrading() const
{
    return selectedGradingType() == GradingComponent::FixedWidthType;
}

bool RoadAttributesViewModel::isGradingTransition() const
{
    return selectedGradingType() == GradingComponent::TransitionType;
}

// Brings the grading rows in line with the selection. It first gathers the rows that should be
// visible, then offers each known key, which adds, updates or removes its row. A component road
// gets just its sublayer rows; a design road gets the component's rows and the groups'. Callers
// hold m_refreshing while it runs, so that values set here are not taken for edits.
void RoadAttributesViewModel::refreshGrading()
{
    std::vector<std::pair<std::wstring, int64_t>> zones;
    Dom value;
    const bool component = isComponentRoad();
    const bool has = !component && gradingZones(zones, value);
    std::vector<std::pair<std::string, Dom>> shown;
    if (component)
        shown = ravmComponentSublayerRows(ModelCore::CacheManager::DatabaseFromContext(m_road->context()),
                                          m_id.featureID);
    // Null rows are left out, so a fixed width zone has no slope rows and a zone without a wall
    // has no wall material row.
    if (has) {
        for (const auto& row : ravmComponentRows(value))
            if (!row.second.isNull())
                shown.push_back(row);
        // The retainingWall rows appear only while the component is a retaining wall; benching and
        // sublayers show for each zone.
        const bool wall = dynamic_cast<const RetainingWall*>(ravmComponent(value).get()) != nullptr;
        for (const RavmGradingKey& k : kRavmGroupKeys) {
            if (!wall && std::string(k.group) == "retainingWall")
                continue;
            const Dom& group = std::as_const(value)[k.group];
            // A member not stored yet shows its default. The default is not written to the zone by
            // showing it.
            const Dom stored = group.isObject() && group.has(k.member) ? group[k.member] : Dom();
            shown.emplace_back(k.key, stored.isNull() ? ravmGroupDefault(k.key) : stored);
        }
    }
    // Settles one key. A key missing from shown loses its row, unbound first so the property keeps
    // no callback into this object; an existing row just takes the new value and keeps its
    // binding; otherwise a row is added and bound.
    const auto offer = [this, &shown](const char* key) {
        const std::string name = key;
        const auto it = std::find_if(shown.begin(), shown.end(), [&name](const auto& kv) { return kv.first == name; });
        if (it == shown.end()) {
            if (const auto p = getProperty(name))
                p->unbind(this);
            removeProperty(name);
        } else if (getProperty(name)) {
            setPropertyValueIgnoreReadOnly(name, it->second);
        } else {
            // The callback copies name because it outlives this call. Whether the row can be
            // written is settled here, when it is added, from the road being editable.
            addProperty(name, it->second, m_road && m_road->isEditable() ? Property::ReadWrite : Property::Read)
                ->bindChanged(this, [this, name](const Property*, const Dom& v) { onGradingValueChanged(name, v); });
        }
    };
    for (const char* key : kRavmComponentKeys)
        offer(key);
    for (const RavmGradingKey& k : kRavmGroupKeys)
        offer(k.key);
}

// Takes this object's callbacks off the grading rows and the zone value row. They capture this, so
// they must be gone before the object is. Each row is looked up first, as the selection decides
// which of them exist.
void RoadAttributesViewModel::releaseGradingBindings()
{
    for (const char* key : kRavmComponentKeys)
        if (const auto p = getProperty(key))
            p->unbind(this);
    for (const RavmGradingKey& k : kRavmGroupKeys)
        if (const auto p = getProperty(k.key))
            p->unbind(this);
    if (const auto p = getProperty(ZoneValue))
        p->unbind(this);
}

// The edit of one key applied to one zone's value; false when the value
// does not fit the zone (nothing changed then).
bool RoadAttributesViewModel::applyGradingValue(const std::string& key, const Dom& v, Dom& value) const
{
    // Edits go to this component, built from the value; value itself is written only once the edit
    // is known to fit, which keeps a refused edit without effect.
    auto component = ravmComponent(value);
    // Points into component and does not own it. The method case below replaces component, after
    // which this pointer must not be used.
    auto* sloped = dynamic_cast<SlopedGrading*>(component.get());
    bool fits = true;
    // A change of method keeps the limit and the material and builds a new component. A zone 10
    // wide turned to slopes keeps its limit of 10, gets 1/3 for both slopes and its one material
    // for cut and fill. Choosing the method it already has fits and leaves the component as it is.
    if (key == GradingMethod) {
        const std::string method = v.isString() ? v.asString() : std::string();
        const std::wstring material = gradingMaterial(*component);
        if (method == GradingMethodSlope && !sloped)
            component = std::make_shared<FixedSlopeGrading>(component->gradingLimit(), kRavmDefaultSlope,
                                                            kRavmDefaultSlope, GradingComponent::SlopeDirection3,
                                                            material, material);
        else if (method == GradingMethodWidth && sloped)
            component = std::make_shared<FixedWidthGrading>(component->gradingLimit(), material);
        else
            fits = method == GradingMethodSlope || method == GradingMethodWidth;
    } else if (key == GradingLimit) {
        // NaN fails the first comparison and infinity the second, so no separate finite check is
        // needed.
        fits = v.isNumber() && v.asDouble() >= 0.0 && v.asDouble() <= kRavmMaxLimit + 1e-9;
        if (fits)
            component->setGradingLimit(v.asDouble());
    } else if (key == GradingCutSlope || key == GradingFillSlope) {
        // A slope of nothing would never meet the ground.
        fits = sloped && v.isNumber() && v.asDouble() > 0.0 && std::isfinite(v.asDouble());
        if (fits)
            (key == GradingCutSlope ? sloped->setCutSlope(v.asDouble()) : sloped->setFillSlope(v.asDouble()));
    } else if (key == GradingCutMaterial) {
        fits = v.isString();
        if (fits)
            setGradingMaterial(*component, QString::fromStdString(v.asString()).toStdWString());
    } else if (key == RetainingWallMaterial) {
        // Only a retaining wall takes a wall material; for any other component the edit is
        // refused.
        auto* wall = dynamic_cast<RetainingWall*>(component.get());
        fits = wall && v.isString();
        if (fits)
            wall->setWallMaterial(QString::fromStdString(v.asString()).toStdWString());
    } else {
        const auto it = std::find_if(std::begin(kRavmGroupKeys), std::end(kRavmGroupKeys),
                                     [&key](const RavmGradingKey& k) { return key == k.key; });
        fits = it != std::end(kRavmGroupKeys) && ravmGroupValueFits(key, v);
        if (fits) {
            // A group that is missing or no object is replaced by an empty one; the other members
            // of an existing group stay.
            Dom& group = value[it->group];
            if (!group.isObject())
                group = Dom::Object();
            group[it->member] = key == GradingBenchingNumber ? Dom(int64_t(v.asDouble())) : v;
        }
    }
    if (!fits)
        return false;
    // The component is written back after a group edit too. A zone without grading therefore gets
    // the default 10 wide component stored with, say, its first benching height.
    Dom body = Dom::Object();
    component->toDom(body);
    value["gradingComponent"] = body;
    return true;
}

// Stores one sublayer edit in the first group of the component road; further groups are kept as
// loaded. True only when the group really changed and the save succeeded. The caller has checked
// m_road.
bool RoadAttributesViewModel::storeComponentSublayer(const std::string& key, const Dom& v)
{
    Database* db = ModelCore::CacheManager::DatabaseFromContext(m_road->context());
    const char* member = ravmSublayerMember(key);
    bool changed = false;
    if (db && member && m_road->isEditable() && ravmGroupValueFits(key, v)) {
        Dom sublayers;
        if (!ComponentModel::ComponentRoadStore::loadSublayers(db, m_id.featureID, sublayers))
            sublayers = Dom::Object();
        Dom& groups = sublayers["groups"];
        // The first edit of a road without sublayers starts from the default group, so setting a
        // material saves the width of 0 and depth of 0.2 along with it.
        if (!groups.isArray() || groups.size() == 0) {
            groups = Dom::Array();
            groups.append(ravmDefaultSublayerGroup());
        }
        Dom& group = groups[0];
        if (!group.isObject())
            group = ravmDefaultSublayerGroup();
        // Taken after the default group is filled in. Entering a depth of 0.2 on a road without
        // sublayers thus compares equal and saves nothing.
        const Dom before = group;
        // As the styles write a group: no material member while it has none.
        if (v.isString() && v.asString().empty())
            group.remove(member);
        else
            group[member] = v.isNumber() ? Dom(v.asDouble()) : v;
        changed = group.ToJson() != before.ToJson()
                  && ComponentModel::ComponentRoadStore::saveSublayers(db, m_id.featureID, sublayers);
    }
    return changed;
}

// Runs when a bound grading row changes. The m_refreshing test stops the values refreshGrading
// sets from coming back here as edits.
void RoadAttributesViewModel::onGradingValueChanged(const std::string& key, const Dom& v)
{
    if (m_refreshing || !m_road)
        return;
    std::vector<std::pair<std::wstring, int64_t>> zones;
    Dom first;
    // A road that is not editable gives no editor, so its zones are not written; the refresh below
    // still puts the stored value back in the row.
    const auto editor = m_road->isEditable() ? m_road->zoneEditor() : nullptr;
    const auto reader = m_road->zoneReader();
    bool changed = false;
    if (isComponentRoad()) {
        changed = storeComponentSublayer(key, v);
    } else if (editor && reader && gradingZones(zones, first)) {
        // The road's grading edited as a whole: each zone the value fits
        // (a slope fits the sloped ones) takes it; the others keep theirs.
        for (const auto& [property, index] : zones) {
            // Each zone starts from its own value, not from the first zone's, so an edit of the
            // whole road changes one key and leaves the other differences between zones.
            Dom value;
            if (!reader->zoneValue(property, index, value) || !value.isObject())
                value = Dom::Object();
            // setZoneValue stands before the || so that it runs for each zone; the other way
            // round, the first success would skip the rest.
            if (applyGradingValue(key, v, value))
                changed = editor->setZoneValue(property, index, value) || changed;
        }
    }
    // A refused value shows the road's or zone's own again and stores nothing.
    const bool was = m_refreshing;
    m_refreshing = true;
    refreshGrading();
    m_refreshing = was;
    // Emitted once per edit, however many zones took it, and after the refresh, so listeners find
    // the rows up to date.
    if (changed)
        propertyEdited.emit(true, m_road, key, v, true);
}

void RoadAttributesViewModel::onZoneValueChanged(const Dom& v)
{
    if (m_refreshing || !m_road)
        return;
    const auto editor = m_road->isEditable() ? m_road->zoneEditor() : nullptr;
    const bool lanes = m_editModeProperty == Road::_LanesForward() || m_editModeProperty == Road::_LanesBackward();
    bool fits = false;
    Dom stored;
    // Whole lane counts from 0 to 16, stored as an integer: 3.0 is kept as 3, 2.5 is refused.
    if (lanes && v.isNumber() && v.asDouble() >= 0.0 && v.asDouble() <= 16.0 && v.asDouble() == std::floor(v.asDouble())) {
        stored = Dom(int64_t(v.asDouble()));
        fits = true;
    } else if (m_editModeProperty == CityFeature::_ManualStyle() && v.isString() && !v.asString().empty()) {
        stored = v;
        fits = true;
    }
    // Nothing is written unless one zone is selected, as a negative index names none. The tests
    // come first, so setZoneValue sees only a value that fits and an editor that exists.
    const bool changed = fits && editor && m_zoneIndex >= 0 && editor->setZoneValue(m_editModeProperty, m_zoneIndex, stored);
    const bool was = m_refreshing;
    m_refreshing = true;
    refreshZone();
    m_refreshing = was;
    // Sends the value as stored, the integer for lanes, rather than as entered.
    if (changed)
        propertyEdited.emit(true, m_road, std::string(ZoneValue), stored, true);
}

} // namespace kvon::RoadViewModels
