// Component assemblies and definitions as the cross-section engine reads
// them through the style cache.

#include "parametric/ParametricStyleFixture.h"

#include <Styles/ComponentModelStyles.h>
#include <Styles/StreetStyle.h>
#include <Styles/StreetStyleAssemblyStyleConverter.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>

#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/Definition.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace kvon;
using namespace kvon::ComponentModel;
using parametric_style_test::write;

class ComponentStyles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString styles = dir.path() + "/lib/Styles/";
        write(styles + "ComponentDefinition/Curb & Gutter.PraxItem",
              R"({"EmbeddedData":{"styleType":"ComponentDefinition","material":"Material/Concrete",
                  "attributes":{"height":0.15},"coordinates":[[0,0],[0.5,0],[0.5,"height"]]}})");
        write(styles + "ComponentDefinition/Bare.PraxItem",
              R"({"EmbeddedData":{"styleType":"ComponentDefinition","material":"Material/None","coordinates":[[0,0]]}})");
        write(styles + "Material/Concrete.PraxItem", R"({"EmbeddedData":{"styleType":"Material","uri":"xC0C0C0FF"}})");
        write(styles + "Component/Road.PraxItem",
              R"({"EmbeddedData":{"styleType":"Component","references":[
                  {"definition":"ComponentDefinition/Curb & Gutter","style":"Material/Concrete","id":1},
                  {"definition":"ComponentDefinition/Missing","id":2}]}})");
        cache = std::make_unique<StyleCache>((dir.path() + "/lib/Styles/").toStdWString());
    }

    QTemporaryDir dir;
    std::unique_ptr<StyleCache> cache;
};

TEST_F(ComponentStyles, DefinitionsLoadByTheirIdOrTheirNewNameAndAMissingOneThrows)
{
    std::mutex lock;
    std::unique_ptr<IDefinitionTemplateLoader> loaders[] = {cache->createDefinitionLoader(),
                                                             cache->createLockingDefinitionLoader(lock)};
    for (auto& loader : loaders) {
        const Definition* renamed = loader->loadDefinition(L"ComponentDefinition/Curb and Gutter");
        ASSERT_TRUE(renamed);
        EXPECT_EQ(renamed->material(), L"Material/Concrete");
        EXPECT_EQ(renamed->getCoordinates().size(), 3u);
        EXPECT_EQ(loader->loadDefinition(L"ComponentDefinition/Curb & Gutter"), renamed);
        try {
            loader->loadDefinition(L"ComponentDefinition/Nope");
            ADD_FAILURE() << "a missing definition must throw";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Load Definition failed.");
        }
        EXPECT_TRUE(lock.try_lock()) << "the lock is released after a throw";
        lock.unlock();
    }
    EXPECT_EQ(DefinitionStyle::mapRenamedStyleId(L"ComponentDefinition/Partial Battered Curb"),
              L"ComponentDefinition/Battered Curb");
    EXPECT_EQ(DefinitionStyle::mapRenamedStyleId(L"ComponentDefinition/Lane"), L"ComponentDefinition/Lane");
}

TEST_F(ComponentStyles, TheLockingLoaderWaitsForTheLock)
{
    std::mutex lock;
    const auto loader = cache->createLockingDefinitionLoader(lock);
    std::atomic<bool> loaded{false};
    lock.lock();
    std::thread other([&] {
        loader->loadDefinition(L"ComponentDefinition/Curb & Gutter");
        loaded = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(loaded) << "looked up while another thread held the lock";
    lock.unlock();
    other.join();
    EXPECT_TRUE(loaded);
}

TEST_F(ComponentStyles, AssembliesOfStreetsAndTheirReadiness)
{
    const auto loader = cache->createDefinitionLoader();
    const auto* road = dynamic_cast<const AssemblyStyle*>(cache->getStyle(L"Component/Road", AssemblyStyle::GetType(), false));
    ASSERT_TRUE(road);
    EXPECT_EQ(road->numComponents(), 2u);
    EXPECT_EQ(loader->loadAssembly(road), &road->assembly());

    StreetStyle street;
    EXPECT_EQ(loader->loadAssembly(&street), nullptr) << "a classic street";
    street.componentStyle = L"Component/Road";
    const auto* assembly = loader->loadAssembly(&street);
    ASSERT_TRUE(assembly);
    EXPECT_EQ(assembly->references().at(0).definitionId, L"ComponentDefinition/Curb & Gutter");
    street.componentStyle = L"Component/Gone";
    EXPECT_EQ(loader->loadAssembly(&street), nullptr);

    std::vector<std::wstring> referenced;
    road->referencedStyles([&referenced](const wchar_t* id) {
        referenced.emplace_back(id);
        return true;
    });
    EXPECT_EQ(referenced, (std::vector<std::wstring>{L"ComponentDefinition/Curb & Gutter", L"Material/Concrete",
                                                      L"ComponentDefinition/Missing"}));
    EXPECT_TRUE(road->readyToUse(nullptr, nullptr, {}));
    EXPECT_FALSE(road->readyToUse(cache.get(), nullptr, {})) << "one definition is missing";
    EXPECT_FALSE(AssemblyStyle().readyToUse(nullptr, nullptr, {})) << "no components";

    const auto* curb = dynamic_cast<const DefinitionStyle*>(
        cache->getStyle(L"ComponentDefinition/Curb & Gutter", DefinitionStyle::GetType(), false));
    const auto* bare = dynamic_cast<const DefinitionStyle*>(
        cache->getStyle(L"ComponentDefinition/Bare", DefinitionStyle::GetType(), false));
    ASSERT_TRUE(curb && bare);
    EXPECT_TRUE(curb->readyToUse(cache.get(), nullptr, {}));
    EXPECT_TRUE(bare->readyToUse(nullptr, nullptr, {}));
    EXPECT_FALSE(bare->readyToUse(cache.get(), nullptr, {})) << "its material is no material style";
    EXPECT_FALSE(DefinitionStyle().readyToUse(nullptr, nullptr, {}));

    // An older body without references reads as the default assembly.
    AssemblyStyle old;
    ASSERT_TRUE(old.from(Dom::FromJson(std::string(R"({"styleType":"Component","lanes":3})"))));
    EXPECT_EQ(old.bodyVersion, 2u);
    EXPECT_EQ(old.numComponents(), 0u);
}

TEST_F(ComponentStyles, AnInstancedAssemblyTravelsInAStreetAndReadsBack)
{
    StyleManager manager((dir.path() + "/lib/Styles/").toStdWString());
    EXPECT_EQ(manager.createDefinitionLoader()->loadDefinition(L"ComponentDefinition/Curb and Gutter")->material(),
              L"Material/Concrete");
    const std::wstring first = AssemblyStyle::Instantiate(L"Component/Road", manager, false);
    const std::wstring second = AssemblyStyle::Instantiate(L"Component/Road", manager, false);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(StyleCache::IsInstancedStyle(first));
    const Dom street = Dom::FromJson(ToUtf8(first));
    EXPECT_EQ(street["styleType"].asString(), "Street");
    EXPECT_EQ(street["buckets"]["right"]["tracks"][0]["name"].asString(), "Sidewalk");

    const auto a = AssemblyStyle::AssemblyStyleFromInstancedStyle(first);
    const auto b = AssemblyStyle::AssemblyStyleFromInstancedStyle(second);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->numComponents(), 2u);
    const auto ra = a->assembly().references(), rb = b->assembly().references();
    EXPECT_EQ(ra[0].definitionId, L"ComponentDefinition/Curb & Gutter");
    EXPECT_NE(ra[0].id, rb[0].id) << "each instance gets ids of its own";
    EXPECT_NE(ra[0].id, ra[1].id);
    EXPECT_NE(ra[0].id, 1);

    EXPECT_EQ(AssemblyStyle::Instantiate(L"Street/Plain", manager, false), L"");
    EXPECT_FALSE(AssemblyStyle::Instantiate(L"Component/None", manager, true).empty()) << "the default component";
    for (const char* text : {R"({"styleType":"Street","componentStyle":""})", R"({"styleType":"Barrier"})",
                             R"({"styleType":"Street","componentStyle":"{broken"})", "Component/Road", "{not json"})
        EXPECT_FALSE(AssemblyStyle::IsInstancedAssemblyStyle(Utf8ToW(text))) << text;
    EXPECT_TRUE(AssemblyStyle::IsInstancedAssemblyStyle(
        Utf8ToW(R"({"styleType":"Component","references":[{"definition":"ComponentDefinition/Lane"}]})")));
    EXPECT_EQ(a->GetStreetWidth(vrex::api::ComponentModel::Toolkit()), 0.0) << "no section, no width";
}

TEST_F(ComponentStyles, AStreetBecomesAnAssemblyOfItsLanesAndTracks)
{
    write(dir.path() + "/lib/Styles/Street/Main.PraxItem",
          R"({"EmbeddedData":{"styleType":"Street","lanes":{"countForward":2,"countBackward":1},"buckets":{
              "left":{"tracks":[{"name":"Verge","classification":"Shoulder","geometry":{"width":1.0}}]},
              "right":{"tracks":[{"name":"Kerb","classification":"Curb","geometry":{"width":0.3}},
                                 {"name":"Walk","classification":"Sidewalk","geometry":{"width":2.0}},
                                 {"name":"Nothing","classification":"Sidewalk","geometry":{"width":0}}]}}}})");
    const auto street = StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(*cache, L"Street/Main", -1, -1,
                                                                                       false, nullptr);
    ASSERT_TRUE(street);
    std::vector<std::wstring> definitions;
    for (const auto& reference : street->assembly().references())
        definitions.push_back(reference.definitionId);
    EXPECT_EQ(definitions, (std::vector<std::wstring>{L"ComponentDefinition/Lane", L"ComponentDefinition/Lane",
                                                       L"ComponentDefinition/Lane", L"ComponentDefinition/Shoulder",
                                                       L"ComponentDefinition/Curb & Gutter",
                                                       L"ComponentDefinition/Sidewalk"}));
    Dom body;
    street->to(body);
    EXPECT_EQ(body["references"][5]["offset"].asDouble(), 7.3) << "outside two lanes and the kerb";
    EXPECT_EQ(body["references"][3]["side"].asString(), "left");

    const auto oneLane = StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(*cache, L"Street/Main", 1, 0,
                                                                                        false, nullptr);
    ASSERT_TRUE(oneLane);
    EXPECT_EQ(oneLane->numComponents(), 4u);

    for (const wchar_t* missing : {L"Street/Gone", L"../lib/Styles/Street/Main", L"Component/Road"})
        EXPECT_FALSE(StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(*cache, missing, -1, -1, false, nullptr))
            << QString::fromWCharArray(missing).toStdString();
    const auto fallback =
        StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(*cache, L"Street/Gone", -1, -1, true, nullptr);
    ASSERT_TRUE(fallback);
    EXPECT_GT(fallback->numComponents(), 0u);
}
