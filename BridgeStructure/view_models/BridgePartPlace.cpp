/*
 * Remembers where a part stands in its bridge, so that it can be found again when its id has
 * changed. Deck, piers, foundations and abutments are numbered by one shared list function in both
 * directions, so an index taken from one model has the same meaning in another. Girder groups go
 * by span, and girders by span and index in the group. The place has to be taken while the old
 * part can still be read, and is then looked up in the new model.
 */
#include "BridgePartPlace.h"

#include <Oriv_ModelCore/IBridgeModel.h>

#include <memory>
#include <vector>

namespace kvon {
namespace BridgeViewModels {

namespace mc = ModelCore;
using Kind = BridgePartPlace::Kind;
using Parts = std::vector<std::shared_ptr<mc::IBridgeModelComponent>>;

namespace {

// The bridge's parts of a kind listed in order (groups and girders aside).
Parts bridgePartPlaceList(const mc::IBridgeModel& bridge, Kind kind)
{
    switch (kind) {
    case Kind::Deck:
        // A bridge without a deck gives an empty list, so the deck is either index 0 or not found.
        if (const auto deck = bridge.deck())
            return {deck};
        return {};
    case Kind::Pier:
        return bridge.piers();
    case Kind::PierFoundation:
        return bridge.pierFoundations();
    case Kind::Abutment:
        return bridge.abutments();
    default:
        return {};
    }
}

} // namespace

BridgePartPlace BridgePartPlace::of(const mc::IFeature& part)
{
    BridgePartPlace place;
    const auto* component = dynamic_cast<const mc::IBridgeModelComponent*>(&part);
    const auto bridge = component ? component->bridgeModel() : nullptr;
    if (!bridge)
        return place;
    // Set before the kind is known: a part that no list holds leaves with a bridge id but
    // Kind::None, which isValid() refuses.
    place.bridge = bridge->id();
    if (const auto* girder = dynamic_cast<const mc::IBridgeGirder*>(component)) {
        if (const auto group = girder->girderGroup()) {
            place.kind = Kind::Girder;
            place.span = group->spanIndex();
            place.index = girder->indexInGroup();
        }
        // A girder without a group ends here with Kind::None and is not looked for in the lists
        // below.
        return place;
    }
    if (const auto* group = dynamic_cast<const mc::IBridgeGirderGroup*>(component)) {
        place.kind = Kind::GirderGroup;
        place.span = group->spanIndex();
        return place;
    }
    // Parts are compared by id, not by pointer. The third pier, for example, gets Kind::Pier and
    // index 2.
    for (const Kind kind : {Kind::Deck, Kind::Pier, Kind::PierFoundation, Kind::Abutment}) {
        const Parts parts = bridgePartPlaceList(*bridge, kind);
        for (size_t k = 0; k < parts.size(); ++k)
            if (parts[k] && parts[k]->id() == part.id()) {
                place.kind = kind;
                place.index = int(k);
                return place;
            }
    }
    return place;
}

ClassFeatureID BridgePartPlace::in(const mc::IBridgeModel& bridge) const
{
    if (kind == Kind::GirderGroup || kind == Kind::Girder) {
        for (const auto& group : bridge.girderGroups()) {
            if (!group || group->spanIndex() != span)
                continue;
            if (kind == Kind::GirderGroup)
                return group->id();
            // A girder index missing from this group does not end the search; a further group of
            // the same span is tried too.
            for (const auto& girder : group->girders())
                if (girder && girder->indexInGroup() == index)
                    return girder->id();
        }
        return ClassFeatureID();
    }
    const Parts parts = bridgePartPlaceList(bridge, kind);
    // The new model may hold fewer parts: index 2 in a bridge that now has two piers gives an
    // invalid id. Kind::None has an empty list and ends here as well.
    if (index < 0 || index >= int(parts.size()) || !parts[size_t(index)])
        return ClassFeatureID();
    return parts[size_t(index)]->id();
}

} // namespace BridgeViewModels
} // namespace kvon
