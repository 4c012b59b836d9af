#pragma once

// A building (ClassType_Building): a footprint with a roof.

#include <Oriv_Data/CityFeature.h>

namespace kvon {

class Building : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_Building;

    // The height of the roof above the footprint (metres; may be null).
    static const std::wstring& _RoofHeight();
    // Read as TRUE or FALSE: the roof height is above sea level, not the footprint.
    static const std::wstring& _RoofHeightAbsolute();
    static const std::wstring& _BaseColor();
    static const std::wstring& _RoofMaterial();
};

} // namespace kvon
