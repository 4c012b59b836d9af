#pragma once

// A girder line: the girders that stand in one line across the spans.

#include <BridgeStructure/analysis/Input/GirderLineSpan.h>

#include <Oriv_Json/Dom.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kvon::BridgeAnalysis::Input {

class GirderLine {
public:
    uint32_t referenceID() const { return m_referenceID; }
    void setReferenceID(uint32_t id) { m_referenceID = id; }
    std::vector<std::shared_ptr<GirderLineSpan>>& girderLineSpans() { return m_girderLineSpans; }
    const std::vector<std::shared_ptr<GirderLineSpan>>& girderLineSpans() const { return m_girderLineSpans; }

    bool fromDom(const Dom& value);
    Dom& toDom(Dom& value) const;

private:
    void unset();

    uint32_t m_referenceID = 0;
    std::vector<std::shared_ptr<GirderLineSpan>> m_girderLineSpans;
};

} // namespace kvon::BridgeAnalysis::Input
