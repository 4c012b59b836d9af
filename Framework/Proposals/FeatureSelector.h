#pragma once

// Selects, or filters the selection down to, the features the active
// proposal added or modified since it branched from (or last merged with)
// the master.

#include "ProposalCallback.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace kvon {

namespace api {
class CoreModel;
class SelectionSet;
} // namespace api

class FeatureSelector : public ProposalCallback {
public:
    // Commits the model's pending edits first, so the comparison sees them.
    FeatureSelector(api::CoreModel* model, UTMSelector* selector);

    bool EndDiff() override;
    // Combines the selection with the collected features of `classId` (every
    // class when negative): replaces it with them when `selectAll`, else
    // keeps only what both hold.
    void AdjustSelectionSet(const std::shared_ptr<api::SelectionSet>& selection, bool selectAll, short classId) const;

    std::map<short, std::vector<int64_t>> featureIds; // class id -> added or modified features

private:
    api::CoreModel* m_model;
};

} // namespace kvon
