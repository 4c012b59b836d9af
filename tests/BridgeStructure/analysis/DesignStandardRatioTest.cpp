#include <BridgeStructure/analysis/BridgeDesignStandardRatio.h>

#include <gtest/gtest.h>

// Each file keeps its names to itself: the suite is built in unity batches.
namespace ratiotest {

using namespace kvon;
using namespace kvon::BridgeAnalysis;
namespace BridgeModel = kvon::ModelCore::BridgeModel;

namespace {

class Ratio : public IGirderBeamPerformanceRatio {
public:
    Ratio(PerformanceRatioAnalysisType analysis, PerformanceRatioLimitStateType limit,
          PerformanceRatioLoadOriginType origin, uint32_t combination)
        : m_analysis(analysis), m_limit(limit), m_origin(origin), m_combination(combination)
    {
    }
    PerformanceRatioAnalysisType analysisType() const override { return m_analysis; }
    PerformanceRatioLimitStateType limitStateType() const override { return m_limit; }
    PerformanceRatioLoadOriginType loadOriginType() const override { return m_origin; }
    uint32_t groupCombination() const override { return m_combination; }
    double ratio() const override { return 0.0; }
    double criticalPosition() const override { return 0.0; }

private:
    PerformanceRatioAnalysisType m_analysis;
    PerformanceRatioLimitStateType m_limit;
    PerformanceRatioLoadOriginType m_origin;
    uint32_t m_combination;
};

std::vector<int> rows(BridgeModel::GirderDesignType type, BridgeCountryType country)
{
    std::vector<int> numbers;
    for (BridgeDesignStandardRatioType row : BridgeDesignStandardRatio::getDesignTypes(type, country))
        numbers.push_back(static_cast<int>(row));
    return numbers;
}

std::vector<int> range(int first, int last)
{
    std::vector<int> numbers;
    for (int i = first; i <= last; ++i)
        numbers.push_back(i);
    return numbers;
}

} // namespace

TEST(BridgeDesignStandardRatio, RowsByGirderKindAndCountry)
{
    const auto none = static_cast<BridgeCountryType>(-1);
    struct Case {
        BridgeModel::GirderDesignType type;
        BridgeCountryType country;
        std::vector<int> rows;
    };
    std::vector<int> aashtoSteel = range(13, 19);
    aashtoSteel.push_back(25);
    const Case cases[] = {
        {BridgeModel::PT_BEAM, BridgeCountryType::British, range(0, 11)},
        {BridgeModel::PT_BEAM, BridgeCountryType::Australian, range(0, 12)},
        {BridgeModel::PT_BEAM, BridgeCountryType::Eurocode, range(0, 12)},
        {BridgeModel::PT_BEAM, BridgeCountryType::AASHTO, range(0, 7)},
        {BridgeModel::PT_BEAM, BridgeCountryType::NoCountry, range(0, 7)},
        {BridgeModel::PT_BEAM, none, range(0, 7)},
        {BridgeModel::SC_BEAM, BridgeCountryType::British, range(13, 23)},
        {BridgeModel::SC_BEAM, BridgeCountryType::Australian, {}},
        {BridgeModel::SC_BEAM, BridgeCountryType::Eurocode, range(13, 25)},
        {BridgeModel::SC_BEAM, BridgeCountryType::AASHTO, aashtoSteel},
        {BridgeModel::SC_BEAM, none, range(13, 19)},
        {BridgeModel::PO_BEAM, BridgeCountryType::AASHTO, {}},
        {BridgeModel::RC_BEAM, BridgeCountryType::Eurocode, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(c.type, c.country), c.rows) << c.type << " " << static_cast<int>(c.country);
}

TEST(BridgeDesignStandardRatio, RowOfOneRatio)
{
    using A = PerformanceRatioAnalysisType;
    using S = PerformanceRatioLimitStateType;
    using O = PerformanceRatioLoadOriginType;
    struct Case {
        A analysis;
        S limit;
        O origin;
        uint32_t combination;
        BridgeModel::GirderDesignType type;
        int row;
    };
    const Case cases[] = {
        {A::TRANSFER, S::NotSet, O::NotSet, 0, BridgeModel::PT_BEAM, 0},
        {A::ERECTION, S::NotSet, O::NotSet, 1, BridgeModel::PT_BEAM, 1},
        {A::CONSTRUCTION, S::NotSet, O::NotSet, 2, BridgeModel::PT_BEAM, 2},
        {A::LIVE_BENDING, S::ULS, O::MAX_POS, 0, BridgeModel::PT_BEAM, 3},
        {A::LIVE_BENDING, S::ULS, O::MAX_POS, 1, BridgeModel::PT_BEAM, 3},
        {A::LIVE_BENDING, S::SLS, O::MAX_NEG, 1, BridgeModel::PT_BEAM, 6},
        {A::LIVE_BENDING, S::SLS, O::MAX_NEG, 2, BridgeModel::PT_BEAM, 11},
        {A::LIVE_BENDING, S::FATIGUE, O::MAX_POS, 1, BridgeModel::PT_BEAM, -1},
        {A::LIVE_BENDING, S::ULS, O::NotSet, 1, BridgeModel::PT_BEAM, -1},
        {A::LIVE_SHEAR, S::ULS, O::NotSet, 1, BridgeModel::PT_BEAM, 7},
        {A::LIVE_SHEAR, S::ULS, O::NotSet, 3, BridgeModel::PT_BEAM, 12},
        {A::LONGITUDINAL_SHEAR, S::ULS, O::NotSet, 1, BridgeModel::PT_BEAM, -1},
        {A::CONSTRUCTION, S::NotSet, O::NotSet, 1, BridgeModel::SC_BEAM, 13},
        {A::LIVE_BENDING, S::ULS, O::MAX_NEG, 1, BridgeModel::SC_BEAM, 15},
        {A::LIVE_BENDING, S::SLS, O::MAX_POS, 2, BridgeModel::SC_BEAM, 22},
        {A::LIVE_SHEAR, S::NotSet, O::NotSet, 2, BridgeModel::SC_BEAM, 24},
        {A::LONGITUDINAL_SHEAR, S::ULS, O::NotSet, 1, BridgeModel::SC_BEAM, 19},
        {A::LONGITUDINAL_SHEAR, S::ULS, O::NotSet, 2, BridgeModel::SC_BEAM, 25},
        {A::LONGITUDINAL_SHEAR, S::FATIGUE, O::NotSet, 1, BridgeModel::SC_BEAM, 25},
        {A::LONGITUDINAL_SHEAR, S::SLS, O::NotSet, 1, BridgeModel::SC_BEAM, -1},
        {A::TRANSFER, S::NotSet, O::NotSet, 1, BridgeModel::SC_BEAM, -1},
        {A::CONSTRUCTION, S::NotSet, O::NotSet, 1, BridgeModel::PO_BEAM, -1},
    };
    for (const Case& c : cases) {
        const Ratio ratio(c.analysis, c.limit, c.origin, c.combination);
        EXPECT_EQ(BridgeDesignStandardRatio::getRatioType(ratio, c.type), c.row)
            << static_cast<int>(c.analysis) << " " << static_cast<int>(c.limit) << " " << c.combination;
    }
}

} // namespace ratiotest
