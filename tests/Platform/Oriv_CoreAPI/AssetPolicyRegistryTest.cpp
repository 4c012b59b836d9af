#include <Oriv_CoreAPI/AssetPolicyRegistry.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeindex>

namespace {

struct KappHighlightPolicy : kvon::IAssetPolicy {};
struct KappSelectPolicy : kvon::IAssetPolicy {};

class KappCountingSet : public kvon::IAssetPolicySet {
public:
    void configure() override
    {
        ++configured;
        if (onConfigure)
            onConfigure();
    }
    int configured = 0;
    std::function<void()> onConfigure;
};

} // namespace

TEST(AssetPolicyRegistryTest, ConfigureRunsEverySetAndSetsMayUseTheRegistry)
{
    auto& registry = kvon::AssetPolicyRegistry::Instance();
    auto highlight = std::make_shared<KappCountingSet>();
    auto select = std::make_shared<KappCountingSet>();
    auto replacement = std::make_shared<KappCountingSet>();
    registry.setPolicySet(typeid(KappHighlightPolicy), highlight);
    registry.setPolicySet(typeid(KappSelectPolicy), select);
    // A set that replaces another while configuring does not deadlock.
    select->onConfigure = [&] { registry.setPolicySet(typeid(KappSelectPolicy), replacement); };

    registry.configure();
    EXPECT_EQ(highlight->configured, 1);
    EXPECT_EQ(select->configured, 1);
    EXPECT_EQ(registry.policySet(typeid(KappSelectPolicy)), replacement);

    registry.setPolicySet(typeid(KappHighlightPolicy), nullptr);
    registry.setPolicySet(typeid(KappSelectPolicy), nullptr);
    EXPECT_EQ(registry.policySet(typeid(KappHighlightPolicy)), nullptr);
    registry.configure();
    EXPECT_EQ(highlight->configured, 1);
}
