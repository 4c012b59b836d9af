#pragma once

// Where a part stands in its bridge, to find "the same part" again once a
// layout (or the undo of one) wrote the bridge's parts as other rows: a
// girder group by its span, a girder by its span and its index in the
// group, any other part by its kind and its order among the bridge's parts
// of that kind (the deck, the piers, the foundations, the abutments).

#include <Oriv_Platform/ClassFeatureID.h>

namespace kvon::ModelCore {
class IBridgeModel;
class IFeature;
} // namespace kvon::ModelCore

namespace kvon {
namespace BridgeViewModels {

struct BridgePartPlace {
    enum class Kind { None, Deck, Pier, PierFoundation, Abutment, GirderGroup, Girder };

    ClassFeatureID bridge;
    Kind kind = Kind::None;
    int span = -1;
    int index = -1;

    bool isValid() const { return kind != Kind::None && bridge.isValid(); }

    // The place of `part` (none for a whole structure or a part its bridge
    // does not list).
    static BridgePartPlace of(const ModelCore::IFeature& part);
    // The part standing at this place in `bridge`; invalid when none does.
    ClassFeatureID in(const ModelCore::IBridgeModel& bridge) const;
};

} // namespace BridgeViewModels
} // namespace kvon
