#pragma once

// Which section applies over which part of a girder's length (proportions
// of its length; NaN when unset), and the section at its end where it changes.

#include <Oriv_Json/Dom.h>

#include <limits>
#include <string>

namespace kvon::BridgeAnalysis::Input {

class SectionLocation {
public:
    double endProportion() const { return m_endProportion; }
    void setEndProportion(double value) { m_endProportion = value; }
    double startProportion() const { return m_startProportion; }
    void setStartProportion(double value) { m_startProportion = value; }
    const std::wstring& sectionReferenceID() const { return m_sectionReferenceID; }
    void setSectionReferenceID(const std::wstring& id) { m_sectionReferenceID = id; }
    const std::wstring& sectionEndReferenceID() const { return m_sectionEndReferenceID; }
    void setSectionEndReferenceID(const std::wstring& id) { m_sectionEndReferenceID = id; }

    // The same sections, and the two meet end to start in either order.
    bool isCoincident(const SectionLocation& other) const;

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

    bool operator==(const SectionLocation& other) const;
    bool operator!=(const SectionLocation& other) const { return !(*this == other); }

private:
    double m_endProportion = std::numeric_limits<double>::quiet_NaN();
    double m_startProportion = std::numeric_limits<double>::quiet_NaN();
    std::wstring m_sectionReferenceID;
    std::wstring m_sectionEndReferenceID;
};

} // namespace kvon::BridgeAnalysis::Input
