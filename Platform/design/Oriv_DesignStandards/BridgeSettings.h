#pragma once

// The bridge settings records that the design standards fill. Fields are in
// their order in the record; the initial values are the caller's business.

#include <array>
#include <map>
#include <string>

namespace kvon {

struct ClearanceEnvelopeSettings {
    double height = 0.0;
    double width = 0.0;
};

// The automatic bridge splitter.
struct AutoBridgeSettings {
    bool enabled = false;
    double minimumClearance = 0.0;
    double minimumLength = 0.0;
    double maximumSpan = 0.0;
    double maximumLength = 0.0;
};

struct BridgeConcreteMaterialSettings {
    std::array<double, 16> values{};
};

struct BridgeGirderGroupSettings {
    int girderCount = 0;
    std::array<double, 22> values{};
    std::array<std::wstring, 3> contentIds;
};

struct GirderStyleSettings {
    std::wstring concreteGirderStyle;
    std::wstring steelGirderStyle;
};

struct GirderFamilyIconSettings {
    std::array<std::wstring, 19> icons;
    std::array<std::map<std::wstring, std::wstring>, 19> options;
};

struct PartSizeCatalogFeatureSettings {
    std::array<std::wstring, 4> contentIds;
};

} // namespace kvon
