#pragma once

// The settings of one theme: what it colours, by which property and how the
// values are split into buckets. Stored as JSON (`to`, `from`) in the theme
// files of a model and in export files.

#include <Oriv_Platform/Math/Color.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kvon {

class Dom;

// Kind of theme.
enum ThemingType : int { ThemingType_Feature = 0, ThemingType_Terrain = 1, ThemingType_PointCloud = 2 };

namespace api {

struct ThemingConfig {
    // How values are split into buckets.
    enum Distribution : uint32_t {
        Distribution_IndividualValues = 0,
        Distribution_Quantile = 1,
        Distribution_EqualInterval = 2,
        Distribution_Logarithmic = 3,
        Distribution_StandardDeviation = 4,
        Distribution_NaturalBreaks = 5,
        Distribution_Count = 6
    };
    // How the bucket colours run from the first colour to the last.
    enum Progression : uint32_t {
        Progression_Rgb = 0,
        Progression_HsvCounterClockwise = 1,
        Progression_HsvClockwise = 2,
        Progression_UserDefined = 3
    };

    std::wstring name;
    std::wstring id;
    uint32_t themingType = ThemingType_Feature;
    uint32_t numBuckets = 5;
    uint32_t priority = 0;
    uint16_t transparency = 0; // percent, 0..100
    uint32_t progressionType = Progression_Rgb;
    std::vector<Color> colors;
    uint32_t distribution = Distribution_EqualInterval;
    bool enabled = true;
    std::wstring className;
    std::wstring propertyName;
    std::wstring subsetPath;
    std::wstring subsetName;
    std::wstring subsetFilter;
    std::wstring paletteName;
    uint32_t analysisType = 0;
    double minValue = 0.0;
    double maxValue = 0.0;
    double minHorizontalSlope = 0.0; // degrees

    void to(Dom& out) const;
    // False (and nothing changed) when `in` is no configuration: not an
    // object, a member of the wrong type, or a kind, distribution or
    // progression this system does not know.
    bool from(const Dom& in);
};

} // namespace api
} // namespace kvon
