#pragma once

// The comparison the proposal statistics rest on: the store's difference
// from the merge base of "head" and "master" to "head", collected per class
// (added rows, removed rows, modified pairs). Derived readers evaluate it in
// EndDiff.

#include <Oriv_Git/FeatureDiffCollectors.h>

#include <Oriv_Platform/Math/BBox.h>

#include <functional>
#include <memory>

namespace kvon {

class DbVersions;
class GeometryBuffer;

// Chooses the projected system in which lengths and areas of a geometry are
// measured (for models in geographic coordinates). None is made here yet:
// callers pass null and the model's own coordinates are measured.
class UTMSelector {
public:
    using Transform = std::function<void(GeometryBuffer&)>;
    virtual ~UTMSelector() = default;
    // A transform for geometries within `box`; null: measure as they are.
    virtual std::shared_ptr<Transform> getTransform(const BBox2d& box) const = 0;
};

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
