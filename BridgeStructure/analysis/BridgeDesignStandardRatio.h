#pragma once

// The performance-ratio rows the analysis cards show for a girder: which
// rows a girder kind has under a design country, and the row of one ratio
// of the analysis results.

#include <Oriv_ModelCore/BridgeModelTypes.h>
#include <Oriv_ModelCore/IGirderBeamPerformanceRatio.h>

#include <cstdint>
#include <vector>

namespace kvon {

// The design country; -1 for a design standard without one.
enum class BridgeCountryType : int32_t { British = 0, Australian = 1, NoCountry = 2, Eurocode = 3, AASHTO = 4 };

// Rows 0 to 12 belong to prestressed girders (design type 2), 13 to 25 to
// steel composite girders (design type 3). "2" marks the second combination
// set (group combination 2 and above).
enum class BridgeDesignStandardRatioType : int32_t {
    NoRow = -1,
    PT_Transfer = 0,
    PT_Erection = 1,
    PT_Construction = 2,
    PT_UlsSagging = 3,
    PT_UlsHogging = 4,
    PT_SlsSagging = 5,
    PT_SlsHogging = 6,
    PT_Shear = 7,
    PT_UlsSagging2 = 8,
    PT_UlsHogging2 = 9,
    PT_SlsSagging2 = 10,
    PT_SlsHogging2 = 11,
    PT_Shear2 = 12,
    SC_Construction = 13,
    SC_UlsSagging = 14,
    SC_UlsHogging = 15,
    SC_SlsSagging = 16,
    SC_SlsHogging = 17,
    SC_Shear = 18,
    SC_InterfaceShear = 19,
    SC_UlsSagging2 = 20,
    SC_UlsHogging2 = 21,
    SC_SlsSagging2 = 22,
    SC_SlsHogging2 = 23,
    SC_Shear2 = 24,
    // Interface shear of the second set (Eurocode) or fatigue (AASHTO).
    SC_InterfaceShear2OrFatigue = 25,
};

class BridgeDesignStandardRatio {
public:
    static std::vector<BridgeDesignStandardRatioType> getDesignTypes(ModelCore::BridgeModel::GirderDesignType girderType,
                                                                     BridgeCountryType country);
    // The design type the analysis takes a girder as: steel composite, or
    // prestressed for every other kind.
    static ModelCore::BridgeModel::GirderDesignType analysedDesignType(ModelCore::BridgeModel::GirderDesignType type)
    {
        return type == ModelCore::BridgeModel::SC_BEAM ? type : ModelCore::BridgeModel::PT_BEAM;
    }
    // The family of tables a design standard's ratios are read in.
    static BridgeCountryType countryOf(ModelCore::BridgeModel::BridgeDesignStandardType standard);
    // The row as a number; -1 for a ratio that fits none.
    static int getRatioType(const BridgeAnalysis::IGirderBeamPerformanceRatio& ratio,
                            ModelCore::BridgeModel::GirderDesignType girderType);
};

} // namespace kvon
