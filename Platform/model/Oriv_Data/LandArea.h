#pragma once

// A land-area feature: a region of the terrain drawn with a land style and
// graded by a grading behaviour, each chosen by hand or by a style rule.

#include <Oriv_Data/CityFeature.h>

namespace kvon {

class LandArea : public CityFeature {
public:
    using CityFeature::CityFeature;

    static const std::wstring& _ManualGradingBehavior();
    static const std::wstring& _RuleGradingBehavior();
};

} // namespace kvon
