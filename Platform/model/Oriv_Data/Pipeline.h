#pragma once

// A pipeline (ClassType_Pipeline): pipes whose ends have their own heights.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/DrainageConnectorColumns.h>

namespace kvon {

class Pipeline : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_Pipeline;

    // The utility the feature belongs to: 1 drainage, any other value another utility.
    static const std::wstring& _UtilityType() { return DrainageConnectorColumns::_UtilityType(); }

    // The height at the start and at the end of a pipe: its invert
    // elevation or an offset, as the import was told.
    static const std::wstring& _ElevationOffsetFrom();
    static const std::wstring& _ElevationOffsetTo();
};

} // namespace kvon
