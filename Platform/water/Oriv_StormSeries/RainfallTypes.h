#pragma once

// Kinds and units of a rainfall.

#include <string>

namespace solvane {

enum RainfallType {
    RainfallType_None = 0,
    RainfallType_IDF = 1,
};

enum RainfallUnit {
    RainfallUnit_InchPerHour = 0,
    RainfallUnit_MillimeterPerHour = 1,
};

enum RainfallSubType {
    RainfallSubType_Tabular = 1,
    RainfallSubType_Equation = 2,
};

// Intensity converted between the two units; a value in an unknown unit is
// returned unchanged.
double convertIntensity(double value, RainfallUnit from, RainfallUnit to);

} // namespace solvane
