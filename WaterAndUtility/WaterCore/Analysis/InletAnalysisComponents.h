#pragma once

// What the inlet analysis stores: the inlet (part size, local depression and
// the dimensions of its part), its configuration (design flow, gutter,
// location, the catchment it drains) and its result (flows, spreads, depth).

#include "CatchmentAnalysisComponents.h"
#include "GutterInfo.h"

#include <WaterAndUtility/WaterCore/Workflow/InletData.h>

#include <cstdint>
#include <string>

namespace kvon {
namespace analysis {

struct InletConfig;

// {"DesignFlow", "InterceptedFlow", "Efficiency", "UpstreamBypass",
// "UpstreamSpread", "UpstreamSpread2", "DownstreamSpread", "MaxSpread",
// "MaxDepth"}: flows in ft³/s, spreads and depth in feet.
struct InletAnalysisResult : public AnalysisResult {
    bool fromDom(const Dom& dom) override;
    void toDom(Dom& dom) const override;

    double DesignFlow = 0.0;
    double InterceptedFlow = 0.0;
    double Efficiency = 0.0;
    double UpstreamBypass = 0.0;
    double UpstreamSpread = 0.0;
    double UpstreamSpread2 = 0.0;
    double DownstreamSpread = 0.0;
    double MaxSpread = 0.0;
    double MaxDepth = 0.0;
};

// {"Family", "Size", "LocalDepression"}; the inlet data is hashed, not stored.
struct InletInfo : public AssetInfo {
    using ConfigType = InletConfig;
    using ResultType = InletAnalysisResult;

    static std::wstring GetRootName() { return L"Inlet"; }

    std::wstring getHashID() const override;
    bool fromJson(const std::wstring& path) override;
    Dom getObjectMetadata() const override;

    std::wstring Family;
    std::wstring Size;
    double LocalDepression = 0.0; // metres
    InletData inletData;
};

// {"Q", "catchment_record_hash", "Location": {"InletLocation", "Gutter":
// {"SW", "SX", "Width", "Manning", "LongtitudeSlope"}}}. The bypass from
// upstream and the catchment are hashed (the catchment only when it gives
// the flow) but not stored.
struct InletConfig : public Config {
    std::wstring getHashID() const override;
    bool fromJson(const std::wstring& path) override;
    Dom getConfigData() const override;

    // Whether Q is given; otherwise the catchment gives the design flow.
    bool hasDesignFlow() const;

    double Q = 0.0; // ft³/s
    double UpstreamBypassFlow = 0.0; // ft³/s, at least 0
    GutterInfo Gutter;
    int32_t InletLocation = 0; // 1 sag, 2 on grade
    std::wstring catchment_record_hash;
    CatchmentInfo Catchment;
    CatchmentConfig CatchmentConfiguration;
};

} // namespace analysis
} // namespace kvon
