// Component assemblies and definitions as the cross-section engine reads
// them through the style cache.

#include "parametric/ParametricStyleFixture.h"

#include <common/FuzzLoop.h>

#include <Styles/ComponentModelStyles.h>
#include <Styles/StreetStyle.h>
#include <Styles/StreetStyleAssemblyStyleConverter.h>
#include <Styles/StyleCache.h>
#include <Styles/StyleManager.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_CrossSectionGeometry/AssemblyCrossSection.h>
#include <Oriv_CrossSectionGeometry/Toolkit.h>
#include <Oriv_ModelUpgrade/MigrateDesignRoadToComponentRoad.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <Oriv_CrossSectionGeometry/Assembly.h>
#include <Oriv_CrossSectionGeometry/Definition.h>
#include <Oriv_CrossSectionGeometry/IDefinitionTemplateLoader.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace kvon;
using namespace kvon::ComponentModel;
using parametric_style_test::write;

// Writes a small style library into a temporary folder, or opens the library shipped in the source
// tree, and checks how component definitions and assemblies are read from it, instanced, compared
// and turned into cross sections. Control runs from a StyleCache or StyleManager to a definition
// loader, and from there into a toolkit that lays out an assembly's parts and measures their
// width. Loaders and toolkits depend on the cache that made them, so several checks turn on
// lifetime and locking. Tests on the fixture share its files but get a new folder and cache per
// test, while the shipped-library tests compare outlines with hand-worked numbers.
class ComponentStyles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString styles = dir.path() + "/lib/Styles/";
        // The third coordinate names the attribute "height" instead of giving a number, so
        // building this outline needs the attribute table as well as the points.
        write(styles + "ComponentDefinition/Curb & Gutter.PraxItem",
              R"({"EmbeddedData":{"styleType":"ComponentDefinition","material":"Material/Concrete",
                  "attributes":{"height":0.15},"coordinates":[[0,0],[0.5,0],[0.5,"height"]]}})");
        // Bare is deliberately thin: one point, and a material id for which no file is written.
        // The readiness checks rely on both.
        write(styles + "ComponentDefinition/Bare.PraxItem",
              R"({"EmbeddedData":{"styleType":"ComponentDefinition","material":"Material/None","coordinates":[[0,0]]}})");
        write(styles + "Material/Concrete.PraxItem", R"({"EmbeddedData":{"styleType":"Material","uri":"xC0C0C0FF"}})");
        // The second reference points at a definition that is never written, so Road is an
        // assembly that loads but is only half resolvable. Several tests depend on that; adding a
        // file called Missing would break them.
        write(styles + "Component/Road.PraxItem",
              R"({"EmbeddedData":{"styleType":"Component","references":[
                  {"definition":"ComponentDefinition/Curb & Gutter","style":"Material/Concrete","id":1},
                  {"definition":"ComponentDefinition/Missing","id":2}]}})");
        cache = std::make_unique<StyleCache>((dir.path() + "/lib/Styles/").toStdWString());
    }

    // Members are destroyed in reverse order, so the cache declared below goes away before the
    // folder it reads from is deleted.
    QTemporaryDir dir;
    std::unique_ptr<StyleCache> cache;
};

TEST_F(ComponentStyles, DefinitionsLoadByTheirIdOrTheirNewNameAndAMissingOneAsTheStandIn)
{
    std::mutex lock;
    // Both loaders draw on the same cache and must give the same results. The mutex is declared
    // first because the locking loader refers to it and has to be destroyed before it.
    std::unique_ptr<IDefinitionTemplateLoader> loaders[] = {cache->createDefinitionLoader(),
                                                             cache->createLockingDefinitionLoader(lock)};
    for (auto& loader : loaders) {
        const Definition* renamed = loader->loadDefinition(L"ComponentDefinition/Curb and Gutter");
        ASSERT_TRUE(renamed);
        EXPECT_EQ(renamed->material(), L"Material/Concrete");
        EXPECT_EQ(renamed->getCoordinates().size(), 3u);
        // Pointer equality, not just equal content: the old and the new name must resolve to one
        // shared definition.
        EXPECT_EQ(loader->loadDefinition(L"ComponentDefinition/Curb & Gutter"), renamed);
        // A missing definition is built as the broken-reference stand-in:
        // a one metre block whose right top corner is where the next one starts.
        const Definition* missing = loader->loadDefinition(L"ComponentDefinition/Nope");
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->material(), L"xFF2020C0");
        std::vector<std::pair<double, double>> outline;
        size_t attach = 0;
        std::string error;
        // With an empty attribute map the definition falls back to its own defaults, here a width
        // of 1.0, which point 9 shows.
        ASSERT_TRUE(missing->evaluateOutline({}, outline, attach, error)) << error;
        ASSERT_EQ(outline.size(), 11u);
        EXPECT_EQ(attach, 1u);
        EXPECT_NEAR(outline[1].first, 0.9, 1e-9);
        EXPECT_NEAR(outline[2].second, -0.125, 1e-9);
        EXPECT_NEAR(outline[9].first, 1.0, 1e-9);
        EXPECT_NEAR(outline[10].second, -1.0, 1e-9);
        // Emptied so that the next check cannot be satisfied by points left from the first
        // evaluation.
        outline.clear();
        ASSERT_TRUE(missing->evaluateOutline({{"Width", 2.0}}, outline, attach, error)) << error;
        EXPECT_NEAR(outline[9].first, 2.0, 1e-9) << "its width is an attribute";
        EXPECT_TRUE(lock.try_lock()) << "the lock is released after each load";
        // The mutex has to be free again before the next pass, where the locking loader takes it
        // on this same thread and would otherwise wait for itself.
        lock.unlock();
    }
    Dom body;
    ASSERT_TRUE(cache->getStyle(L"ComponentDefinition/Nope", DefinitionStyle::GetType(), true));
    cache->getStyle(L"ComponentDefinition/Nope", DefinitionStyle::GetType(), true)->to(body);
    EXPECT_EQ(body["description"].asString(), "Broken Component Reference");
    const auto* assembly = dynamic_cast<const AssemblyStyle*>(
        cache->getStyle(L"Component/Nope", AssemblyStyle::GetType(), true));
    ASSERT_TRUE(assembly);
    EXPECT_EQ(assembly->bodyVersion, 2u);
    // The mapping works on the id text alone: no cache is passed and neither of these definitions
    // exists in the fixture. An id that was not renamed comes back unchanged.
    EXPECT_EQ(DefinitionStyle::mapRenamedStyleId(L"ComponentDefinition/Partial Battered Curb"),
              L"ComponentDefinition/Battered Curb");
    EXPECT_EQ(DefinitionStyle::mapRenamedStyleId(L"ComponentDefinition/Lane"), L"ComponentDefinition/Lane");
}

TEST_F(ComponentStyles, TheLockingLoaderWaitsForTheLock)
{
    std::mutex lock;
    const auto loader = cache->createLockingDefinitionLoader(lock);
    // Atomic because this thread reads the flag while the other may be writing it.
    std::atomic<bool> loaded{false};
    // Taken before the thread starts, so the load cannot slip through ahead of the check.
    lock.lock();
    std::thread other([&] {
        loader->loadDefinition(L"ComponentDefinition/Curb & Gutter");
        loaded = true;
    });
    // Gives the other thread time to reach the loader. A slow start merely leaves the flag false,
    // so a busy machine does not make the next check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // An EXPECT rather than an ASSERT: returning from here would destroy a thread that is still
    // joinable, which terminates the program.
    EXPECT_FALSE(loaded) << "looked up while another thread held the lock";
    // Must come before the join, since the other thread cannot finish while this one holds the
    // mutex.
    lock.unlock();
    other.join();
    EXPECT_TRUE(loaded);
}

TEST_F(ComponentStyles, AToolkitKeptAfterItsCacheIsGoneFindsNothing)
{
    // As when a model closes while a road tool still holds the toolkit.
    const auto* road = dynamic_cast<const AssemblyStyle*>(cache->getStyle(L"Component/Road", AssemblyStyle::GetType(), false));
    ASSERT_TRUE(road);
    // A copy by value, because the style that road points to belongs to the cache and must not be
    // touched once the cache is reset.
    const vrex::api::ComponentModel::Assembly assembly = road->assembly();
    std::mutex lock;
    // The second loader is made while the cache is alive, so that both kinds are seen outliving
    // it.
    std::shared_ptr<IDefinitionTemplateLoader> locking = cache->createLockingDefinitionLoader(lock);
    const vrex::api::ComponentModel::Toolkit toolkit =
        vrex::api::ComponentModel::makeComponentToolkit(cache->createDefinitionLoader());
    ASSERT_TRUE(toolkit.valid());
    // From here on neither the toolkit nor the loaders have a cache to read, although the objects
    // themselves are still alive and callable.
    cache.reset();

    EXPECT_FALSE(toolkit.valid());
    vrex::api::ComponentModel::AssemblyCrossSection section;
    // The failure is reported through the return value and the error text, not by an exception,
    // even though the loader underneath throws when asked for a definition.
    EXPECT_FALSE(toolkit.computeCrossSection(assembly, 0.0, section));
    EXPECT_TRUE(section.parts.empty());
    EXPECT_FALSE(section.error.empty());
    // Callers must expect different failures from one loader: a definition lookup throws, an
    // assembly lookup returns null and a decoration lookup returns false.
    for (IDefinitionTemplateLoader* loader : {toolkit.loader().get(), locking.get()}) {
        EXPECT_FALSE(loader->available());
        EXPECT_THROW(loader->loadDefinition(L"ComponentDefinition/Curb & Gutter"), std::runtime_error);
        StreetStyle street;
        // This id resolves while the cache lives, so the null result below comes from the missing
        // cache and not from a bad id.
        street.componentStyle = L"Component/Road";
        EXPECT_EQ(loader->loadAssembly(&street), nullptr);
        DecorationInfo info;
        EXPECT_FALSE(loader->loadDecoration(L"Material/Concrete", "", &info));
    }
}

TEST_F(ComponentStyles, AssembliesOfStreetsAndTheirReadiness)
{
    const auto loader = cache->createDefinitionLoader();
    const auto* road = dynamic_cast<const AssemblyStyle*>(cache->getStyle(L"Component/Road", AssemblyStyle::GetType(), false));
    ASSERT_TRUE(road);
    EXPECT_EQ(road->numComponents(), 2u);
    // The loader hands out the style's own assembly, not a copy, so the pointer is good for no
    // longer than the style is.
    EXPECT_EQ(loader->loadAssembly(road), &road->assembly());

    StreetStyle street;
    // An empty componentStyle means the street has no assembly, which is an ordinary null result
    // and not an error.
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
    // Ids come in reference order, the definition before its material. The second reference names
    // no style, so it adds one id and not an empty second one.
    EXPECT_EQ(referenced, (std::vector<std::wstring>{L"ComponentDefinition/Curb & Gutter", L"Material/Concrete",
                                                      L"ComponentDefinition/Missing"}));
    // Without a cache the check goes no further than whether there are components at all; with
    // one, the referenced definitions must be found too.
    EXPECT_TRUE(road->readyToUse(nullptr, nullptr, {}));
    EXPECT_FALSE(road->readyToUse(cache.get(), nullptr, {})) << "one definition is missing";
    EXPECT_FALSE(AssemblyStyle().readyToUse(nullptr, nullptr, {})) << "no components";

    const auto* curb = dynamic_cast<const DefinitionStyle*>(
        cache->getStyle(L"ComponentDefinition/Curb & Gutter", DefinitionStyle::GetType(), false));
    const auto* bare = dynamic_cast<const DefinitionStyle*>(
        cache->getStyle(L"ComponentDefinition/Bare", DefinitionStyle::GetType(), false));
    ASSERT_TRUE(curb && bare);
    EXPECT_TRUE(curb->readyToUse(cache.get(), nullptr, {}));
    // One point is enough to count as ready, although an outline of two points already fails to
    // build in a later test. Readiness therefore does not promise a section.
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
    // A manager of its own on the same folder, independent of the fixture's cache.
    StyleManager manager((dir.path() + "/lib/Styles/").toStdWString());
    EXPECT_EQ(manager.createDefinitionLoader()->loadDefinition(L"ComponentDefinition/Curb and Gutter")->material(),
              L"Material/Concrete");
    // The result is not an id but JSON text that carries the whole assembly. Two instances are
    // made of the same source so that their ids can be compared below.
    const std::wstring first = AssemblyStyle::Instantiate(L"Component/Road", manager, false);
    const std::wstring second = AssemblyStyle::Instantiate(L"Component/Road", manager, false);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(StyleCache::IsInstancedStyle(first));
    const Dom street = Dom::FromJson(ToUtf8(first));
    EXPECT_EQ(street["styleType"].asString(), "Street");
    // Road has no sidewalk component, so this track belongs to the street wrapped around the
    // assembly, not to the assembly's references.
    EXPECT_EQ(street["buckets"]["right"]["tracks"][0]["name"].asString(), "Sidewalk");

    const auto a = AssemblyStyle::AssemblyStyleFromInstancedStyle(first);
    const auto b = AssemblyStyle::AssemblyStyleFromInstancedStyle(second);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->numComponents(), 2u);
    // Both reference lists are copied, so the checks below index into vectors this test owns.
    const auto ra = a->assembly().references(), rb = b->assembly().references();
    EXPECT_EQ(ra[0].definitionId, L"ComponentDefinition/Curb & Gutter");
    EXPECT_NE(ra[0].id, rb[0].id) << "each instance gets ids of its own";
    EXPECT_NE(ra[0].id, ra[1].id);
    // The library file gives its first reference the id 1; an instance must not carry that over.
    EXPECT_NE(ra[0].id, 1);

    // With the last argument false, an id that is no component assembly gives an empty string;
    // with true, as in the next check, a default is instanced instead.
    EXPECT_EQ(AssemblyStyle::Instantiate(L"Street/Plain", manager, false), L"");
    EXPECT_FALSE(AssemblyStyle::Instantiate(L"Component/None", manager, true).empty()) << "the default component";
    // Rejected in turn: a street with no assembly, another style type, a street whose inner text
    // does not parse, a plain library id, and text that is not JSON.
    for (const char* text : {R"({"styleType":"Street","componentStyle":""})", R"({"styleType":"Barrier"})",
                             R"({"styleType":"Street","componentStyle":"{broken"})", "Component/Road", "{not json"})
        EXPECT_FALSE(AssemblyStyle::IsInstancedAssemblyStyle(Utf8ToW(text))) << text;
    // A bare assembly body counts as instanced too; the street wrapper is not required.
    EXPECT_TRUE(AssemblyStyle::IsInstancedAssemblyStyle(
        Utf8ToW(R"({"styleType":"Component","references":[{"definition":"ComponentDefinition/Lane"}]})")));
    // A default-constructed toolkit cannot compute a section, and the width then reads as 0.0
    // without an error being raised.
    EXPECT_EQ(a->GetStreetWidth(vrex::api::ComponentModel::Toolkit()), 0.0) << "no section, no width";
}

// A road's instanced assembly is named by the catalogue style it came from
// while its components are the same; one changed in any way is the road's own.
TEST_F(ComponentStyles, ARoadsAssemblyIsNamedByTheCatalogueStyleWithTheSameComponents)
{
    StyleManager manager((dir.path() + "/lib/Styles/").toStdWString());
    const std::wstring instance = AssemblyStyle::Instantiate(L"Component/Road", manager, false);
    ASSERT_FALSE(instance.empty());
    EXPECT_EQ(AssemblyStyle::CatalogueStyleOfAssembly(instance, manager), L"Component/Road") << "new ids, same assembly";
    // An id that already names a library style is returned as it stands.
    EXPECT_EQ(AssemblyStyle::CatalogueStyleOfAssembly(L"Component/Road", manager), L"Component/Road");

    // The assembly sits inside the street as a JSON string, so it is parsed in two steps and
    // written back from the inside out. Starting from the untouched instance on each call keeps
    // the cases independent of one another.
    const auto changed = [&](const std::function<void(Dom&)>& change) {
        Dom street = Dom::FromJson(ToUtf8(instance));
        Dom body = Dom::FromJson(street["componentStyle"].asString());
        change(body["references"]);
        street["componentStyle"] = body.ToJson(std::string(), std::string());
        return Utf8ToW(street.ToJson(std::string(), std::string()));
    };
    const std::vector<std::pair<const char*, std::function<void(Dom&)>>> cases = {
        {"a wider component", [](Dom& r) { r[0]["width"] = 9.5; }},
        {"another material", [](Dom& r) { r[0]["style"] = "Material/Asphalt"; }},
        {"another side", [](Dom& r) { r[0]["side"] = "left"; }},
        {"a component more", [](Dom& r) { r.append(r[0]); }},
        {"a component less", [](Dom& r) {
             // The replacement array is filled before r is overwritten, because its one entry is
             // taken from r.
             Dom one = Dom::Array();
             one.append(r[0]);
             r = one;
         }},
    };
    for (const auto& [what, change] : cases)
        EXPECT_EQ(AssemblyStyle::CatalogueStyleOfAssembly(changed(change), manager), L"") << what;
    EXPECT_EQ(AssemblyStyle::CatalogueStyleOfAssembly(L"{not json", manager), L"");
}

TEST_F(ComponentStyles, AStreetBecomesAnAssemblyOfItsLanesAndTracks)
{
    // Three lanes, one left track and three right tracks, the last with zero width. The track
    // names differ from their classifications, which shows which of the two picks the definition.
    write(dir.path() + "/lib/Styles/Street/Main.PraxItem",
          R"({"EmbeddedData":{"styleType":"Street","lanes":{"countForward":2,"countBackward":1},"buckets":{
              "left":{"tracks":[{"name":"Verge","classification":"Shoulder","geometry":{"width":1.0}}]},
              "right":{"tracks":[{"name":"Kerb","classification":"Curb","geometry":{"width":0.3}},
                                 {"name":"Walk","classification":"Sidewalk","geometry":{"width":2.0}},
                                 {"name":"Nothing","classification":"Sidewalk","geometry":{"width":0}}]}}}})");
    // The two -1 values leave the lane counts to the style: 2 forward and 1 backward give the
    // three lanes expected below.
    const auto street = StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(*cache, L"Street/Main", -1, -1,
                                                                                       false, nullptr);
    ASSERT_TRUE(street);
    std::vector<std::wstring> definitions;
    for (const auto& reference : street->assembly().references())
        definitions.push_back(reference.definitionId);
    // Lanes come first, then the left track, then the right ones. "Nothing" is dropped for its
    // zero width, so six references remain. The checks on indexes 5 and 3 rely on this order.
    EXPECT_EQ(definitions, (std::vector<std::wstring>{L"ComponentDefinition/Lane", L"ComponentDefinition/Lane",
                                                       L"ComponentDefinition/Lane", L"ComponentDefinition/Shoulder",
                                                       L"ComponentDefinition/Curb & Gutter",
                                                       L"ComponentDefinition/Sidewalk"}));
    Dom body;
    street->to(body);
    // Index 5 is the sidewalk. Two forward lanes of 3.5 and the 0.3 kerb put its inner edge at 2 *
    // 3.5 + 0.3 = 7.3.
    EXPECT_EQ(body["references"][5]["offset"].asDouble(), 7.3) << "outside two lanes and the kerb";
    EXPECT_EQ(body["references"][3]["side"].asString(), "left");

    const auto oneLane = StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(*cache, L"Street/Main", 1, 0,
                                                                                        false, nullptr);
    ASSERT_TRUE(oneLane);
    // Explicit counts replace the style's own: 1 forward and 0 backward lanes plus the three
    // tracks with a width make 4.
    EXPECT_EQ(oneLane->numComponents(), 4u);

    // None of these converts: an id without a file, one that steps through a parent folder, and
    // one that names an assembly instead of a street.
    for (const wchar_t* missing : {L"Street/Gone", L"../lib/Styles/Street/Main", L"Component/Road"})
        EXPECT_FALSE(StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(*cache, missing, -1, -1, false, nullptr))
            << QString::fromWCharArray(missing).toStdString();
    // With the fifth argument true, the same missing street yields a default assembly instead of
    // null.
    const auto fallback =
        StreetStyleAssemblyStyleConverter::AssemblyStyleFromStreetStyle(*cache, L"Street/Gone", -1, -1, true, nullptr);
    ASSERT_TRUE(fallback);
    EXPECT_GT(fallback->numComponents(), 0u);
}

namespace {

using vrex::api::ComponentModel::AssemblyCrossSection;
using vrex::api::ComponentModel::Toolkit;
using Outline = std::vector<std::pair<double, double>>;

std::wstring shippedLibraryRoot()
{
    return (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary").toStdWString();
}

void expectOutline(const Outline& actual, const Outline& expected, const std::string& what)
{
    // Has to stop here on a mismatch, as the loop indexes both lists by the expected size. The
    // assertion leaves this helper but not the calling test, which carries on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-9) << what << " point " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << what << " point " << i;
    }
}

} // namespace

TEST(ShippedComponents, EachDefinitionGivesItsSectionForItsAttributes)
{
    StyleManager manager(std::make_shared<ContentManagement::ContentLibrary>(shippedLibraryRoot(), L"/Styles/", nullptr));
    const auto loader = manager.createDefinitionLoader();
    struct Case {
        const wchar_t* id;
        std::map<std::string, double> attributes;
        Outline outline;
        // Index of the outline point at which the next component outwards begins.
        size_t attach;
    };
    // An empty attribute map uses the definition's defaults. The lane drops by width times
    // crossfall: 3.0 * 0.025 = 0.075, and 0.3 lower it ends at -0.375. The curb takes the outer
    // 0.15 of its width, so width 0.9 puts the face at 0.75, and its top is -0.03 + 0.2 = 0.17.
    // The median peaks at half its width. A barrier height of 1.07 moves the two top points and
    // leaves the breaks at 0.33.
    const Case cases[] = {
        {L"Lane", {}, {{0, 0}, {3.5, -0.07}, {3.5, -0.37}, {0, -0.3}}, 1},
        {L"Lane", {{"width", 3.0}, {"crossfall", 0.025}}, {{0, 0}, {3.0, -0.075}, {3.0, -0.375}, {0, -0.3}}, 1},
        {L"Shoulder", {{"width", 2.0}}, {{0, 0}, {2.0, -0.08}, {2.0, -0.38}, {0, -0.3}}, 1},
        // Gutter lip, flow line at the curb face, curb top front and back, then down.
        {L"Curb & Gutter", {}, {{0, 0}, {0.45, -0.03}, {0.45, 0.12}, {0.6, 0.12}, {0.6, -0.45}, {0, -0.45}}, 3},
        {L"Curb & Gutter", {{"width", 0.9}, {"curbHeight", 0.2}},
         {{0, 0}, {0.75, -0.03}, {0.75, 0.17}, {0.9, 0.17}, {0.9, -0.45}, {0, -0.45}}, 3},
        {L"Sidewalk", {}, {{0, 0}, {1.8, 0.036}, {1.8, -0.064}, {0, -0.1}}, 1},
        {L"Sloped Median", {{"width", 6.0}}, {{0, 0}, {3.0, 0.2}, {6.0, 0}, {6.0, -0.3}, {0, -0.3}}, 2},
        {L"Battered Curb", {}, {{0, 0}, {0.05, 0.15}, {0.3, 0.15}, {0.3, -0.3}, {0, -0.3}}, 2},
        // Toes, the break of each face, the top; the next component starts at the outer foot.
        {L"Barrier", {},
         {{0, 0}, {0, 0.075}, {0.15, 0.33}, {0.225, 0.81}, {0.375, 0.81}, {0.45, 0.33}, {0.6, 0.075}, {0.6, 0}}, 7},
        {L"Barrier", {{"height", 1.07}},
         {{0, 0}, {0, 0.075}, {0.15, 0.33}, {0.225, 1.07}, {0.375, 1.07}, {0.45, 0.33}, {0.6, 0.075}, {0.6, 0}}, 7},
    };
    for (const Case& c : cases) {
        const std::wstring id = std::wstring(L"ComponentDefinition/") + c.id;
        const std::string what = QString::fromStdWString(id).toStdString();
        const Definition* definition = loader->loadDefinition(id);
        ASSERT_TRUE(definition) << what;
        Outline outline;
        // Starts at an index no case expects, so an evaluation that leaves it unset is caught.
        size_t attach = 99;
        std::string error;
        ASSERT_TRUE(definition->evaluateOutline(c.attributes, outline, attach, error)) << what << ": " << error;
        expectOutline(outline, c.outline, what);
        EXPECT_EQ(attach, c.attach) << what;
        const auto* style = dynamic_cast<const DefinitionStyle*>(manager.getStyle(id, DefinitionStyle::GetType(), false));
        ASSERT_TRUE(style) << what;
        EXPECT_TRUE(style->readyToUse(&manager.styleCache(), nullptr, {})) << what << ": its material is a colour";
    }
    EXPECT_EQ(loader->loadDefinition(L"ComponentDefinition/Curb and Gutter"),
              loader->loadDefinition(L"ComponentDefinition/Curb & Gutter"));
}

TEST(ShippedComponents, AssembliesLayTheirComponentsOutFromTheCentreline)
{
    StyleManager manager(std::make_shared<ContentManagement::ContentLibrary>(shippedLibraryRoot(), L"/Styles/", nullptr));
    const Toolkit toolkit = vrex::api::ComponentModel::makeComponentToolkit(manager.createDefinitionLoader());
    ASSERT_TRUE(toolkit.valid());
    // Total widths over both sides. For the urban road one side is a 3.5 lane, a 0.6 curb and a
    // 1.8 sidewalk, that is 5.9, and twice that is 11.8.
    const std::pair<const wchar_t*, double> widths[] = {
        {L"Component/Two Lane Urban", 11.8}, {L"Component/Two Lane Rural", 11.0}, {L"Component/Four Lane Divided", 22.2},
        {L"Component/Assembly/Ramp One Lane Shoulder", 6.5}};
    for (const auto& entry : widths) {
        const auto* style = dynamic_cast<const AssemblyStyle*>(manager.getStyle(entry.first, AssemblyStyle::GetType(), false));
        ASSERT_TRUE(style) << QString::fromStdWString(entry.first).toStdString();
        EXPECT_NEAR(style->GetStreetWidth(toolkit), entry.second, 1e-9) << QString::fromStdWString(entry.first).toStdString();
        EXPECT_TRUE(style->readyToUse(&manager.styleCache(), nullptr, {}));
    }

    // Needs no null check, as the loop above has already asserted this same id.
    const auto* urban = dynamic_cast<const AssemblyStyle*>(
        manager.getStyle(L"Component/Two Lane Urban", AssemblyStyle::GetType(), false));
    AssemblyCrossSection section;
    ASSERT_TRUE(toolkit.computeCrossSection(urban->assembly(), 25.0, section)) << section.error;
    // Three components on each side, with the left side at 0 to 2 and the right at 3 to 5,
    // innermost first. The size is asserted because indexes 2 and 5 are read next.
    ASSERT_EQ(section.parts.size(), 6u);
    // The sidewalk sits on the curb's top, which stands on the lane's edge.
    const auto& leftWalk = section.parts[2];
    const auto& rightWalk = section.parts[5];
    EXPECT_EQ(rightWalk.name, "Sidewalk");
    EXPECT_EQ(rightWalk.material, L"x9A9A96FF");
    // The heights add up from part to part: the lane's edge at -0.07 plus the curb's top at 0.12
    // gives 0.05, and the sidewalk rises by 0.036 to 0.086. Its underside lies 0.1 lower, at -0.05
    // and -0.014.
    expectOutline(rightWalk.outline, {{4.1, 0.05}, {5.9, 0.086}, {5.9, -0.014}, {4.1, -0.05}}, "right sidewalk");
    // The left side is the mirror image with its points in reverse order, so the outline keeps the
    // same winding as the right one.
    expectOutline(leftWalk.outline, {{-4.1, -0.05}, {-5.9, -0.014}, {-5.9, 0.086}, {-4.1, 0.05}}, "left sidewalk");
    EXPECT_NEAR(leftWalk.min[0], -5.9, 1e-9);
    EXPECT_NEAR(leftWalk.max[1], 0.086, 1e-9);

    // The street converter's default (a lane and a 1.5 m sidewalk each side)
    // is drawn by the shipped definitions.
    Dom body;
    // No such street exists, so the true argument makes the converter fill body with its default
    // assembly.
    ASSERT_TRUE(ModelUpgrade::Version_15_0::MigrateDesignRoadToComponentRoad::StreetStyleIdToAssemblyStyleDom(
        L"", L"Street/None", -1, -1, body, true, nullptr));
    AssemblyStyle converted;
    ASSERT_TRUE(converted.from(body));
    // Each side is a 3.5 lane and a 1.5 sidewalk, so the width is 2 * 5.0 = 10.0.
    EXPECT_NEAR(converted.GetStreetWidth(toolkit), 10.0, 1e-9);
}

TEST_F(ComponentStyles, ASectionThatCannotBeBuiltSaysWhyAndHasNoWidth)
{
    StyleManager manager((dir.path() + "/lib/Styles/").toStdWString());
    const Toolkit toolkit = vrex::api::ComponentModel::makeComponentToolkit(manager.createDefinitionLoader());
    const auto* road = dynamic_cast<const AssemblyStyle*>(manager.getStyle(L"Component/Road", AssemblyStyle::GetType(), false));
    ASSERT_TRUE(road);
    // A definition missing from the library stands in as the broken-reference
    // block: the section is still built, with the block in its place.
    AssemblyCrossSection section;
    EXPECT_TRUE(toolkit.computeCrossSection(road->assembly(), 0.0, section)) << section.error;
    EXPECT_EQ(section.parts.size(), 2u);
    EXPECT_GT(road->GetStreetWidth(toolkit), 0.0);

    // Expressions may use later ones; a loop, an unknown name, a bad
    // attribute override or too few points fail.
    struct Case {
        const char* definition;
        // Text appended inside the reference object, which is why a non-empty value starts with a
        // comma.
        const char* reference;
        bool builds;
        double width;
    };
    // In the first case a = 2 + 1 = 3 and b = 3 * 2 = 6, hence width 6.0 although b is listed
    // before a. In the second the override w = 3 decides the outline, and the measured width is
    // 3.0 despite the reference's own 5. The last two fail on a division by zero and on an attach
    // index of 3 where the points run from 0 to 2.
    const Case cases[] = {
        {R"("attributes":{"w":2},"expressions":{"b":"a*2","a":"w+1"},"coordinates":[[0,0],["b",0],["b",-1]])", "", true, 6.0},
        {R"("attributes":{"w":2},"coordinates":[[0,0],["w",0],["w",-1]])", R"(,"width":5,"attributes":{"w":3})", true, 3.0},
        {R"("expressions":{"a":"b","b":"a"},"coordinates":[[0,0],["a",0],[1,1]])", "", false, 0.0},
        {R"("coordinates":[[0,0],["nowhere",0],[1,1]])", "", false, 0.0},
        {R"("attributes":{"w":2},"coordinates":[[0,0],["w",0],[1,1]])", R"(,"attributes":{"x":1})", false, 0.0},
        {R"("coordinates":[[0,0],[1,0]])", "", false, 0.0},
        {R"("coordinates":[[0,0],[1,0],[1,"1/0"]])", "", false, 0.0},
        {R"("coordinates":[[0,0],[1,0],[1,1]],"attach":3)", "", false, 0.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each case a file and an id of its own.
        const std::string id = "ComponentDefinition/Case " + std::to_string(++n);
        write(dir.path() + "/lib/Styles/" + QString::fromStdString(id) + ".PraxItem",
              QString(R"({"EmbeddedData":{"styleType":"ComponentDefinition","material":"xFFFFFFFF",%1}})")
                  .arg(c.definition)
                  .toUtf8());
        // Created after the case's file is written and used for that case alone, so nothing read
        // for an earlier case can affect the result.
        StyleManager fresh((dir.path() + "/lib/Styles/").toStdWString());
        const Toolkit caseToolkit = vrex::api::ComponentModel::makeComponentToolkit(fresh.createDefinitionLoader());
        AssemblyStyle assembly;
        // Placed on one side only, so the expected widths are those of a single component and not
        // doubled.
        ASSERT_TRUE(assembly.from(Dom::FromJson(std::string(R"({"styleType":"Component","references":[)")
                                                + R"({"definition":")" + id + R"(","side":"left")"
                                                + c.reference + "}]}")));
        AssemblyCrossSection built;
        EXPECT_EQ(caseToolkit.computeCrossSection(assembly.assembly(), 0.0, built), c.builds) << c.definition << built.error;
        // The error text is set exactly when the build fails, so callers can rely on either
        // signal.
        EXPECT_EQ(built.error.empty(), c.builds) << c.definition;
        EXPECT_NEAR(assembly.GetStreetWidth(caseToolkit), c.width, 1e-9) << c.definition;
    }
}

TEST(ComponentRecords, IdsOutsideAsciiKeepTheirTextBothWays)
{
    // Covers characters of two, three and four UTF-8 bytes. Where wchar_t has 16 bits the last one
    // is a surrogate pair, which must become one four-byte sequence and not two separate ones.
    const std::wstring material = L"Material/Bet\u00f3n \u6a4b \U0001F6A7";
    Definition definition;
    definition.setMaterial(material);
    Dom body;
    definition.toDom(body);
    EXPECT_EQ(body["material"].asString(), "Material/Bet\xc3\xb3n \xe6\xa9\x8b \xf0\x9f\x9a\xa7");
    // A second object, so the text compared below can only have come from the body.
    Definition read;
    ASSERT_TRUE(read.fromDom(body));
    EXPECT_EQ(read.material(), material);

    // Broken, overlong and surrogate bytes each read as one replacement.
    ASSERT_TRUE(read.fromDom(Dom::FromJson(std::string("{\"material\":\"a\\u00e9b\"}"))));
    EXPECT_EQ(read.material(), L"a\u00e9b");
    // Expected replacements: one for the stray ff, two for c0 af, three for the encoded surrogate
    // ed a0 80 and two for the cut-off e6 a9. The literal is split because a hex escape swallows
    // every hex digit after it, so the b, c and d that follow would otherwise become part of the
    // escapes.
    body["material"] = std::string("a\xff" "b\xc0\xaf" "c\xed\xa0\x80" "d\xe6\xa9");
    ASSERT_TRUE(read.fromDom(body));
    EXPECT_EQ(read.material(), L"a\ufffdb\ufffd\ufffdc\ufffd\ufffd\ufffdd\ufffd\ufffd");
}
