#pragma once

// The girder card's summary: name, position, shape, girder type, girders
// in its group and length. A new name is written at once; a new shape
// waits for the card's commit.

#include "BridgeObjectCardBaseController.h"

#include <string>

namespace kvon {

class BridgeGirderObjectCardController;
class IBridgeGirderObjectCardSummaryView;

class BridgeGirderObjectCardSummaryController : public BridgeObjectCardBaseController {
public:
    BridgeGirderObjectCardSummaryController(long long modelContext, const ClassFeatureID& girder,
                                            BridgeGirderObjectCardController* parent);
    BridgeGirderObjectCardSummaryController(const BridgeGirderObjectCardSummaryController&) = default;
    BridgeGirderObjectCardSummaryController& operator=(const BridgeGirderObjectCardSummaryController&) = default;
    ~BridgeGirderObjectCardSummaryController() override;

    BridgeGirderObjectCardController* parent() const { return m_parent; }
    IBridgeGirderObjectCardSummaryView* view() const { return m_view; }
    void initialize(IBridgeGirderObjectCardSummaryView* view);

    void updateName(const std::wstring& name);
    // False, nothing changed or shown, for a steel plate girder (its plates
    // make its shape); else the model's answer, the card and the summary
    // showing the shape the girder now has.
    bool updateShape(const std::wstring& shape);
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

private:
    BridgeGirderObjectCardController* m_parent = nullptr;
    IBridgeGirderObjectCardSummaryView* m_view = nullptr;
};

} // namespace kvon
