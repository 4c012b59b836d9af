#pragma once

// The girder of a cross-section: its catalogue section id, its outline and
// voids (x, y pairs) and its principal dimensions.

#include <BridgeStructure/analysis/Input/SectionGirderDimensions.h>

#include <Oriv_Json/Dom.h>

#include <string>
#include <vector>

namespace kvon {
class GeometryBuffer;
}

namespace kvon::BridgeAnalysis::Input {

class SectionGirder {
public:
    // A number held as text; its first digit tells the girder kind. Written
    // as a JSON integer; a text that is no whole number writes no "id".
    const std::wstring& sectionID() const { return m_sectionID; }
    void setSectionID(const std::wstring& id) { m_sectionID = id; }
    SectionGirderDimensions* dimensions() { return &m_dimensions; }
    const SectionGirderDimensions& dimensions() const { return m_dimensions; }
    const std::vector<double>& outline() const { return m_outline; }
    const std::vector<std::vector<double>>& voids() const { return m_voids; }

    // One geometry whose first contour is the outline and whose later
    // contours are the voids. False for an empty outline or one with an odd
    // number of values.
    bool crossSections(GeometryBuffer& buffer) const;
    // Appends the first contour of the buffer's only geometry to the outline
    // and each later contour as a void. False, changing nothing, unless the
    // buffer holds exactly one geometry.
    bool setCrossSections(const GeometryBuffer& buffer);

    bool hasPropertiesSet() const;

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

    bool operator==(const SectionGirder& other) const;
    bool operator!=(const SectionGirder& other) const { return !(*this == other); }

private:
    friend class Section;
    void unset();

    std::wstring m_sectionID;
    std::vector<double> m_outline;
    std::vector<std::vector<double>> m_voids;
    SectionGirderDimensions m_dimensions;
};

} // namespace kvon::BridgeAnalysis::Input
