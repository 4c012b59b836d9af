#pragma once

// A tunnel feature (ClassType_Tunnel) and the class of its parts.

#include <Oriv_Data/CityFeature.h>
#include <Oriv_FeatureStore/ColumnDef.h>

#include <vector>

namespace kvon {

class Tunnel : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_Tunnel;
    static constexpr ClassType ComponentClassTypeNumber = ClassType_TunnelComponent;

    // True for the tunnel part class type and, unless `partsOnly`, for
    // tunnels themselves.
    static bool IsComponentClassType(ClassType type, bool partsOnly);
    // A tunnel row's own columns beside the base columns.
    static std::vector<fdo::ColumnDef> Columns();
};

} // namespace kvon
