/*
 * Checks the process-wide provider registry with a stub provider that holds nothing but the name,
 * GUID and extensions it is built with. The fixture's add() registers a stub and remembers it, and
 * TearDown() unregisters what was remembered, because the registry is a singleton that outlives
 * each test. Lookups run through callbacks that answer true to go on and false to stop; namesFor()
 * turns one such enumeration into a plain list in the order the providers came.
 */
#include <Oriv_CoreAPI/DataProviderRegistry.h>
#include <Oriv_CoreAPI/IDataProvider.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using kvon::api::DataProviderRegistry;
using kvon::api::IDataProvider;

class RegistryTestProvider : public IDataProvider {
public:
    RegistryTestProvider(std::wstring name, std::wstring guid, std::vector<std::wstring> extensions)
        : m_name(std::move(name))
        , m_guid(std::move(guid))
        , m_extensions(std::move(extensions))
    {
    }
    std::wstring getName() const override { return m_name; }
    std::wstring getFriendlyName() const override { return m_name; }
    std::wstring getProviderGuid() const override { return m_guid; }
    std::wstring getTooltip() const override { return {}; }
    // Hands out one extension per call and ends as soon as the sink answers false, the same
    // contract the registry's enumerations follow.
    void getExtensions(const kvon::api::TextSink& sink) const override
    {
        for (const std::wstring& extension : m_extensions)
            if (!sink(extension.c_str()))
                return;
    }
    bool isCloudDataProvider() const override { return false; }
    bool isEnabled() const override { return true; }
    const char* getTrScope() const override { return "RegistryTestProvider"; }

private:
    std::wstring m_name;
    std::wstring m_guid;
    std::vector<std::wstring> m_extensions;
};

class DataProviderRegistryTest : public ::testing::Test {
protected:
    // A provider the test has itself unregistered is passed in again here; the registry answers
    // false to that, and the result is not looked at.
    void TearDown() override
    {
        for (const auto& provider : registered)
            DataProviderRegistry::Instance().Unregister(provider);
    }

    // EXPECT_TRUE is used because the ASSERT macros return void and do not compile in a function
    // that returns a value.
    std::shared_ptr<IDataProvider> add(std::wstring name, std::wstring guid, std::vector<std::wstring> extensions)
    {
        auto provider = std::make_shared<RegistryTestProvider>(std::move(name), std::move(guid), std::move(extensions));
        EXPECT_TRUE(DataProviderRegistry::Instance().Register(provider));
        registered.push_back(provider);
        return provider;
    }

    static std::vector<std::wstring> namesFor(const std::wstring& extension)
    {
        std::vector<std::wstring> names;
        DataProviderRegistry::Instance().Enumerate(extension, [&names](const std::shared_ptr<IDataProvider>& p) {
            names.push_back(p->getName());
            return true;
        });
        return names;
    }

    std::vector<std::shared_ptr<IDataProvider>> registered;
};

TEST_F(DataProviderRegistryTest, ProvidersAreFoundByExtensionInRegistryOrderWhateverTheCase)
{
    add(L"first", L"{a}", {L".rgx", L".rgy"});
    add(L"second", L"{b}", {L".RGY"});
    add(L"third", L"{c}", {L".rgz"});

    // The request is in lower case while the second provider gave .RGY, so case is ignored on the
    // registered side too; the next line varies it on the asking side.
    EXPECT_EQ(namesFor(L".rgy"), (std::vector<std::wstring>{L"first", L"second"}));
    EXPECT_EQ(namesFor(L".Rgx"), std::vector<std::wstring>{L"first"});
    EXPECT_TRUE(namesFor(L"rgx").empty()) << "the dot belongs to the extension";
    EXPECT_TRUE(namesFor(L"").empty());
    EXPECT_TRUE(namesFor(L".none").empty());

    int calls = 0;
    // Two providers match .rgy, so a count of 1 and not 2 shows that the false answer was obeyed.
    DataProviderRegistry::Instance().Enumerate(L".rgy", [&calls](const std::shared_ptr<IDataProvider>&) {
        ++calls;
        return false;
    });
    EXPECT_EQ(calls, 1) << "a collector that answers false stops the enumeration";
}

TEST_F(DataProviderRegistryTest, AProviderIsRegisteredOnceAndCanBeFoundByGuidUntilUnregistered)
{
    const auto provider = add(L"only", L"{7E5A}", {L".rgo"});
    EXPECT_FALSE(DataProviderRegistry::Instance().Register(provider));
    EXPECT_FALSE(DataProviderRegistry::Instance().Register(nullptr));
    EXPECT_EQ(namesFor(L".rgo").size(), 1u);

    std::vector<std::wstring> byGuid;
    // The GUID was registered as {7E5A}, so this lookup ignores case as well.
    DataProviderRegistry::Instance().EnumerateByProviderGuid(L"{7e5a}", [&byGuid](const auto& p) {
        byGuid.push_back(p->getName());
        return true;
    });
    EXPECT_EQ(byGuid, std::vector<std::wstring>{L"only"});

    EXPECT_TRUE(DataProviderRegistry::Instance().Unregister(provider));
    EXPECT_FALSE(DataProviderRegistry::Instance().Unregister(provider));
    EXPECT_TRUE(namesFor(L".rgo").empty());
}

} // namespace
