/*
 * Fills the picker with four transition types of a widening zone, in the order added here, each
 * passing through the inherited text lookup.
 */
#include "TransitionTypePickerCallback.h"

#include <Oriv_RoadsApp/ViewModels/Intersection/WideningZoneViewModel.h>

namespace kvon::Stack::Intersection {

TransitionTypePickerCallback::~TransitionTypePickerCallback() = default;

void TransitionTypePickerCallback::populateImages()
{
    // Entries already filled are kept; if no value had a text, the next call tries again.
    if (!m_entries.empty())
        return;
    using VM = ViewModels::Intersection::WideningZoneViewModel;
    addImage(VM::kstr_transitionTypeEnum_linear, "Intersections/TransitionType_Linear.png");
    addImage(VM::kstr_transitionTypeEnum_CTC, "Intersections/TransitionType_CTC.png");
    addImage(VM::kstr_transitionTypeEnum_CCRevC, "Intersections/TransitionType_CCRevC.png");
    addImage(VM::kstr_transitionTypeEnum_CRevC, "Intersections/TransitionType_CRevC.png");
}

} // namespace kvon::Stack::Intersection
