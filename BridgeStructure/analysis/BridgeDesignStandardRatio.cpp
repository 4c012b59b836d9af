#include "BridgeDesignStandardRatio.h"

namespace kvon {

using BridgeAnalysis::PerformanceRatioAnalysisType;
using BridgeAnalysis::PerformanceRatioLimitStateType;
using BridgeAnalysis::PerformanceRatioLoadOriginType;

namespace {

std::vector<BridgeDesignStandardRatioType> ratioRows(int first, int last)
{
    std::vector<BridgeDesignStandardRatioType> rows;
    for (int row = first; row <= last; ++row)
        rows.push_back(static_cast<BridgeDesignStandardRatioType>(row));
    return rows;
}

// Live-load bending: 0 ULS sagging, 1 ULS hogging, 2 SLS sagging, 3 SLS
// hogging; -1 for another limit state or no load origin.
int bendingOffset(const BridgeAnalysis::IGirderBeamPerformanceRatio& ratio)
{
    int offset = 0;
    switch (ratio.limitStateType()) {
    case PerformanceRatioLimitStateType::ULS: offset = 0; break;
    case PerformanceRatioLimitStateType::SLS: offset = 2; break;
    default: return -1;
    }
    switch (ratio.loadOriginType()) {
    case PerformanceRatioLoadOriginType::MAX_POS: return offset;
    case PerformanceRatioLoadOriginType::MAX_NEG: return offset + 1;
    default: return -1;
    }
}

} // namespace

std::vector<BridgeDesignStandardRatioType> BridgeDesignStandardRatio::getDesignTypes(
    ModelCore::BridgeModel::GirderDesignType girderType, BridgeCountryType country)
{
    if (girderType == ModelCore::BridgeModel::PT_BEAM) {
        switch (country) {
        case BridgeCountryType::British: return ratioRows(0, 11);
        // The second combination's shear has its texts: a failing one must show.
        case BridgeCountryType::Australian:
        case BridgeCountryType::Eurocode: return ratioRows(0, 12);
        default: return ratioRows(0, 7);
        }
    }
    if (girderType == ModelCore::BridgeModel::SC_BEAM) {
        switch (country) {
        case BridgeCountryType::British: return ratioRows(13, 23);
        case BridgeCountryType::Australian: return {};
        case BridgeCountryType::Eurocode: return ratioRows(13, 25);
        case BridgeCountryType::AASHTO: {
            auto rows = ratioRows(13, 19);
            rows.push_back(BridgeDesignStandardRatioType::SC_InterfaceShear2OrFatigue);
            return rows;
        }
        default: return ratioRows(13, 19);
        }
    }
    return {};
}

int BridgeDesignStandardRatio::getRatioType(const BridgeAnalysis::IGirderBeamPerformanceRatio& ratio,
                                            ModelCore::BridgeModel::GirderDesignType girderType)
{
    const bool secondSet = ratio.groupCombination() >= 2;
    const PerformanceRatioAnalysisType analysis = ratio.analysisType();
    if (girderType == ModelCore::BridgeModel::PT_BEAM) {
        switch (analysis) {
        case PerformanceRatioAnalysisType::TRANSFER: return 0;
        case PerformanceRatioAnalysisType::ERECTION: return 1;
        case PerformanceRatioAnalysisType::CONSTRUCTION: return 2;
        case PerformanceRatioAnalysisType::LIVE_SHEAR: return secondSet ? 12 : 7;
        case PerformanceRatioAnalysisType::LIVE_BENDING: {
            const int offset = bendingOffset(ratio);
            return offset < 0 ? -1 : 3 + offset + (secondSet ? 5 : 0);
        }
        default: return -1;
        }
    }
    if (girderType == ModelCore::BridgeModel::SC_BEAM) {
        switch (analysis) {
        case PerformanceRatioAnalysisType::CONSTRUCTION: return 13;
        case PerformanceRatioAnalysisType::LIVE_BENDING: {
            const int offset = bendingOffset(ratio);
            return offset < 0 ? -1 : 14 + offset + (secondSet ? 6 : 0);
        }
        case PerformanceRatioAnalysisType::LIVE_SHEAR: return secondSet ? 24 : 18;
        case PerformanceRatioAnalysisType::LONGITUDINAL_SHEAR:
            if (ratio.limitStateType() == PerformanceRatioLimitStateType::ULS)
                return secondSet ? 25 : 19;
            if (ratio.limitStateType() == PerformanceRatioLimitStateType::FATIGUE)
                return 25;
            return -1;
        default: return -1;
        }
    }
    return -1;
}

BridgeCountryType BridgeDesignStandardRatio::countryOf(ModelCore::BridgeModel::BridgeDesignStandardType standard)
{
    using namespace ModelCore::BridgeModel;
    switch (standard) {
    case AASHTO_LRFD: return BridgeCountryType::AASHTO;
    case Australian: return BridgeCountryType::Australian;
    case British: return BridgeCountryType::British;
    case Eurocode:
    case Eurocode_FR:
    case Eurocode_IE:
    case Eurocode_SE:
    case Eurocode_UK: return BridgeCountryType::Eurocode;
    default: return BridgeCountryType::NoCountry;
    }
}

} // namespace kvon
