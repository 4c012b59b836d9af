#pragma once

// The 2-D cross sections of a part: named outlines across the part's axis,
// x across and y up, in metres times the scale they were read with. The
// JSON form is {"Sections":[{"Name":..., "Closed":true, "Points":[[x,y],...]}]}.

#include <Oriv_Json/Dom.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace kvon::ShapeExport {

struct CrossSectionPoint {
    double x = 0.0;
    double y = 0.0;
};

struct CrossSection {
    std::string name;
    bool closed = false;
    std::vector<CrossSectionPoint> points;
};

class CrossSections {
public:
    explicit CrossSections(double scale = 1.0) : m_scale(scale) {}

    // Replace the sections with those of a JSON text or value. False, and
    // nothing changed, for anything but an object whose "Sections" are
    // objects with "Points" of two finite numbers each.
    bool From(std::istream& in);
    bool From(const Dom& value);
    // Moves the sections up or down together so their lowest point lies at 0.
    void NormalizeVertical();

    double scale() const { return m_scale; }
    const std::vector<CrossSection>& sections() const { return m_sections; }
    bool empty() const { return m_sections.empty(); }

private:
    double m_scale;
    std::vector<CrossSection> m_sections;
};

} // namespace kvon::ShapeExport
