#pragma once

// The girder group card's summary: name, girder type, shapes, number of
// girders and nominal length. Each update writes the group at once and
// shows what the model now holds.

#include "BridgeObjectCardBaseController.h"

#include <string>

namespace kvon {

class BridgeGirderGroupObjectCardController;
class IBridgeGirderGroupObjectCardSummaryView;

class BridgeGirderGroupObjectCardSummaryController : public BridgeObjectCardBaseController {
public:
    BridgeGirderGroupObjectCardSummaryController(long long modelContext, const ClassFeatureID& group,
                                                 BridgeGirderGroupObjectCardController* parent);
    BridgeGirderGroupObjectCardSummaryController(const BridgeGirderGroupObjectCardSummaryController&) = default;
    BridgeGirderGroupObjectCardSummaryController&
    operator=(const BridgeGirderGroupObjectCardSummaryController&) = default;
    ~BridgeGirderGroupObjectCardSummaryController() override;

    BridgeGirderGroupObjectCardController* parent() const { return m_parent; }
    IBridgeGirderGroupObjectCardSummaryView* view() const { return m_view; }
    void initialize(IBridgeGirderGroupObjectCardSummaryView* view);

    void updateName(const std::wstring& name);
    // Kept in the group's definition; its span takes it with its next
    // layout. The model's answer.
    bool updateNumberGirders(unsigned int count);
    // The outer (external) or inner girders' shape; false, nothing changed
    // or shown, for a steel plate group and for a size the catalogue lacks.
    bool updateExternalShape(const std::wstring& shape);
    bool updateInternalShape(const std::wstring& shape);
    bool commit(std::set<short>& affectedClassIds, BBox2d& extent, bool generateLengths);

private:
    bool updateShape(const std::wstring& shape, bool external);

    BridgeGirderGroupObjectCardController* m_parent = nullptr;
    IBridgeGirderGroupObjectCardSummaryView* m_view = nullptr;
};

} // namespace kvon
