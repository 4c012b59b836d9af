#pragma once

// The bridge results part of the girder-line card as its controller fills
// it: how many girders the run analysed, how many fail the design, and how
// many no longer match the bridge.

#include <cstdint>

namespace kvon {

class IBridgeAnalysisGirderLineCardResultsView {
public:
    virtual ~IBridgeAnalysisGirderLineCardResultsView() = default;
    virtual void setNumGirdersAnalyzed(uint32_t count) = 0;
    virtual void setNumGirdersFailed(uint32_t count) = 0;
    virtual void setNumGirdersInvalid(uint32_t count) = 0;
};

} // namespace kvon
