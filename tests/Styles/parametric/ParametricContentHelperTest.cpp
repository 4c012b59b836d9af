// Finding parametric part families of a content library by category and id.

#include "ParametricStyleFixture.h"

#include <Styles/parametric/ParametricContentBaseHelper.h>
#include <Styles/parametric/ParametricContentBridgeHelper.h>
#include <Styles/parametric/ParametricContentDecorationHelper.h>
#include <Styles/parametric/ParametricContentTunnelHelper.h>

using namespace kvon::ParametricContent;
using namespace parametric_style_test;

namespace {

// Stands in for a domain helper whose library the test sets by hand, so the same object can be
// asked first without a library and then with one. The base class reaches the library through the
// virtual modelContentLibrary(), which returns the field as it is at that moment. The instance
// manager is null because these lookups run without one.
class LibraryHelper : public ParametricContentBaseHelper {
public:
    LibraryHelper() : ParametricContentBaseHelper(L"BridgeStructure") {}
    std::shared_ptr<ContentManagement::ContentLibrary> modelContentLibrary() override { return library; }
    std::shared_ptr<kvon::ParametricInstanceManager> parametricInstanceManager() override { return nullptr; }
    // Null until a test assigns it; while it is null, findPartDefinition is expected to return an
    // invalid definition.
    std::shared_ptr<ContentManagement::ContentLibrary> library;
};

// Collects the uris in the order the helper reports them, so callers can check order as well as
// content. Each uri is copied into a wstring, which keeps the result independent of the pointer
// passed to the callback. The category is fixed to "Girder".
std::vector<std::wstring> helperTestVisit(ParametricContentBaseHelper& helper, const char* id)
{
    std::vector<std::wstring> uris;
    helper.partReferences("Girder", id, [&uris](const wchar_t* uri) {
        uris.emplace_back(uri);
        return false; // the answer does not stop the walk
    });
    return uris;
}

} // namespace

TEST(ParametricContentHelper, OnlyTheThreeDomainsByTheirExactNamesHaveAHelper)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<ParametricContentBridgeHelper>(createParametricContentHelper(L"BridgeStructure")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ParametricContentDecorationHelper>(
        createParametricContentHelper(L"DecorationStructure")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ParametricContentTunnelHelper>(createParametricContentHelper(L"TunnelStructure")));
    // A change of case or one trailing space is enough to get a null helper.
    for (const wchar_t* other : {L"bridgestructure", L"DrainageStructure", L"", L"BridgeStructure "})
        EXPECT_FALSE(createParametricContentHelper(other)) << QString::fromWCharArray(other).toStdString();
}

TEST_F(ModelLibrary, TheFirstListedCatalogueWithTheIdAnswersAndIdsCompareExactly)
{
    // "Alpha" lists before "Girders", both name G1; "Alpha" also has G2
    // without references and an entry whose "Uri" is empty.
    addFamily("G1", "Deck Girder", "/Parts/Templates/Gi/rder/", "Alpha");
    addFamily("G2", "Plain", "", "Alpha");
    // Of the three references in G3, the first has an empty "Uri" and the second has none, so a
    // walk should report just the third.
    write(root + "Parts/BridgeStructure/Girder/G3.PraxItem",
          R"({"LocalName":"Odd","References":[{"Uri":""},{"Other":1},{"Uri":"/Parts/Templates/Od/d/"}],
              "EmbeddedData":{"PartFamilyClassName":"Girder","PartFamilyId":"G3"}})");
    // Read, extended and written back, so the entries addFamily put into "Alpha" stay beside the
    // new one.
    kvon::Dom alpha = readJson(root + "Parts/BridgeStructure/Alpha.PraxCat");
    kvon::Dom entry;
    entry["LocalName"] = "Odd";
    entry["Uri"] = "/Parts/BridgeStructure/Girder/G3.PraxItem";
    alpha["Items"].append(entry);
    write(root + "Parts/BridgeStructure/Alpha.PraxCat", QByteArray::fromStdString(alpha.ToJson()));

    LibraryHelper helper;
    // Preset so that a lookup that finds nothing can be seen to leave the output argument as it
    // was.
    std::string catalog = "unchanged";
    EXPECT_FALSE(helper.findPartDefinition("Girder", "G1", catalog).isValid()) << "no library yet";
    EXPECT_EQ(catalog, "unchanged");
    helper.library = services->library; // a later lookup asks again
    EXPECT_TRUE(helper.findPartDefinition("Girder", "G1", catalog).isValid());
    EXPECT_EQ(catalog, "Alpha");
    catalog = "unchanged";
    EXPECT_FALSE(helper.findPartDefinition("Girder", "g1", catalog).isValid());
    EXPECT_FALSE(helper.isValidPart("Deck", "G1")) << "another category";
    EXPECT_EQ(catalog, "unchanged");

    // The family's own item comes first, then its references. G3 therefore gives two uris: its
    // item and the one usable reference of three.
    EXPECT_EQ(helperTestVisit(helper, "G1"), (std::vector<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem",
                                                                         L"/Parts/Templates/Gi/rder/"}));
    EXPECT_EQ(helperTestVisit(helper, "G3"), (std::vector<std::wstring>{L"/Parts/BridgeStructure/Girder/G3.PraxItem",
                                                                         L"/Parts/Templates/Od/d/"}));
    EXPECT_TRUE(helperTestVisit(helper, "G9").empty());

    std::string name, domain;
    std::wstring preview = L"kept";
    ASSERT_TRUE(helper.partDetails("Girder", "G2", name, domain, preview));
    EXPECT_EQ(name, "Plain");
    EXPECT_EQ(domain, "BridgeStructure");
    std::wstring uri;
    ASSERT_TRUE(helper.partItemUri("Girder", "G2", catalog, uri));
    EXPECT_EQ(uri, L"/Parts/BridgeStructure/Girder/G2.PraxItem");
    // The name still holds "Plain" from G2 here, so reading "Odd" afterwards shows that the call
    // replaced it.
    helper.partReferencesWithName("Girder", "G3", name, [](const wchar_t*) { return true; });
    EXPECT_EQ(name, "Odd");
}

TEST_F(ModelLibrary, TheDomainHelperTakesTheModelLibraryOfTheService)
{
    const auto helper = createParametricContentHelper(L"BridgeStructure");
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->modelContentLibrary(), services->library);
    EXPECT_TRUE(helper->isValidPart("Girder", "G1"));
    EXPECT_TRUE(helper->loadNewCatalog(L"Girder", L"Girders"));

    // Called by hand in mid-test; the framework calls it again after the body, so the fixture's
    // TearDown must bear running twice.
    TearDown(); // without the service there is nothing to ask
    const auto alone = createParametricContentHelper(L"BridgeStructure");
    EXPECT_FALSE(alone->modelContentLibrary());
    EXPECT_FALSE(alone->isValidPart("Girder", "G1"));
    EXPECT_FALSE(alone->loadNewCatalog(L"Girder", L"Girders"));
}
