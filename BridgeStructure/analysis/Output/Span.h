#pragma once

// One analysed span and its girders.

#include <BridgeStructure/analysis/Output/LongitudinalBeam.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kvon::BridgeAnalysis::Output {

class Span {
public:
    uint32_t referenceId() const { return m_referenceId; }
    void setReferenceId(uint32_t id) { m_referenceId = id; }
    std::vector<std::shared_ptr<LongitudinalBeam>>& longitudinalBeams() { return m_longitudinalBeams; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    uint32_t m_referenceId = 0;
    std::vector<std::shared_ptr<LongitudinalBeam>> m_longitudinalBeams;
};

} // namespace kvon::BridgeAnalysis::Output
