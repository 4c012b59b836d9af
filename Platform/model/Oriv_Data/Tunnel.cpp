#include "Tunnel.h"

#include <Oriv_Json/Dom.h>

#include <algorithm>
#include <cmath>

namespace kvon {

bool Tunnel::IsComponentClassType(ClassType type, bool partsOnly)
{
    if (type == ComponentClassTypeNumber)
        return true;
    return type == ClassTypeNumber && !partsOnly;
}

const char* Tunnel::SegmentSectionKey(const Dom& definition)
{
    const Dom& sized = definition["parametricValues"];
    if (sized["Width"].isNumber() && sized["Height"].isNumber())
        return "parametricValues";
    return definition["section"].isObject() ? "section" : "";
}

bool Tunnel::Tube::From(const Dom& values, Tube& tube)
{
    tube = Tube();
    tube.wall = values["WallTh"].asDouble(0.0);
    if (values["Radius"].isNumber()) {
        tube.circular = true;
        tube.radius = values["Radius"].asDouble(0.0);
        tube.centerOffset = values["CenterOffset"].asDouble(0.0);
        // The deck's underside stays inside the circle, the road under its top.
        return std::isfinite(tube.radius) && std::isfinite(tube.centerOffset) && tube.wall > 0.0
               && tube.centerOffset > -tube.radius && tube.centerOffset + tube.wall < tube.radius;
    }
    tube.width = values["Width"].asDouble(0.0);
    tube.height = values["Height"].asDouble(0.0);
    return tube.wall > 0.0 && tube.width > 2.0 * tube.wall && tube.height > 2.0 * tube.wall
           && std::isfinite(tube.width) && std::isfinite(tube.height);
}

double Tunnel::Tube::outsideWidth() const { return circular ? 2.0 * (radius + wall) : width; }

double Tunnel::Tube::outsideHeight() const { return circular ? 2.0 * (radius + wall) : height; }

double Tunnel::Tube::bottom() const { return circular ? centerOffset - radius - wall : -wall; }

double Tunnel::Tube::top() const { return bottom() + outsideHeight(); }

double Tunnel::Tube::insideHalfWidth(double v) const
{
    if (!circular)
        return v >= 0.0 && v <= height - 2.0 * wall ? width / 2.0 - wall : 0.0;
    const double dv = v - centerOffset;
    return std::abs(dv) < radius ? std::sqrt(radius * radius - dv * dv) : 0.0;
}

namespace {

// The part of a circle of radius r above the chord at height y from its centre.
double tunnelSegmentArea(double r, double y)
{
    y = std::clamp(y, -r, r);
    return r * r * std::acos(y / r) - y * std::sqrt(r * r - y * y);
}

} // namespace

double Tunnel::Tube::concreteArea() const
{
    if (!circular)
        return width * height - (width - 2.0 * wall) * (height - 2.0 * wall);
    const double outer = radius + wall;
    // The deck fills the circle between its underside and the road.
    const double deck = tunnelSegmentArea(radius, -wall - centerOffset) - tunnelSegmentArea(radius, -centerOffset);
    return M_PI * (outer * outer - radius * radius) + deck;
}

std::vector<fdo::ColumnDef> Tunnel::Columns()
{
    return {{L"HostRoadClass", fdo::DataType_Int32}, {L"HostRoadID", fdo::DataType_Int64},
            {L"StartStation", fdo::DataType_Double}, {L"EndStation", fdo::DataType_Double},
            {L"Settings", fdo::DataType_String}};
}

} // namespace kvon
