// The parametric content style: its body, binding to a part family, the
// family copy of a copied style, a renamed style's name in its family, and
// the catalogue name of a style id.

#include "ParametricStyleFixture.h"

#include <Styles/StyleManager.h>
#include <Styles/parametric/ParametricContentStyle.h>

#include <set>

using namespace kvon;
using namespace kvon::ParametricContent;
using namespace parametric_style_test;

namespace {

// The last component, "Deck Girder", is the style's name, and the components before it give its
// place in the store. The copy and rename tests start from this id.
const std::wstring kDeckGirderId = L"Parametric Models/Bridge/Girders/Deck Girder";

// Returns a set, so comparisons ignore the order of the references and would not notice one listed
// twice.
std::set<std::string> styleTestReferences(const Dom& item)
{
    std::set<std::string> uris;
    for (const Dom& reference : item["References"].array())
        uris.insert(reference["Uri"].asString());
    return uris;
}

} // namespace

// Reading a body replaces the fields rather than merging into them, and a body of another style
// type is refused as a whole.
TEST(ParametricContentStyle, BodyWritesWhatIsSetAndReadsOnlyWhatIsThere)
{
    ParametricContentStyle fresh;
    Dom body;
    fresh.to(body);
    // Compared as text, so the order of the keys counts too. Unset fields are left out rather than
    // written empty.
    EXPECT_EQ(body.ToJson(), R"({"styleType":"Parametric Models","revision":1})");

    ParametricContentStyle named;
    named.setID(kDeckGirderId);
    named.setName("Other");
    Dom namedBody;
    named.to(namedBody);
    EXPECT_EQ(namedBody["name"].asString(), "Deck Girder") << "the id's last component wins over the name";

    ParametricContentStyle style;
    // Set beforehand because the body below has no partFamilyId; a merging read would leave "old"
    // in place.
    style.setPartFamilyId("old");
    ASSERT_TRUE(style.from(Dom::FromJson(std::string(
        R"({"styleType":"Parametric Models","name":"N","category":"Girder","contentDomain":"BridgeStructure","revision":9})"))));
    EXPECT_EQ(style.partFamilyId(), "") << "a missing key empties the field";
    EXPECT_EQ(style.category(), "Girder");
    // The body says 9, yet the style keeps reporting 1: the revision is not taken from what is
    // read.
    EXPECT_EQ(style.revision(), 1);
    EXPECT_FALSE(style.from(Dom::FromJson(std::string(R"({"styleType":"Street","name":"X"})"))));
    EXPECT_EQ(style.name(), "N") << "a refused body changes nothing";

    ParametricContentStyle copy(style);
    EXPECT_EQ(copy.category(), "Girder");
    ParametricContentStyle assigned;
    // Given an id of its own first, so the check can tell a kept id from one overwritten by the
    // assignment.
    assigned.setID(L"Parametric Models/Mine");
    assigned = style;
    EXPECT_EQ(assigned.getID(), L"Parametric Models/Mine") << "assignment copies the body only";
    EXPECT_EQ(assigned.name(), "N");
}

// The component after the style type is matched against the domain, and the style's own name is
// dropped. Up to two of the components between them are joined with "_": Girders/Steel/More/Deck
// gives "Girders_Steel". With nothing between them, or with a folder of another domain such as
// Tunnel for BridgeStructure, the last component is the answer. An empty id falls back to the
// domain name.
TEST(ParametricContentStyle, CatalogueNameOfAStyleId)
{
    const struct {
        const wchar_t* id;
        const wchar_t* domain;
        const wchar_t* name;
    } cases[] = {
        {L"Parametric Models/Bridge/Girders/Steel/Deck", L"BridgeStructure", L"Girders_Steel"},
        {L"Parametric Models/Bridge/Girders/Steel/More/Deck", L"BridgeStructure", L"Girders_Steel"},
        {L"Parametric Models/Bridge/Girders/Deck", L"BridgeStructure", L"Girders"},
        {L"Parametric Models/Bridge/Deck", L"BridgeStructure", L"Deck"},
        {L"Parametric Models/Tunnel/Rings/Deck", L"BridgeStructure", L"Deck"},
        {L"Parametric Models/City Furniture/Benches/Oak", L"DecorationStructure", L"Benches"},
        {L"Parametric Models/Foo/Set/Item", L"FooStructure", L"Set"},
        {L"", L"BridgeStructure", L"BridgeStructure"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParametricContentStyle::getTargetStyleCatalogName(c.id, c.domain), c.name)
            << QString::fromWCharArray(c.id).toStdString();
}

TEST_F(ModelLibrary, ABoundStyleIsReadyAndReferencesItsFamilyItem)
{
    ParametricContentStyle style;
    // A failed binding still leaves the domain in the style, as the next check shows, so a caller
    // cannot count on the style being unchanged after false.
    EXPECT_FALSE(style.resolveReferences("BridgeStructure", "Girder", "missing"));
    EXPECT_EQ(style.contentDomain(), "BridgeStructure");
    ASSERT_TRUE(style.resolveReferences("BridgeStructure", "Girder", "G1"));
    EXPECT_EQ(style.name(), "Deck Girder");
    EXPECT_EQ(style.description(), "Deck Girder");
    EXPECT_TRUE(style.readyToUse(nullptr, nullptr, {}));

    std::vector<std::wstring> parts;
    style.referencedParts([&parts](const wchar_t* uri) {
        parts.emplace_back(uri);
        return true;
    });
    EXPECT_EQ(parts, std::vector<std::wstring>{L"/Parts/BridgeStructure/Girder/G1.PraxItem"});
    // An override takes the place of the family's item instead of being added to it: one uri is
    // reported, not two.
    style.setReferencesOverride({L"/Parts/X.PraxItem"});
    parts.clear();
    style.referencedParts([&parts](const wchar_t* uri) {
        parts.emplace_back(uri);
        return true;
    });
    EXPECT_EQ(parts, std::vector<std::wstring>{L"/Parts/X.PraxItem"});

    ParametricContentStyle unbound = style;
    unbound.setCategory("");
    EXPECT_FALSE(unbound.readyToUse(nullptr, nullptr, {})) << "no category";
    // The category is restored before the id is changed, so the second refusal can come from the
    // unknown family alone.
    unbound.setCategory("Girder");
    unbound.setPartFamilyId("G9");
    EXPECT_FALSE(unbound.readyToUse(nullptr, nullptr, {})) << "no such family";
}

// Copying a style must also copy its part family under new ids, because two styles sharing one
// family would change together when either is edited. Both ways of copying, by style and by
// catalogue, are held to the same checks.
TEST_F(ModelLibrary, ACopiedStyleGetsAFamilyOfItsOwnAndTheOriginalStaysAsItWas)
{
    StyleManager manager(services->library);
    ParametricContentStyle style;
    ASSERT_TRUE(style.resolveReferences("BridgeStructure", "Girder", "G1"));
    ASSERT_TRUE(manager.addStyle(kDeckGirderId, style));
    // The bytes are taken before the first copy and compared after each round, so even a rewrite
    // with the same meaning but another layout would fail.
    const QByteArray original = read(root + "Parts/BridgeStructure/Girder/G1.PraxItem");
    const QByteArray originalCatalog = read(root + "Parts/BridgeStructure/Girders.PraxCat");
    const Dom stored = readJson(root + "Styles/Parametric Models/Bridge/Girders/Deck Girder.PraxItem");
    EXPECT_EQ(stored["EmbeddedData"]["partFamilyId"].asString(), "G1") << "binding a part does not copy it";
    EXPECT_EQ(styleTestReferences(stored), std::set<std::string>{"/Parts/BridgeStructure/Girder/G1.PraxItem"});

    // Both rounds work on the same store. The second one meets the Steel_Girders catalogue left by
    // the first and has to add its family to it.
    for (const bool wholeCatalogue : {false, true}) {
        SCOPED_TRACE(wholeCatalogue ? "catalogue copied" : "style copied");
        const std::wstring copyId = wholeCatalogue ? L"Parametric Models/Bridge/Steel/Girders/Deck Girder"
                                                   : L"Parametric Models/Bridge/Steel/Girders/Copy";
        if (wholeCatalogue)
            ASSERT_TRUE(manager.copyCatalog(L"Parametric Models/Bridge/Girders", L"Parametric Models/Bridge/Steel/Girders"));
        else
            ASSERT_TRUE(manager.copyStyle(kDeckGirderId, copyId));
        const std::string copyName = wholeCatalogue ? "Deck Girder" : "Copy";

        const Dom copied = readJson(root + "Styles/" + QString::fromStdWString(copyId) + ".PraxItem");
        const std::string newId = copied["EmbeddedData"]["partFamilyId"].asString();
        // These two stop the test on failure, since the new id builds the paths read below.
        ASSERT_FALSE(newId.empty());
        ASSERT_NE(newId, "G1");
        const std::string newUri = "/Parts/BridgeStructure/Girder/" + newId + ".PraxItem";
        EXPECT_EQ(styleTestReferences(copied), std::set<std::string>{newUri});

        // substr(1) drops the leading slash of the uri, as root already ends with one.
        const Dom item = readJson(root + QString::fromStdString(newUri.substr(1)));
        EXPECT_EQ(item["Uri"].asString(), newUri);
        EXPECT_EQ(item["LocalName"].asString(), copyName);
        EXPECT_EQ(item["EmbeddedData"]["PartFamilyId"].asString(), newId);
        EXPECT_EQ(item["EmbeddedData"]["PartFamilyLocalName"].asString(), copyName);
        std::set<std::string> sizes;
        // Every size needs a fresh id, and the ports inside it must follow: a PortId is expected
        // to equal the PartSizeId of its size. Three distinct ids show that no two sizes were
        // given the same one.
        for (const Dom& size : item["EmbeddedData"]["PartRecords"].array()) {
            const std::string sizeId = size["PartSizeId"].asString();
            sizes.insert(sizeId);
            for (const Dom& port : size["Ports"].array())
                EXPECT_EQ(port["PortId"].asString(), sizeId);
        }
        EXPECT_EQ(sizes.size(), 3u);
        // Three distinct ids could still be the old ones, so the original ids are ruled out by
        // name.
        for (const char* old : {"G1S1", "G1S2", "G1S3"})
            EXPECT_FALSE(sizes.count(old));

        // The file name follows from the style id: Bridge/Steel/Girders/Copy gives
        // "Steel_Girders", and GlobalName is the same in capitals.
        const Dom catalog = readJson(root + "Parts/BridgeStructure/Steel_Girders.PraxCat");
        EXPECT_EQ(catalog["GlobalName"].asString(), "STEEL_GIRDERS");
        EXPECT_EQ(catalog["LocalDescription"].asString(), "Steel_Girders");
        EXPECT_EQ(catalog["ContentDomain"].asString(), "BridgeStructure");
        // Uri and name have to match within one entry. The catalogue is searched because it may
        // hold the family of the earlier round as well.
        bool listed = false;
        for (const Dom& entry : catalog["Items"].array())
            listed = listed || (entry["Uri"].asString() == newUri && entry["LocalName"].asString() == copyName);
        EXPECT_TRUE(listed);

        EXPECT_EQ(read(root + "Parts/BridgeStructure/Girder/G1.PraxItem"), original);
        EXPECT_EQ(read(root + "Parts/BridgeStructure/Girders.PraxCat"), originalCatalog);
    }
}

// The family's name is stored in three places, LocalName and PartFamilyLocalName in the item and
// LocalName in the catalogue entry, and a rename has to reach them all while id and uri stay the
// same.
TEST_F(ModelLibrary, ARenamedStyleCarriesItsNameIntoItsFamily)
{
    StyleManager manager(services->library);
    ParametricContentStyle style;
    ASSERT_TRUE(style.resolveReferences("BridgeStructure", "Girder", "G1"));
    ASSERT_TRUE(manager.addStyle(kDeckGirderId, style));
    ASSERT_TRUE(manager.renameStyle(kDeckGirderId, L"Parametric Models/Bridge/Girders/Box Girder"));

    const Dom renamed = readJson(root + "Styles/Parametric Models/Bridge/Girders/Box Girder.PraxItem");
    EXPECT_EQ(renamed["EmbeddedData"]["partFamilyId"].asString(), "G1") << "a rename keeps the family";
    const Dom item = readJson(root + "Parts/BridgeStructure/Girder/G1.PraxItem");
    EXPECT_EQ(item["LocalName"].asString(), "Box Girder");
    EXPECT_EQ(item["EmbeddedData"]["PartFamilyLocalName"].asString(), "Box Girder");
    const Dom catalog = readJson(root + "Parts/BridgeStructure/Girders.PraxCat");
    // One entry means the old one was changed in place, not joined by a second; it also guards the
    // index used next.
    ASSERT_EQ(catalog["Items"].array().size(), 1u);
    EXPECT_EQ(catalog["Items"][0]["LocalName"].asString(), "Box Girder");
    EXPECT_EQ(catalog["Items"][0]["Uri"].asString(), "/Parts/BridgeStructure/Girder/G1.PraxItem");
    EXPECT_EQ(QDir(root + "Parts/BridgeStructure/Girder").entryList(QDir::Files).size(), 1) << "no copy made";

    // Written outside a store, a changed name touches nothing.
    ParametricContentStyle outside(style);
    // The copy is still bound to G1, but its id now ends in "Third". If writing the body reached
    // the family, that name would show up in the G1 item.
    outside.setID(L"Parametric Models/Bridge/Girders/Third");
    Dom body;
    outside.to(body);
    EXPECT_EQ(readJson(root + "Parts/BridgeStructure/Girder/G1.PraxItem")["LocalName"].asString(), "Box Girder");
}

TEST_F(ModelLibrary, TemplateFoldersAndMissingCataloguesAreLeftAlone)
{
    // Three near cases: a folder under Templates, a file inside that folder, and a folder outside
    // Templates. Just the first is to be reported.
    write(root + "Parts/BridgeStructure/Girder/G5.PraxItem", R"({"References":[
        {"Uri":"/Parts/Templates/Ab/c/"},{"Uri":"/Parts/Templates/Ab/c/geom.halvor"},{"Uri":"/Parts/Other/Ab/"}]})");
    std::vector<std::wstring> templates;
    EXPECT_TRUE(ParametricContentStyle::getPraxitemTemplates(
        services->library.get(), L"/Parts/BridgeStructure/Girder/G5.PraxItem",
        [&templates](const wchar_t* uri) {
            templates.emplace_back(uri);
            return true;
        },
        false));
    EXPECT_EQ(templates, std::vector<std::wstring>{L"/Parts/Templates/Ab/c/"});

    // A path on disk, unlike the library uris used above.
    const std::wstring missing = (root + "Parts/BridgeStructure/None.PraxCat").toStdWString();
    // A catalogue that does not exist gives false and must not be created by the attempt.
    EXPECT_FALSE(ParametricContentStyle::updateCatalogReference(missing, {}));
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(missing)));
}
