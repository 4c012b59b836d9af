/*
 * Reads cross sections from JSON, scaling the points on the way in, and can then shift them all so
 * that the lowest lies at y 0. The stream overload parses the text and hands the result to the Dom
 * overload, which builds a separate list and replaces the stored sections only after the whole
 * input has passed.
 */
#include "CrossSections.h"

#include <cmath>
#include <istream>
#include <limits>

namespace kvon::ShapeExport {

bool CrossSections::From(std::istream& in)
{
    std::string error;
    const Dom value = Dom::FromJson(in, &error);
    return error.empty() && From(value);
}

bool CrossSections::From(const Dom& value)
{
    const Dom& sections = value["Sections"];
    if (!value.isObject() || !sections.isArray())
        return false;
    std::vector<CrossSection> read;
    for (const Dom& section : sections.array()) {
        if (!section.isObject() || !section["Points"].isArray())
            return false;
        CrossSection out;
        out.name = section["Name"].asString();
        out.closed = section["Closed"].asBool(false);
        for (const Dom& point : section["Points"].array()) {
            if (!point.isArray() || point.size() != 2 || !point[0].isNumber() || !point[1].isNumber())
                return false;
            const double x = point[0].asDouble() * m_scale;
            const double y = point[1].asDouble() * m_scale;
            // Tested after scaling, so a finite coordinate that overflows in the multiplication is
            // refused too.
            if (!std::isfinite(x) || !std::isfinite(y))
                return false;
            out.points.push_back({x, y});
        }
        read.push_back(std::move(out));
    }
    m_sections = std::move(read);
    return true;
}

void CrossSections::NormalizeVertical()
{
    double lowest = std::numeric_limits<double>::infinity();
    for (const CrossSection& section : m_sections)
        for (const CrossSectionPoint& point : section.points)
            lowest = std::min(lowest, point.y);
    // Without a single point the minimum is still infinity, and there is nothing to move. With
    // heights -2 and 3 the minimum is -2, and they become 0 and 5.
    if (!std::isfinite(lowest))
        return;
    for (CrossSection& section : m_sections)
        for (CrossSectionPoint& point : section.points)
            point.y -= lowest;
}

} // namespace kvon::ShapeExport
