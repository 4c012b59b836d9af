#pragma once

// What a bridge keeps about its girder-line analysis (the settings the
// analysis cards edit), and the user's own defaults that a new analysis
// starts from. Both are plain values; the bridge keeps its settings in its
// row, the bridge extension service the user's defaults.

#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/BridgeModelTypes.h>

#include <string>

namespace kvon::ModelCore {

struct BridgeAnalysisSettings {
    std::wstring analysisId;
    std::wstring jobName, jobNumber;
    std::wstring projectName, companyName, companyAddress, companyLogo;
    std::wstring userName, userInitials;
    bool reverseBendingPlot = false;
    bool harpTendons = false;
    double permissibleFactor = 0.95;
    BridgeModel::BridgeDesignStandardType designStandard = BridgeModel::AASHTO_LRFD;
    int status = 0; // the analysis run's state; 1 done

    // A factor the analysis can use: above 0, at most 1; false leaves it.
    bool setPermissibleFactor(double factor);

    // Its JSON form; reading fills only what `value` holds as the right type.
    Dom toDom() const;
    static BridgeAnalysisSettings fromDom(const Dom& value);
    bool operator==(const BridgeAnalysisSettings& other) const;
};

struct BridgeAnalysisUserDefaults {
    BridgeModel::BridgeDesignStandardType designStandard = BridgeModel::AASHTO_LRFD;
    std::wstring projectName, companyName, companyAddress, companyLogo;
    std::wstring userName, userInitials;
    std::wstring jobName, jobNumber;
    bool reverseBendingPlot = false;
    double permissibleFactor = 0.95; // the last factor the user gave a run

    Dom toDom() const;
    static BridgeAnalysisUserDefaults fromDom(const Dom& value);
    bool operator==(const BridgeAnalysisUserDefaults& other) const;
};

// A design standard number as stored; `fallback` for one out of range.
BridgeModel::BridgeDesignStandardType BridgeDesignStandardFrom(int64_t value,
                                                               BridgeModel::BridgeDesignStandardType fallback);

} // namespace kvon::ModelCore
