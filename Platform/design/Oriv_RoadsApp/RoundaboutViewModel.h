#pragma once

// The junction types the roundabout panels offer. Only the source texts of
// their names live here; the panels translate them.

namespace kvon::ViewModels::Intersection {

struct RoundaboutViewModel {
    static const char* const kstr_junctionType_Intersection;
    static const char* const kstr_junctionType_Roundabout;
};

} // namespace kvon::ViewModels::Intersection
