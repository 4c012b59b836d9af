/*
 * Fills the picker's entries once, pairing two junction type values with their pictures; the
 * inherited addImage drops a value that has no translated text.
 */
#include "JunctionTypePickerCallback.h"

#include <Oriv_RoadsApp/ViewModels/Intersection/IntersectionViewModel.h>

namespace kvon::Stack::Intersection {

JunctionTypePickerCallback::~JunctionTypePickerCallback() = default;

void JunctionTypePickerCallback::populateImages()
{
    // A repeated call would otherwise append both pictures again.
    if (!m_entries.empty())
        return;
    using VM = ViewModels::Intersection::IntersectionViewModel;
    addImage(VM::kstr_junctionTypeEnum_Intersection, "Intersections/JunctionType_Intersection.png");
    addImage(VM::kstr_junctionTypeEnum_Roundabout, "Intersections/JunctionType_Roundabout.png");
}

} // namespace kvon::Stack::Intersection
