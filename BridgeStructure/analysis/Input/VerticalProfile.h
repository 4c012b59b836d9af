#pragma once

// The roadway's vertical profile over the bridge: elevations at offsets.

#include <Oriv_Json/Dom.h>

#include <vector>

namespace kvon::BridgeAnalysis::Input {

class VerticalProfile {
public:
    std::vector<double>& offsets() { return m_offsets; }
    const std::vector<double>& offsets() const { return m_offsets; }
    std::vector<double>& elevations() { return m_elevations; }
    const std::vector<double>& elevations() const { return m_elevations; }

    // At least one offset, and an elevation for each.
    bool isValid() const;
    void unset();

    // Reads "verticalAlignment" of the roadway object it is given.
    bool fromDom(const Dom& roadway);
    // Writes "offsets" and "elevations" into the object it is given.
    Dom& toDom(Dom& value) const;

private:
    std::vector<double> m_offsets;
    std::vector<double> m_elevations;
};

} // namespace kvon::BridgeAnalysis::Input
