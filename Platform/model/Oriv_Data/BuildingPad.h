#pragma once

// A building pad (ClassType_BuildingPad): the graded platform a building stands on.

#include <Oriv_Data/CityFeature.h>

namespace kvon {

class Database;

class BuildingPad : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_BuildingPad;

    // True when the model can hold building pads: it has a building-pad
    // class (models made or upgraded for building-pad design have one).
    static bool IsBuildingPadDesignEnabled(const Database* db);
    // The pad's grading, as JSON text (GradingSchema's stored form).
    static const std::wstring& _Grading();
};

} // namespace kvon
