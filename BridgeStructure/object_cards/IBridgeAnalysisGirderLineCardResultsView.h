#pragma once

// The bridge results of the girder-line card as its results controller
// counts them.

#include <cstdint>

namespace kvon {

class IBridgeAnalysisGirderLineCardResultsView {
public:
    virtual ~IBridgeAnalysisGirderLineCardResultsView();
    virtual void setNumGirdersAnalyzed(uint32_t count) = 0;
    virtual void setNumGirdersFailed(uint32_t count) = 0;
    virtual void setNumGirdersInvalid(uint32_t count) = 0;
};

} // namespace kvon
