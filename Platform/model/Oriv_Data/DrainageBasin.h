#pragma once

// A drainage basin (ClassType_DrainageBasin): the area whose runoff a
// drainage design collects.

#include <Oriv_Data/ClassTypes.h>

namespace kvon {

class Database;

class DrainageBasin {
public:
    DrainageBasin() = delete;

    static constexpr ClassType ClassTypeNumber = ClassType_DrainageBasin;

    // True when the model can hold drainage basins: it has their class
    // (models made or upgraded for drainage-basin design have one).
    static bool IsDrainageBasinDesignEnabled(const Database* db);
};

} // namespace kvon
