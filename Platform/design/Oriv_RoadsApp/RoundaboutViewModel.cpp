/*
 * Gives the two junction type names declared in the header their single definition.
 */
#include "RoundaboutViewModel.h"

namespace kvon::ViewModels::Intersection {

const char* const RoundaboutViewModel::kstr_junctionType_Intersection = "Intersection";
const char* const RoundaboutViewModel::kstr_junctionType_Roundabout = "Roundabout";

} // namespace kvon::ViewModels::Intersection
