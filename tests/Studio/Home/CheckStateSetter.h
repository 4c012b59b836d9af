#pragma once

// Moves a feature-operation check to a state, as the fact behind it would.
// The checks set their own state; tests stand in for that fact.

#include <Oriv_Application/IFeatureOpCheck.h>

namespace hometest {

struct CheckStateSetter : kvon::IFeatureOpCheck {
    static void set(kvon::IFeatureOpCheck& check, kvon::CheckState state)
    {
        (check.*(&CheckStateSetter::setState))(state, false);
    }
};

} // namespace hometest
