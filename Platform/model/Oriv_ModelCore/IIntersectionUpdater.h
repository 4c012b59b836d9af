#pragma once

// Rebuilds the junctions of roads that meet inside an area. Whoever
// implements it registers its one instance; callers skip the step when
// nobody did (nothing in this program registers one yet). Main thread.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <set>
#include <vector>

namespace kvon {

class Database;

namespace ModelCore {

// The features an update added, changed and removed.
struct FeatureChanges {
    std::set<ClassFeatureID> added;
    std::set<ClassFeatureID> modified;
    std::set<ClassFeatureID> deleted;
};

class IIntersectionUpdater {
public:
    virtual ~IIntersectionUpdater();

    // The registered updater, or null.
    static IIntersectionUpdater* Instance();
    // Replaces the registered updater (null: none); the caller keeps
    // ownership and clears it before the updater goes.
    static void SetInstance(IIntersectionUpdater* updater);

    // The intersections rebuilt inside `extent` of `db`; what they touched
    // goes to `changes`.
    virtual std::vector<ClassFeatureID> updateIntersections(Database* db, const BBox2d& extent,
                                                            FeatureChanges& changes) = 0;

protected:
    IIntersectionUpdater() = default;
};

} // namespace ModelCore
} // namespace kvon
