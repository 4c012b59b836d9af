#pragma once

// One arm of a junction: its index among the junction's arms, -1 for none.

namespace kvon::ModelCore {

struct JunctionArmID {
    int index = -1;

    bool isValid() const { return index >= 0; }
    friend bool operator==(const JunctionArmID& a, const JunctionArmID& b) { return a.index == b.index; }
    friend bool operator!=(const JunctionArmID& a, const JunctionArmID& b) { return !(a == b); }
};

} // namespace kvon::ModelCore
