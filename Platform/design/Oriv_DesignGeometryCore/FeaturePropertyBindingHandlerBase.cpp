/*
 * Reads what a UI element needs out of its binding property's value and blocks writes at the
 * display level. The handler's own state is just the kind and level fixed at construction; the
 * getters take the rest from the value at each call. getGeometryPoints falls back on getAnnoPoints
 * and getDrawColor goes through getElementType, so a derived handler that overrides an inner
 * getter changes the outer one too.
 */
#include "FeaturePropertyBindingHandlerBase.h"

#include <Oriv_Platform/Properties/Property.h>

#include <limits>

namespace kvon::DesignGeometry {

FeaturePropertyBindingHandlerBase::FeaturePropertyBindingHandlerBase(eHandlerType type, ePropertylevel level)
    : m_type(type), m_level(level)
{
}

FeaturePropertyBindingHandlerBase::~FeaturePropertyBindingHandlerBase() = default;

void FeaturePropertyBindingHandlerBase::changing(const Platform::Properties::Property&,
                                                 const Platform::Properties::Property&, const Dom&, bool* veto,
                                                 const Dom*&, std::unique_ptr<IContext>&)
{
    // The veto is set here but never cleared, so a refusal already made by another handler stands
    // at the editable level.
    if (m_level == PL_Display && veto)
        *veto = true;
}

namespace {

// Starts with NaN in the three coordinates and overwrites those the array holds as numbers: [5, 7]
// gives (5, 7, NaN), and a value that is no array gives three NaN. Entries past the third are
// ignored.
Vec3d fpbhPoint(const Dom& point)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Vec3d out(nan, nan, nan);
    for (int i = 0; point.isArray() && i < 3 && i < static_cast<int>(point.size()); ++i)
        if (point[i].isNumber())
            out[i] = point[i].asDouble();
    return out;
}

} // namespace

Dom FeaturePropertyBindingHandlerBase::getElementIdDom(const Platform::Properties::Property& bindingProperty) const
{
    Dom id = Dom::Object();
    id["BaseId"] = bindingProperty.getValue()["Element"].asString();
    id["SubId"] = std::string();
    return id;
}

double FeaturePropertyBindingHandlerBase::getAnnoTextDoubleValue(const Platform::Properties::Property& bindingProperty) const
{
    return bindingProperty.getValue()["Value"].asDouble(0.0);
}

std::vector<Vec3d> FeaturePropertyBindingHandlerBase::getAnnoPoints(const Platform::Properties::Property& bindingProperty) const
{
    const Dom& value = bindingProperty.getValue();
    std::vector<Vec3d> points;
    // With both members present the Position comes first and the Points follow in their order;
    // with neither the result is empty.
    if (value["Position"].isArray())
        points.push_back(fpbhPoint(value["Position"]));
    const Dom& list = value["Points"];
    for (size_t i = 0; list.isArray() && i < list.size(); ++i)
        points.push_back(fpbhPoint(list[i]));
    return points;
}

std::vector<Vec3d>
FeaturePropertyBindingHandlerBase::getGeometryPoints(const Platform::Properties::Property& bindingProperty) const
{
    const Dom& point = bindingProperty.getValue()["Point"];
    if (point.isArray())
        return {fpbhPoint(point)};
    return getAnnoPoints(bindingProperty);
}

int FeaturePropertyBindingHandlerBase::getElementType(const Platform::Properties::Property& bindingProperty) const
{
    return static_cast<int>(bindingProperty.getValue()["ElementType"].asInt(0));
}

Color FeaturePropertyBindingHandlerBase::getDrawColor(const Platform::Properties::Property& bindingProperty,
                                                      std::map<int, Color> colorMap) const
{
    // A value without a type is looked up as type 0, so a map entry for 0 colours it.
    const auto it = colorMap.find(getElementType(bindingProperty));
    return it == colorMap.end() ? Color(0, 0, 0, 0) : it->second;
}

int FeaturePropertyBindingHandlerBase::getElementStatusState(const Platform::Properties::Property& bindingProperty) const
{
    return static_cast<int>(bindingProperty.getValue()["StatusState"].asInt(0));
}

int FeaturePropertyBindingHandlerBase::getOverrideAnnoStyle() const
{
    return 255;
}

} // namespace kvon::DesignGeometry
