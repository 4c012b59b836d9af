#pragma once

// How the features of one class highlight and select beyond the plain
// feature under the cursor. Stateless: a policy overrides only the hooks it
// needs; every hook of the interface itself answers false and leaves its
// outputs as they are.

#include <Oriv_CoreAPI/AssetPolicyRegistry.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <memory>
#include <set>

namespace fdo {
class Expression;
}

namespace kvon {

class Database;

namespace api {
class SelectionSet;
}

struct IAssetHighlightPolicy : public IAssetPolicy {
    ~IAssetHighlightPolicy() override;

    // True: `objects` holds what lights up in place of the hovered object.
    virtual bool objectsToHighlight(Database* db, const ObjectInfo& hovered, std::set<ObjectInfo>& objects);
    // True: `color` holds the highlight colour of the object.
    virtual bool customHighlightColor(Database* db, const ObjectInfo& object, Color& color);
    // True: `objects` holds what is selected in place of the picked object.
    virtual bool objectsToSelect(Database* db, const ObjectInfo& picked, std::set<ObjectInfo>& objects);
    // True: features that go with the selected features of `filter` were
    // added to `set` (made on the database when empty).
    virtual bool customSelectSet(Database* db, const fdo::Expression& filter,
                                 std::shared_ptr<api::SelectionSet>& set);
    // True: the click selects `out` instead of the picked object. `current`
    // is the first selected object (invalid when nothing is selected).
    virtual bool customSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                                    ClassType target, ObjectInfo& out);
    // True: this class takes over the click on the picked object (at the
    // world point `hit`) and `out` is selected.
    virtual bool reactSelectAction(Database* db, const ObjectInfo& current, const ObjectInfo& picked,
                                   const Vec<3, double>& hit, ObjectInfo& out);
};

} // namespace kvon
