#pragma once

// A building (ClassType_Building): a footprint with a roof.

#include <Oriv_Data/CityFeature.h>

#include <functional>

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

    // The height of a building's roof above sea level (metres). `roofHeight`
    // and `height` (the "Height" column) are NaN where null; `roofAbove`:
    // the roof height is over the footprint (the absolute flag is in the
    // table and not set). A roof height over the footprint counts only above
    // 0; without a roof height a positive "Height" stands over the ground.
    // NaN when the building has no roof. `ground` is asked only when needed.
    static double RoofTop(double roofHeight, bool roofAbove, double height, const std::function<double()>& ground);
};

} // namespace kvon
