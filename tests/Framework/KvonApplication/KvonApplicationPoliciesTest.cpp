// Start-up installs the highlight policies: once the plug-ins are loaded the
// registry holds the handlers that the libraries' callbacks install.

#include "TestKvonApp.h"
#include "Framework/Policies/SavedHighlightPolicies.h"

#include <Framework/Policies/AssetHighlightPolicy.h>

using namespace kapptest;

TEST_F(KvonAppTest, LoadingPluginsInstallsTheHighlightPolicies)
{
    // Emptied here, put back at the end.
    const policytest::SavedHighlightPolicies saved;
    auto registry = kvon::AssetHighlightPolicy::Instance();
    for (kvon::ClassType cls : {205, 52})
        registry->installPolicyHandler(cls, nullptr);
    ASSERT_FALSE((*registry)[205]);

    TestKvonApp& a = makeApp();
    a.InitPlugins();
    a.LoadPlugins();

    // Roads and constrained definitions have their policies.
    for (kvon::ClassType cls : {205, 52})
        EXPECT_TRUE((*registry)[cls]) << "class " << cls;
    a.UnloadPlugins();
}
