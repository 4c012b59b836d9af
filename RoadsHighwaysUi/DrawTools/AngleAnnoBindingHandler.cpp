/*
 * Supplies an angle annotation with its number and its three points, both read from the JSON value
 * of the bound property. A stored number wins over the measured angle, and the visibility flag
 * affects the points only.
 */
#include "AngleAnnoBindingHandler.h"

#include <Oriv_Platform/Properties/Property.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon::DesignGeometry::Anno {

namespace {

constexpr double angleAnnoRadToDeg = 57.29577951308232;

// A point with other than three numbers reads as the origin.
std::vector<Vec3d> angleAnnoPoints(const Dom& value)
{
    std::vector<Vec3d> points;
    const Dom& list = value["_anglePts"];
    // A missing or non-array list ends the loop at once and gives no points.
    for (size_t i = 0; list.isArray() && i < list.size(); ++i) {
        const Dom& p = list[i];
        const bool three = p.isArray() && p.size() == 3 && p[0].isNumber() && p[1].isNumber() && p[2].isNumber();
        points.push_back(three ? Vec3d(p[0].asDouble(), p[1].asDouble(), p[2].asDouble()) : Vec3d(0.0, 0.0, 0.0));
    }
    return points;
}

} // namespace

AngleAnnoBindingHandler::AngleAnnoBindingHandler() : FeaturePropertyBindingHandlerBase(HT_Annotation, PL_Editable) {}

AngleAnnoBindingHandler::~AngleAnnoBindingHandler() = default;

double AngleAnnoBindingHandler::getAnnoTextDoubleValue(const Platform::Properties::Property& bindingProperty) const
{
    const Dom& value = bindingProperty.getValue();
    const Dom& number = value["_value"];
    // NaN is the signal to measure the angle from the points; it arises when the stored value is
    // neither a number nor null, such as a text.
    const double shown = number.isNumber() ? number.asDouble()
                         : number.isNull() ? MissingValue
                                           : std::numeric_limits<double>::quiet_NaN();
    if (!std::isnan(shown))
        return shown;
    const std::vector<Vec3d> p = angleAnnoPoints(value);
    if (p.size() != 3)
        return 0.0;
    // The second point is the vertex. Heights are dropped, so the angle is the one in plan: (1,0),
    // (0,0), (0,1) gives a cosine of 0 and 90 degrees.
    Vec3d a(p[0].x - p[1].x, p[0].y - p[1].y, 0.0);
    Vec3d c(p[2].x - p[1].x, p[2].y - p[1].y, 0.0);
    const double la = std::hypot(a.x, a.y);
    const double lc = std::hypot(c.x, c.y);
    if (la == 0.0 || lc == 0.0)
        return 0.0;
    // Rounding can push the cosine of parallel arms just past 1, where acos returns NaN. The
    // result lies between 0 and 180, whichever arm comes first.
    const double cosine = std::clamp((a.x * c.x + a.y * c.y) / (la * lc), -1.0, 1.0);
    return std::acos(cosine) * angleAnnoRadToDeg;
}

std::vector<Vec3d> AngleAnnoBindingHandler::getAnnoPoints(const Platform::Properties::Property& bindingProperty) const
{
    const Dom& value = bindingProperty.getValue();
    const Dom& visible = value["_visible"];
    if (visible.isBool() && visible.asBool())
        return angleAnnoPoints(value);
    // Hidden annotations still return three points, but with NaN coordinates.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return std::vector<Vec3d>(3, Vec3d(nan, nan, nan));
}

} // namespace kvon::DesignGeometry::Anno
