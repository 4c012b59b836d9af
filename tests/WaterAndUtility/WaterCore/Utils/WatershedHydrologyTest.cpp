#include <WaterAndUtility/WaterCore/Utils/DrainageUtils.h>

#include <common/LogCapture.h>

#include <Oriv_HydrologyEngine/HydrologyMethods.h>
#include <Oriv_ModelCore/IWatershedModel.h>

#include <gtest/gtest.h>

using namespace kvon::ModelCore::ModelWater;
// Spelled out: kvon has a DrainageUtils of its own.
using ModelWaterUtils = kvon::ModelCore::ModelWater::DrainageUtils;

namespace {

// A watershed row in memory; its save can be made to fail.
class MemoryWatershed : public IWatershedModel {
public:
    MemoryWatershed(int64_t id, int type, HydrologyParameters parameters)
        : m_id(id), m_type(type), m_parameters(std::move(parameters))
    {
    }
    kvon::ModelCore::FeatureIdentifier getIdentifier() const override
    {
        return kvon::ModelCore::FeatureIdentifier(kvon::ClassFeatureID(5, m_id), L"", 1, L"");
    }
    double getArea() const override { return 120000.0; }
    int getHydrologyMethodType() const override { return m_type; }
    HydrologyParameters getHydrologyParameters() const override { return m_parameters; }
    void setHydrologyParameters(const HydrologyParameters& parameters) override { m_parameters = parameters; }
    void setHydrologyMethodType(int type) override { m_type = type; }
    bool save() override { return ++saves, saveWorks; }

    bool saveWorks = true;
    int saves = 0;

private:
    int64_t m_id;
    int m_type;
    HydrologyParameters m_parameters;
};

const HydrologyParameters kNrcs = {{L"RainfallDepth", kvon::Dom(101.6)}};
const HydrologyParameters kRational = {
    {L"RunoffCoefficient", kvon::Dom(0.3)}, {L"TimeOfConcentration", kvon::Dom(20)}, {L"ReturnPeriod", kvon::Dom(10)}};

} // namespace

TEST(WatershedHydrology, CopyHydrology)
{
    std::shared_ptr<IWatershedModel> north = std::make_shared<MemoryWatershed>(1, 2, kNrcs);
    auto southRow = std::make_shared<MemoryWatershed>(2, 1, kRational);
    std::shared_ptr<IWatershedModel> south = southRow;
    ASSERT_TRUE(ModelWaterUtils::CopyHydrology(north, south));
    EXPECT_EQ(south->getHydrologyMethodType(), 2);
    EXPECT_EQ(south->getHydrologyParameters().at(L"RainfallDepth").asDouble(), 101.6);
    EXPECT_EQ(southRow->saves, 1);
    const auto method = std::dynamic_pointer_cast<CurveNumberHydrologyMethod>(ModelWaterUtils::GetHydrologyMethod(south));
    ASSERT_TRUE(method);
    EXPECT_NEAR(method->runoffDepthMm(81), 53.9, 0.05);

    // Onto itself, from a user-defined method, or from none: nothing is copied.
    std::shared_ptr<IWatershedModel> self = north;
    EXPECT_FALSE(ModelWaterUtils::CopyHydrology(north, self));
    std::shared_ptr<IWatershedModel> user = std::make_shared<MemoryWatershed>(3, 0, HydrologyParameters{});
    std::shared_ptr<IWatershedModel> none = std::make_shared<MemoryWatershed>(4, -1, HydrologyParameters{});
    std::shared_ptr<IWatershedModel> target = std::make_shared<MemoryWatershed>(5, 1, kRational);
    EXPECT_FALSE(ModelWaterUtils::CopyHydrology(user, target));
    EXPECT_FALSE(ModelWaterUtils::CopyHydrology(none, target));
    EXPECT_EQ(target->getHydrologyMethodType(), 1);

    // A target whose save fails keeps its own method and parameters.
    auto failingRow = std::make_shared<MemoryWatershed>(6, 1, kRational);
    failingRow->saveWorks = false;
    std::shared_ptr<IWatershedModel> failing = failingRow;
    oriv::test::LogCapture log(kvon::Log::Error);
    EXPECT_FALSE(ModelWaterUtils::CopyHydrology(north, failing));
    EXPECT_EQ(failing->getHydrologyMethodType(), 1);
    EXPECT_EQ(failing->getHydrologyParameters().at(L"TimeOfConcentration").asDouble(), 20.0);
    EXPECT_EQ(log.count(), 1u);
}

TEST(WatershedHydrology, IsUserDefinedHydrology)
{
    const struct {
        int type;
        HydrologyParameters parameters;
        bool expected, logged;
    } cases[] = {
        {0, {}, true, false}, {1, kRational, false, false}, {2, kNrcs, false, false},
        {-1, {}, true, true}, // no method
        {1, {}, true, true},  // a method whose parameters do not read is none
    };
    for (const auto& c : cases) {
        oriv::test::LogCapture log(kvon::Log::Error);
        EXPECT_EQ(ModelWaterUtils::IsUserDefinedHydrology(std::make_shared<MemoryWatershed>(1, c.type, c.parameters)),
                  c.expected)
            << c.type;
        EXPECT_EQ(log.contains(L"Hydrology method is null."), c.logged) << c.type;
    }
}
