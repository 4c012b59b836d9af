#pragma once

// What the catchment analysis stores: the catchment (area, runoff
// coefficient, time of concentration), its configuration (method, rainfall,
// return period) and its result (peak flow, rainfall intensity).

#include "Framework/AnalysisComponents.h"

#include <memory>
#include <string>

namespace solvane {
class Rainfall;
}

namespace kvon {

class GeometryBuffer;

namespace analysis {

class CatchmentConfig;

// {"Q", "RainfallIntensity"}.
class CatchmentAnalysisResult : public AnalysisResult {
public:
    bool fromDom(const Dom& dom) override;
    void toDom(Dom& dom) const override;

    double Q = 0.0; // ft³/s
    double RainfallIntensity = 0.0; // in/h
};

// {"Area", "TOC", "Runoff C"}; the geometry is carried, not hashed or stored.
class CatchmentInfo : public AssetInfo {
public:
    using ConfigType = CatchmentConfig;
    using ResultType = CatchmentAnalysisResult;

    static std::wstring GetRootName() { return L"Catchment"; }

    std::wstring getHashID() const override;
    bool fromJson(const std::wstring& path) override;
    Dom getObjectMetadata() const override;

    double Area = 0.0; // platform area unit 23 (hectares)
    double RunoffC = 0.0;
    double TOC = 0.0; // seconds; 0: the rule's default
    std::shared_ptr<const GeometryBuffer> Boundary;
};

// {"Method", "Rainfall": {"ARI", "ID"}}; the attached rainfall is carried,
// not hashed or stored.
class CatchmentConfig : public Config {
public:
    std::wstring getHashID() const override;
    bool fromJson(const std::wstring& path) override;
    Dom getConfigData() const override;

    std::wstring Method;
    std::wstring RainfallID;
    double ARI = 10.0; // years
    // Set where the period was chosen for this catchment; otherwise it is
    // the design standard's and follows the standard when that changes.
    // Hashed and stored ("ARIChosen") only when set, so the ids and files of
    // periods from the standard stay as they were.
    bool ARIChosen = false;
    // The duration (minutes) the analysis takes for a catchment without a
    // time of concentration of its own. It changes the result, so it is
    // hashed (when given); the file format has no place for it.
    double Duration = 0.0;
    std::shared_ptr<solvane::Rainfall> Rainfall;
};

} // namespace analysis
} // namespace kvon
