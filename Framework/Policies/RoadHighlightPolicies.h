#pragma once

// The highlight policies of roads, constrained definitions and
// intersections. A road generated from a constrained definition (a design
// corridor) lights up with all roads of that definition and is selected
// through the definition; selected definitions light up their roads. While
// that definition is the only selected feature and its components may be
// edited, only the hovered part lights up, on each of those roads.
// Stateless; installed into the registry by the configuration callbacks
// that the registration functions add.

#include <Framework/Policies/IAssetHighlightPolicy.h>

#include <vector>

namespace kvon {

struct RoadHighlightPolicy : IAssetHighlightPolicy {
    bool objectsToHighlight(Database* db, const ObjectInfo& hovered, std::set<ObjectInfo>& objects) override;
    bool customHighlightColor(Database* db, const ObjectInfo& object, Color& color) override;
    bool objectsToSelect(Database* db, const ObjectInfo& picked, std::set<ObjectInfo>& objects) override;
    // A second click on the only selected constrained definition, while its
    // design road is edited geometrically and its components may be edited,
    // enters the road's in-place sub-selection at the hit point.
    bool reactSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                           const Vec<3, double>& hit, ObjectInfo& out) override;
};

struct ConstraintDefinitionHighlightPolicy : IAssetHighlightPolicy {
    bool customSelectSet(Database* db, const fdo::Expression& filter, std::shared_ptr<api::SelectionSet>& set) override;
};

struct IntersectionHighlightPolicy : IAssetHighlightPolicy {
    bool objectsToHighlight(Database* db, const ObjectInfo& hovered, std::set<ObjectInfo>& objects) override;
    bool customHighlightColor(Database* db, const ObjectInfo& object, Color& color) override;
    bool objectsToSelect(Database* db, const ObjectInfo& picked, std::set<ObjectInfo>& objects) override;
    // A second click on the only selected intersection enters its in-place
    // sub-selection at the hit point.
    bool reactSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                           const Vec<3, double>& hit, ObjectInfo& out) override;
};

// What the view draws for a road's part selected on its own: a constrained
// definition's part on each road generated from it; any other part as it is.
std::vector<ObjectInfo> roadSubSelectionDrawnParts(const Database* db, const ObjectInfo& part);

// Add the configuration callbacks and the tables; true when registered.
// The intersection policy only while the intersection feature toggle is on.
bool registerRoadHighlightPolicies();
bool registerIntersectionHighlightPolicy();

} // namespace kvon
