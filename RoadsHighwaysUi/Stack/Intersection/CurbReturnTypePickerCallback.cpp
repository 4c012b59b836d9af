/*
 * Fills the picker with two fixed curve types, pairing each view-model name with its picture.
 */
#include "CurbReturnTypePickerCallback.h"

#include <Oriv_RoadsApp/ViewModels/Intersection/TurningZoneViewModel.h>

namespace kvon::Stack::Intersection {

CurbReturnTypePickerCallback::~CurbReturnTypePickerCallback() = default;

void CurbReturnTypePickerCallback::populateImages()
{
    // The choices never change, so the first fill is kept; without this check a repeated call
    // would add both again.
    if (!m_entries.empty())
        return;
    using VM = ViewModels::Intersection::TurningZoneViewModel;
    addImage(VM::kstr_curveTypeEnum_simpleCurve, "Intersections/CurbReturnType_SimpleCurve.png");
    addImage(VM::kstr_curveTypeEnum_simpleCurveWithTaper, "Intersections/CurbReturnType_SimpleCurveWithTaper.png");
}

} // namespace kvon::Stack::Intersection
