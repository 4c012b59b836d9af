#pragma once

// One element of the roadway's horizontal alignment: a line, an arc or a
// transition, by its points.

#include <BridgeStructure/analysis/BridgeAnalysisTypes.h>

#include <Oriv_Json/Dom.h>

#include <vector>

namespace kvon::BridgeAnalysis::Input {

class HAlignmentElement {
public:
    RoadAlignmentType type() const { return m_type; }
    void setType(RoadAlignmentType type) { m_type = type; }
    std::vector<double>& points() { return m_points; }
    const std::vector<double>& points() const { return m_points; }

    bool fromDom(const Dom& value);
    // An element without a type writes nothing, not even its points.
    Dom& toDom(Dom& value) const;

private:
    RoadAlignmentType m_type = RoadAlignmentType::NotSet;
    std::vector<double> m_points;
};

} // namespace kvon::BridgeAnalysis::Input
