#pragma once

// Rebuilds the road topology (how roads meet at junctions) of a model inside
// an extent after roads changed, and reports the features it touched.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <functional>
#include <memory>
#include <set>

namespace kvon {

class Database;

class ITopologyUpdater {
public:
    virtual ~ITopologyUpdater();

    // A road (or a road's constrained definition) whose topology changed.
    virtual void addFeature(const ClassFeatureID& id) = 0;
    // Rebuilds the topology of the extent; the features it changed.
    virtual std::set<ClassFeatureID> update() = 0;

    // An updater for the roads of the database inside the extent; null when
    // no topology engine is registered (the road topology is then left as
    // it is stored).
    static std::shared_ptr<ITopologyUpdater> Create(Database* db, const BBox2d& extent);

    // The engine, registered by the library that implements it (the
    // application registers it at start-up); an empty function: none.
    using Factory = std::function<std::shared_ptr<ITopologyUpdater>(Database*, const BBox2d&)>;
    static void SetFactory(Factory factory);
};

} // namespace kvon
