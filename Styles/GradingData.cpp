/*
 * Holds roadside grading as plain groups and as a component object, and moves both to and from
 * JSON. Getters read the first group, or a shared default group when the data is invalid. The
 * setters for single values return early on invalid data, write the group and then pass the value
 * to the component if its type takes it. Reading fills the groups first, since a component missing
 * from the JSON is built from the first of them. Copies have their own groups but point to the
 * same component, so a setter called on one copy can change the component of another.
 */
#include "GradingData.h"

#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/RoadComponentFeaturePartID.h>

#include <algorithm>
#include <stdexcept>

namespace kvon {

namespace {

const GradingData::GradingGroup& gradingDefaultGroup()
{
    static const GradingData::GradingGroup group = [] {
        GradingData::GradingGroup g;
        g.cutSlope = 1.0 / 3.0;
        g.fillSlope = 1.0 / 3.0;
        g.gradingLimit = 10.0;
        return g;
    }();
    return group;
}

const wchar_t* gradingComponentName(int type)
{
    switch (type) {
    case 2:
        return L"Fixed Width Grading";
    case 3:
        return L"Fixed Slope Grading";
    case 4:
        return L"Grading To Distance";
    case 5:
        return L"Sequential Bench";
    case 6:
        return L"Retaining Wall";
    case 7:
        return L"RoadCap Vertical Wall";
    case 8:
        return L"Multi Level Grading";
    default:
        return L"unknown grading";
    }
}

// Values other than 1 and 2, such as 0 or 7 read from JSON, become the third direction.
GradingComponent::SlopeDirection gradingSlopeDirection(int direction)
{
    return direction == 1 ? GradingComponent::SlopeDirection1
           : direction == 2 ? GradingComponent::SlopeDirection2
                            : GradingComponent::SlopeDirection3;
}

// Walks a multi-level grading down to its leaves and compares only those with the type; empty
// child slots are skipped.
bool gradingHas(const GradingComponent& component, int type)
{
    if (component.type() != GradingComponent::MultiLevelType)
        return int(component.type()) == type;
    const auto* multi = dynamic_cast<const MultiLevelGrading*>(&component);
    if (!multi)
        return false;
    for (const auto& child : multi->components())
        if (child && gradingHas(*child, type))
            return true;
    return false;
}

void gradingUnsupported(const wchar_t* prefix, const GradingComponent& component)
{
    KVON_LOG(Log::Debug, prefix << gradingComponentName(int(component.type())));
}

} // namespace

GradingData::GradingData() = default;
GradingData::GradingData(const GradingData&) = default;
// Moving takes the component away, so the source is left invalid and its getters return the
// default group's values.
GradingData::GradingData(GradingData&&) noexcept = default;
GradingData& GradingData::operator=(const GradingData&) = default;
GradingData& GradingData::operator=(GradingData&&) noexcept = default;
GradingData::~GradingData() = default;

// The result of reading is dropped here, so a caller learns of bad data only through isValid.
GradingData::GradingData(const std::wstring& json)
{
    if (!json.empty())
        from(Dom::FromJson(ToUtf8(json)));
}

GradingData GradingData::defaultGradingData()
{
    GradingData data;
    data.groups.push_back(gradingDefaultGroup());
    data.m_gradingComponent = std::make_shared<FixedWidthGrading>(10.0, std::wstring());
    return data;
}

// Only the first group is checked. A limit of 0 passes, a slope of 0 does not, and an algorithm
// number above 2, which the enum's type can hold, makes the group invalid.
bool GradingData::groupValid() const
{
    if (groups.empty())
        return false;
    const GradingGroup& g = groups.front();
    // Ordered comparisons: a NaN passes.
    return !(g.cutSlope <= 0) && !(g.fillSlope <= 0) && !(g.gradingLimit < 0) && g.algorithm <= 2;
}

bool GradingData::isValid() const
{
    return groupValid() && m_gradingComponent;
}

// The reference may point into groups, so it must not be kept across a change to them.
const GradingData::GradingGroup& GradingData::current() const
{
    return isValid() ? groups.front() : gradingDefaultGroup();
}

double GradingData::getCutSlope() const { return current().cutSlope; }
double GradingData::getFillSlope() const { return current().fillSlope; }
std::wstring GradingData::getCutMaterial() const { return current().cutMaterial; }
std::wstring GradingData::getFillMaterial() const { return current().fillMaterial; }
GradingData::enAlgorithm GradingData::getAlgorithm() const { return current().algorithm; }
GradingData::enDirection GradingData::getDirection() const { return current().direction; }
bool GradingData::isTransition() const { return current().isTransition; }

double GradingData::getGradingLimit() const
{
    // A wall can only lower the limit: 10 with a wall of 4 gives 4, and with a wall of 15 stays
    // 10. The cap also applies to invalid data, which starts from 10.
    double limit = isValid() ? groups.front().gradingLimit : 10.0;
    // A wall caps its side; a wall inside a multi-level grading does not.
    if (hasComponent(GradingComponent::RetainingWallType))
        if (const auto* wall = dynamic_cast<const RetainingWall*>(m_gradingComponent.get()))
            limit = std::min(limit, wall->limit());
    return limit;
}

bool GradingData::isValidGradingLimit() const
{
    // Stricter than groupValid, which accepts a limit of 0; a NaN fails here.
    return getGradingLimit() >= 0.1;
}

bool GradingData::hasComponent(const GradingComponent::Type& type) const
{
    return m_gradingComponent && gradingHas(*m_gradingComponent, int(type));
}

// Needs at least one group. The transition flag wins over the algorithm, and the component that
// was there is replaced, along with any values the group does not hold. Other copies of the data
// keep the old component.
void GradingData::replaceWithLegacyComponent()
{
    const GradingGroup& g = groups.front();
    if (g.isTransition)
        m_gradingComponent = std::make_shared<Transition>(g.gradingLimit, g.cutMaterial);
    else if (g.algorithm == FixedWidth)
        m_gradingComponent = std::make_shared<FixedWidthGrading>(g.gradingLimit, g.cutMaterial);
    else
        m_gradingComponent = std::make_shared<FixedSlopeGrading>(g.gradingLimit, g.cutSlope, g.fillSlope,
                                                                 gradingSlopeDirection(g.direction), g.cutMaterial,
                                                                 g.fillMaterial);
}

// The value is stored unchecked. A slope of 0 makes the group invalid, after which the getters
// return defaults and later calls of this setter do nothing.
void GradingData::setCutSlope(double slope)
{
    if (!isValid())
        return;
    groups.front().cutSlope = slope;
    GradingComponent& c = *m_gradingComponent;
    switch (c.type()) {
    case GradingComponent::TransitionType:
        KVON_LOG(Log::Debug, L"Legacy code to set cut slope for transition.");
        return;
    case GradingComponent::FixedSlopeType:
    case GradingComponent::SequentialBenchType:
    case GradingComponent::RetainingWallType:
        if (auto* sloped = dynamic_cast<SlopedGrading*>(&c))
            sloped->setCutSlope(slope);
        return;
    default:
        // Only logged: the group has taken the value although the component cannot.
        gradingUnsupported(L"Doesn't support to set cut slope for ", c);
    }
}

void GradingData::setFillSlope(double slope)
{
    if (!isValid())
        return;
    groups.front().fillSlope = slope;
    GradingComponent& c = *m_gradingComponent;
    switch (c.type()) {
    case GradingComponent::TransitionType:
        KVON_LOG(Log::Debug, L"Legacy code to set fill slope for transition.");
        return;
    case GradingComponent::FixedSlopeType:
    case GradingComponent::SequentialBenchType:
    case GradingComponent::RetainingWallType:
        if (auto* sloped = dynamic_cast<SlopedGrading*>(&c))
            sloped->setFillSlope(slope);
        return;
    default:
        gradingUnsupported(L"Doesn't support to set fill slope for ", c);
    }
}

void GradingData::setGradingLimit(double limit)
{
    if (!isValid())
        return;
    groups.front().gradingLimit = limit;
    m_gradingComponent->setGradingLimit(limit);
}

// Transition and fixed width have a single material, and the cut material is used for it.
void GradingData::setCutMaterial(std::wstring material)
{
    if (!isValid())
        return;
    groups.front().cutMaterial = material;
    GradingComponent& c = *m_gradingComponent;
    switch (c.type()) {
    case GradingComponent::TransitionType:
        if (auto* t = dynamic_cast<Transition*>(&c))
            t->setMaterial(material);
        return;
    case GradingComponent::FixedWidthType:
        if (auto* w = dynamic_cast<FixedWidthGrading*>(&c))
            w->setMaterial(material);
        return;
    case GradingComponent::FixedSlopeType:
        if (auto* s = dynamic_cast<FixedSlopeGrading*>(&c))
            s->setCutMaterial(material);
        return;
    case GradingComponent::SequentialBenchType:
        if (auto* b = dynamic_cast<SequentialBench*>(&c))
            b->setSlopeMaterial(material);
        return;
    case GradingComponent::RetainingWallType:
        if (auto* r = dynamic_cast<RetainingWall*>(&c))
            r->setSlopeMaterial(material);
        return;
    case GradingComponent::RoadCapVerticalWallType:
        // This type is handled through RetainingWall as well, but unlike the plain retaining wall
        // it takes the material for the wall and the slope alike.
        if (auto* r = dynamic_cast<RetainingWall*>(&c)) {
            r->setSlopeMaterial(material);
            r->setWallMaterial(material);
        }
        return;
    default:
        gradingUnsupported(L"Doesn't support to set cut material for ", c);
    }
}

void GradingData::setFillMaterial(std::wstring material)
{
    if (!isValid())
        return;
    groups.front().fillMaterial = material;
    GradingComponent& c = *m_gradingComponent;
    if (c.type() == GradingComponent::FixedSlopeType) {
        if (auto* s = dynamic_cast<FixedSlopeGrading*>(&c))
            s->setFillMaterial(material);
        return;
    }
    gradingUnsupported(L"Doesn't support to set fill material for ", c);
}

void GradingData::setDirection(enDirection direction)
{
    if (!isValid())
        return;
    groups.front().direction = direction;
    GradingComponent& c = *m_gradingComponent;
    if (c.type() == GradingComponent::FixedSlopeType) {
        if (auto* s = dynamic_cast<FixedSlopeGrading*>(&c))
            s->setSlopeDirection(gradingSlopeDirection(direction));
        return;
    }
    gradingUnsupported(L"Doesn't support to set direction for ", c);
}

void GradingData::setAlgorithm(enAlgorithm algorithm)
{
    if (!isValid())
        return;
    // On valid data the component is rebuilt even when the number stays the same, so a sequential
    // bench, for example, is lost.
    groups.front().algorithm = algorithm;
    replaceWithLegacyComponent();
}

void GradingData::setTransition(bool transition)
{
    if (!isValid())
        return;
    // Clearing the flag gives the component that the stored algorithm asks for.
    groups.front().isTransition = transition;
    replaceWithLegacyComponent();
}

void GradingData::setBehavior(gradingMask mask)
{
    // The mask is stored even for invalid data; only the direction below needs a fixed slope.
    behavior = mask;
    if (!groupValid() || !m_gradingComponent || m_gradingComponent->type() != GradingComponent::FixedSlopeType)
        return;
    auto* slope = dynamic_cast<FixedSlopeGrading*>(m_gradingComponent.get());
    if (!slope)
        return;
    // Only the component's direction changes. The group keeps its own, which is what getDirection
    // returns and what is written to JSON. Other masks leave the direction as it is.
    if (mask == 5)
        slope->setSlopeDirection(GradingComponent::SlopeDirection1);
    else if (mask == 10)
        slope->setSlopeDirection(GradingComponent::SlopeDirection2);
}

void GradingData::setGradingComponent(const std::shared_ptr<GradingComponent>& component)
{
    m_gradingComponent = component;
}

bool GradingData::from(const Dom& body)
{
    // A missing mask reads as -1, which becomes 0xFFFF in 16 bits. In a new object there is no
    // component yet, so this only stores the mask, and a rebuilt component takes its direction
    // from the group.
    setBehavior(gradingMask(body["behavior"].asInt(-1)));
    const Dom& list = body["groups"];
    groups.resize(list.isArray() ? list.size() : 0);
    for (size_t i = 0; i < groups.size(); ++i) {
        const Dom& item = list[i];
        GradingGroup& g = groups[i];
        g.cutSlope = item["cutSlope"].asDouble(1.0 / 3.0);
        g.fillSlope = item["fillSlope"].asDouble(1.0 / 3.0);
        g.gradingLimit = item["gradingLimit"].asDouble(10.0);
        // Kept as read: 7 stays 7 and -1 becomes 255, and in the first group either makes the data
        // invalid.
        g.algorithm = enAlgorithm(uint8_t(item["algorithm"].asInt(0)));
        if (item.has("cutMaterial"))
            g.cutMaterial = Utf8ToW(item["cutMaterial"].asString());
        if (item.has("fillMaterial"))
            g.fillMaterial = Utf8ToW(item["fillMaterial"].asString());
        if (item.has("isTransition"))
            g.isTransition = item["isTransition"].asBool(false);
        if (item.has("direction"))
            g.direction = enDirection(uint8_t(item["direction"].asInt(3)));
    }
    // A component given in the JSON wins over the groups. Should Create return null, there is no
    // fallback to the groups and the data is reported as invalid.
    if (body.has("gradingComponent"))
        m_gradingComponent = GradingComponent::Create(body["gradingComponent"]);
    else if (!groups.empty())
        replaceWithLegacyComponent();
    return isValid();
}

void GradingData::to(Dom& body) const
{
    // Goes through int16_t so that 0xFFFF is written as -1, the value that reads back as 0xFFFF.
    body["behavior"] = int(int16_t(behavior));
    Dom& list = body["groups"];
    list.toArray();
    for (const GradingGroup& g : groups) {
        Dom& item = list.append();
        item["cutSlope"] = g.cutSlope;
        item["fillSlope"] = g.fillSlope;
        item["gradingLimit"] = g.gradingLimit;
        item["algorithm"] = int(g.algorithm);
        // Empty or default values are left out; when a new object is read, a missing key leaves
        // the member's initial value.
        if (!g.cutMaterial.empty())
            item["cutMaterial"] = ToUtf8(g.cutMaterial);
        if (!g.fillMaterial.empty())
            item["fillMaterial"] = ToUtf8(g.fillMaterial);
        if (g.isTransition)
            item["isTransition"] = true;
        if (g.direction != Direction3)
            item["direction"] = int(g.direction);
    }
    // Transitions, fixed widths and fixed slopes are rebuilt from the first group.
    if (m_gradingComponent && int(m_gradingComponent->type()) > 3)
        m_gradingComponent->toDom(body["gradingComponent"]);
}

std::string GradingData::ToJson() const
{
    Dom body;
    to(body);
    return body.ToJson(std::string(), std::string());
}

// The temporary data has no groups, so the text holds just the mask and an empty group list.
std::string GradingData::ToJson(gradingMask mask)
{
    GradingData data;
    data.setBehavior(mask);
    return data.ToJson();
}

void GradingData::Convert(double factor)
{
    for (GradingGroup& g : groups)
        g.gradingLimit *= factor;
}

// Side values are one above the part kind: side 2 uses kind 1 and side 3 uses kind 2.
// getTypeByFeaturePartID has to reverse the same pairs.
int64_t GradingData::GetfeaturePartID(const RoadSideGradingType& type, const std::wstring& text, int index)
{
    switch (type) {
    case RoadSideGrading_SideA:
        return roadSideGradingFeaturePartID(1, text, index);
    case RoadSideGrading_SideB:
        return roadSideGradingFeaturePartID(2, text, index);
    default:
        return 0;
    }
}

RoadSideGradingType GradingData::getTypeByFeaturePartID(const int64_t& partID)
{
    int kind = 0;
    int64_t value = 0;
    int region = 0;
    decodeRoadComponentFeaturePartID(partID, kind, value, region);
    switch (kind) {
    case 1:
        return RoadSideGrading_SideA;
    case 2:
        return RoadSideGrading_SideB;
    default:
        return RoadSideGrading_None;
    }
}

} // namespace kvon
