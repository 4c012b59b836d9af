#include "GradingComponent.h"

#include <Oriv_Platform/Files/StringUtils.h>

namespace kvon {

namespace {

// Multi-level gradings nest; a body deeper than this is not a grading.
constexpr int kTinMaxDepth = 16;

// A value that is not a string reads as empty text, so reading replaces a material even when the
// body has none.
std::wstring tinText(const Dom& value)
{
    return value.isString() ? Utf8ToW(value.asString()) : std::wstring();
}

} // namespace

GradingComponent::GradingComponent(Type type, double gradingLimit)
    : m_type(type)
    , m_gradingLimit(gradingLimit)
{
}

GradingComponent::~GradingComponent() = default;

void GradingComponent::toDom(Dom& body) const
{
    body["type"] = int(m_type);
    body["gradingLimit"] = m_gradingLimit;
}

// The type is not read here: it was fixed by the constructor that CreateAt chose from the same
// body.
void GradingComponent::fromDom(const Dom& body)
{
    m_gradingLimit = body["gradingLimit"].asDouble(m_gradingLimit);
}

std::shared_ptr<GradingComponent> GradingComponent::Create(const Dom& body)
{
    return CreateAt(body, 0);
}

Transition::Transition(double gradingLimit, std::wstring material)
    : GradingComponent(TransitionType, gradingLimit)
    , m_material(std::move(material))
{
}

void Transition::toDom(Dom& body) const
{
    GradingComponent::toDom(body);
    body["material"] = ToUtf8(m_material);
}

void Transition::fromDom(const Dom& body)
{
    GradingComponent::fromDom(body);
    m_material = tinText(body["material"]);
}

// The width is kept as the base's grading limit, so it is written and read under "gradingLimit"
// and has no member of its own in the body.
FixedWidthGrading::FixedWidthGrading(double width, std::wstring material)
    : GradingComponent(FixedWidthType, width)
    , m_material(std::move(material))
{
}

void FixedWidthGrading::toDom(Dom& body) const
{
    GradingComponent::toDom(body);
    body["material"] = ToUtf8(m_material);
}

void FixedWidthGrading::fromDom(const Dom& body)
{
    GradingComponent::fromDom(body);
    m_material = tinText(body["material"]);
}

SlopedGrading::SlopedGrading(Type type, double gradingLimit, double cutSlope, double fillSlope)
    : GradingComponent(type, gradingLimit)
    , m_cutSlope(cutSlope)
    , m_fillSlope(fillSlope)
{
}

void SlopedGrading::toDom(Dom& body) const
{
    GradingComponent::toDom(body);
    body["cutSlope"] = m_cutSlope;
    body["fillSlope"] = m_fillSlope;
}

void SlopedGrading::fromDom(const Dom& body)
{
    GradingComponent::fromDom(body);
    m_cutSlope = body["cutSlope"].asDouble(m_cutSlope);
    m_fillSlope = body["fillSlope"].asDouble(m_fillSlope);
}

FixedSlopeGrading::FixedSlopeGrading(double gradingLimit, double cutSlope, double fillSlope, SlopeDirection direction,
                                     std::wstring cutMaterial, std::wstring fillMaterial)
    : SlopedGrading(FixedSlopeType, gradingLimit, cutSlope, fillSlope)
    , m_direction(direction)
    , m_cutMaterial(std::move(cutMaterial))
    , m_fillMaterial(std::move(fillMaterial))
{
}

void FixedSlopeGrading::toDom(Dom& body) const
{
    SlopedGrading::toDom(body);
    body["direction"] = int(m_direction);
    body["cutMaterial"] = ToUtf8(m_cutMaterial);
    body["fillMaterial"] = ToUtf8(m_fillMaterial);
}

void FixedSlopeGrading::fromDom(const Dom& body)
{
    SlopedGrading::fromDom(body);
    // A missing direction falls back to the current one; a number other than 1 or 2, such as 7,
    // becomes SlopeDirection3, so the enum never holds an undeclared value from a body.
    const int64_t direction = body["direction"].asInt(m_direction);
    m_direction = direction == 1 ? SlopeDirection1 : direction == 2 ? SlopeDirection2 : SlopeDirection3;
    m_cutMaterial = tinText(body["cutMaterial"]);
    m_fillMaterial = tinText(body["fillMaterial"]);
}

SequentialBench::SequentialBench(double gradingLimit, double cutSlope, double fillSlope, std::wstring slopeMaterial)
    : SlopedGrading(SequentialBenchType, gradingLimit, cutSlope, fillSlope)
    , m_slopeMaterial(std::move(slopeMaterial))
{
}

void SequentialBench::toDom(Dom& body) const
{
    SlopedGrading::toDom(body);
    body["slopeMaterial"] = ToUtf8(m_slopeMaterial);
}

void SequentialBench::fromDom(const Dom& body)
{
    SlopedGrading::fromDom(body);
    m_slopeMaterial = tinText(body["slopeMaterial"]);
}

RetainingWall::RetainingWall(double gradingLimit, double cutSlope, double fillSlope, double wallLimit)
    : RetainingWall(RetainingWallType, gradingLimit, cutSlope, fillSlope, wallLimit)
{
}

// Lets a derived kind pass its own type while sharing the wall's members and their JSON form.
RetainingWall::RetainingWall(Type type, double gradingLimit, double cutSlope, double fillSlope, double wallLimit)
    : SlopedGrading(type, gradingLimit, cutSlope, fillSlope)
    , m_limit(wallLimit)
{
}

void RetainingWall::toDom(Dom& body) const
{
    SlopedGrading::toDom(body);
    body["limit"] = m_limit;
    body["slopeMaterial"] = ToUtf8(m_slopeMaterial);
    body["wallMaterial"] = ToUtf8(m_wallMaterial);
}

void RetainingWall::fromDom(const Dom& body)
{
    SlopedGrading::fromDom(body);
    m_limit = body["limit"].asDouble(m_limit);
    m_slopeMaterial = tinText(body["slopeMaterial"]);
    m_wallMaterial = tinText(body["wallMaterial"]);
}

// Both slopes start at 0, but they are still written, and read back if a body holds them, because
// the JSON methods are inherited from RetainingWall.
RoadCapVerticalWall::RoadCapVerticalWall(double gradingLimit, double wallLimit)
    : RetainingWall(RoadCapVerticalWallType, gradingLimit, 0.0, 0.0, wallLimit)
{
}

MultiLevelGrading::MultiLevelGrading(std::vector<std::shared_ptr<GradingComponent>> components)
    : GradingComponent(MultiLevelType, 0.0)
    , m_components(std::move(components))
{
}

void MultiLevelGrading::toDom(Dom& body) const
{
    GradingComponent::toDom(body);
    // The list is made an array before the loop, so a grading without components still writes one.
    // Entries must not be null, as each is dereferenced; CreateAt adds only children that were
    // built.
    Dom& list = body["components"];
    list.toArray();
    for (const auto& component : m_components)
        component->toDom(list.append());
}

// Reads just the base members. The children were already built by CreateAt and handed to the
// constructor, since this signature has no depth to pass on.
void MultiLevelGrading::fromDom(const Dom& body)
{
    GradingComponent::fromDom(body);
}

// Builds a component and, for a multi-level body, its children one level deeper. The outermost
// body has depth 0, so depths 0 to 16 are accepted and a body at depth 17 yields null, which
// bounds the recursion on nested input.
std::shared_ptr<GradingComponent> GradingComponent::CreateAt(const Dom& body, int depth)
{
    if (!body.isObject() || depth > kTinMaxDepth)
        return nullptr;
    std::shared_ptr<GradingComponent> component;
    // A missing type reads as 0 and ends in the default branch with null, as does
    // GradingToDistanceType, which has no case here.
    switch (body["type"].asInt(0)) {
    case TransitionType:
        component = std::make_shared<Transition>(10.0, std::wstring());
        break;
    case GradingComponent::FixedWidthType:
        component = std::make_shared<FixedWidthGrading>(10.0, std::wstring());
        break;
    case GradingComponent::FixedSlopeType:
        // These arguments are the fallbacks for a sparse body: one holding only type 3 gives a
        // limit of 10, slopes of one third, SlopeDirection3 and empty materials.
        component = std::make_shared<FixedSlopeGrading>(10.0, 1.0 / 3.0, 1.0 / 3.0, GradingComponent::SlopeDirection3,
                                                        std::wstring(), std::wstring());
        break;
    case GradingComponent::SequentialBenchType:
        component = std::make_shared<SequentialBench>(10.0, 1.0 / 3.0, 1.0 / 3.0, std::wstring());
        break;
    case GradingComponent::RetainingWallType:
        component = std::make_shared<RetainingWall>(10.0, 1.0 / 3.0, 1.0 / 3.0, 10.0);
        break;
    case GradingComponent::RoadCapVerticalWallType:
        component = std::make_shared<RoadCapVerticalWall>(10.0, 10.0);
        break;
    case GradingComponent::MultiLevelType: {
        std::vector<std::shared_ptr<GradingComponent>> children;
        // A child that cannot be built is skipped and its siblings are kept in order, so the
        // result can hold fewer components than the body lists, or none.
        for (const Dom& item : body["components"].array())
            if (auto child = CreateAt(item, depth + 1))
                children.push_back(std::move(child));
        component = std::make_shared<MultiLevelGrading>(std::move(children));
        break;
    }
    default:
        return nullptr;
    }
    // This runs after construction so that the virtual call reaches the kind's own override, which
    // reads the base members first.
    component->fromDom(body);
    return component;
}

} // namespace kvon
