#pragma once

// What a design-geometry draw tool does once the core has stored a new
// feature: the undo step "New feature" and the changed classes, signalled on
// the main thread after the commit has returned (a document closed by then
// is left alone), then the work the feature-update handlers left for after
// that step (a new road's drainage, a step of its own), and the changed
// extent for regeneration.

#include <Oriv_Platform/ClassFeatureID.h>
#include <Oriv_Platform/Math/BBox.h>

#include <map>
#include <set>
#include <vector>

namespace kvon {

class Database;
class KvonDocument;
class LocalCSTransforms;

class DesignGeometryNewFeatureStep {
public:
    // Classes are signalled in ascending order.
    static void post(KvonDocument* document, Database* db, const std::set<ClassID>& classes);
    // The local box in the model's coordinates under each class; empty for
    // an empty box or without frame.
    static std::map<short, std::vector<BBox2d>> regions(const LocalCSTransforms* frame, const BBox2d& local,
                                                        const std::set<ClassID>& classes);
};

} // namespace kvon
