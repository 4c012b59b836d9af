#pragma once

// A coverage (ClassType_Coverage): an area that corridor optimisation may
// weigh with an environmental impact and cost.

#include <Oriv_Data/CityFeature.h>

namespace kvon {

class Coverage : public CityFeature {
public:
    using CityFeature::CityFeature;

    static constexpr ClassType ClassTypeNumber = ClassType_Coverage;

    // How corridor optimisation weighs the area (0 normal, 2 avoided).
    static const std::wstring& _CostMethod();
    static const std::wstring& _SoftCost();
    static const std::wstring& _HardCost();
};

} // namespace kvon
