#pragma once

// The comparison the proposal statistics rest on: the store's difference
// from the merge base of "head" and "master" to "head", collected per class
// (added rows, removed rows, modified pairs). Derived readers evaluate it in
// EndDiff.

#include <Oriv_Git/FeatureDiffCollectors.h>

namespace kvon {

class DbVersions;
// Measures in metres on the ground (Oriv_Platform/Geo/UTMSelector.h); null:
// the model's own coordinates are measured.
class UTMSelector;

class ProposalCallback : public ModifiedFeatureCollector {
public:
    // Runs the comparison; without a merge base nothing is read and EndDiff
    // is not called.
    void Compute();

protected:
    ProposalCallback(DbVersions* store, UTMSelector* selector);

    DbVersions* m_store;
    UTMSelector* m_selector;
};

} // namespace kvon
