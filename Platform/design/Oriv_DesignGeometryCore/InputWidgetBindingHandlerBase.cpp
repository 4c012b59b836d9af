#include "InputWidgetBindingHandlerBase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon::DesignGeometry {

InputWidgetBindingHandlerBase::InputWidgetBindingHandlerBase(UnitType unitType, ePropertylevel level)
    : FeaturePropertyBindingHandlerBase(HT_InputWidget, level), m_unitType(unitType)
{
}

InputWidgetBindingHandlerBase::~InputWidgetBindingHandlerBase() = default;

Vec3d InputWidgetBindingHandlerBase::getAnnoPointAtParam(const Platform::Properties::Property& bindingProperty,
                                                         double param) const
{
    const std::vector<Vec3d> points = getAnnoPoints(bindingProperty);
    if (points.empty()) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return Vec3d(nan, nan, nan);
    }
    double total = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        total += (points[i] - points[i - 1]).length();
    double left = std::clamp(param, 0.0, 1.0) * total;
    for (size_t i = 1; i < points.size(); ++i) {
        const double piece = (points[i] - points[i - 1]).length();
        if (piece > 0.0 && left <= piece)
            return points[i - 1] + (points[i] - points[i - 1]) * (left / piece);
        left -= piece;
    }
    return points.back();
}

} // namespace kvon::DesignGeometry
