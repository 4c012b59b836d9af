// The part catalogues of a content domain on the shipped families and on
// small model libraries that sit in front of them.

#include <Styles/parametric/AssemblyGenerationInfo.h>
#include <Styles/parametric/CatalogManager.h>
#include <Styles/parametric/PartCatalog.h>
#include <Styles/parametric/PartDefinition.h>
#include <Styles/parametric/PartSizeDefinition.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_ContentManager/PartsManager.h>
#include <Styles/parametric/ParametricInstanceManager.h>
#include <Oriv_ShapeExport/CrossSections.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Files/StringUtils.h>

#include <common/FuzzLoop.h>
#include <common/LogCapture.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvon;
using namespace kvon::ParametricPartCatalog;
using ContentManagement::ContentLibrary;

namespace {

// Each call builds a new library object over the local library in the source tree, so no library
// state is shared between tests through it. The null last argument puts no other library behind
// it, while the model library below passes this one in that place.
std::shared_ptr<ContentLibrary> catalogueTestShipped()
{
    const std::wstring folder = (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary").toStdWString();
    return std::make_shared<ContentLibrary>(folder, L"/Styles/", nullptr);
}

// Being a void function, it may use ASSERT_TRUE, but a failure returns only from here and the
// calling test runs on. The file is closed when f goes out of scope, so the bytes are on disk
// before the caller reads them.
void catalogueTestWrite(const QString& path, const QByteArray& bytes)
{
    // QFile::open does not create folders, so the parents have to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A model library in front of the shipped one, with one catalogue "Zeta"
// listing a girder family whose size reuses a shipped id.
std::shared_ptr<ContentLibrary> catalogueTestModelLibrary(const QTemporaryDir& dir)
{
    // The second and third entries lead to the same curb file, once directly and once through
    // "..". The third begins with the domain's own folder, so a check of the uri's prefix alone
    // would let it pass.
    catalogueTestWrite(dir.filePath("Parts/BridgeStructure/Zeta.PraxCat"), R"({"LocalName":"Model girders","Items":[
        {"LocalName":"My girder","Uri":"/Parts/BridgeStructure/MyGirder/MyGirder.PraxItem"},
        {"LocalName":"Outside","Uri":"/Parts/DecorationStructure/Curb/Curb.PraxItem"},
        {"LocalName":"Climbing","Uri":"/Parts/BridgeStructure/../DecorationStructure/Curb/Curb.PraxItem"}]})");
    // The length is 10 in feet, so a correct reading gives 10 * 0.3048 = 3.048 metres. The id
    // IG-1600 also exists in the shipped IGirder family, which lets a test tell from the family id
    // which of the two was found.
    catalogueTestWrite(dir.filePath("Parts/BridgeStructure/MyGirder/MyGirder.PraxItem"), R"({"LocalName":"My girder",
        "EmbeddedData":{"PartFamilyId":"MyGirder","PartFamilyClassName":"Girder","LengthUnit":"ft",
        "PartRecords":[{"PartSizeId":"IG-1600","Size":"Mine","GeometryParamValues":{"Length":10}}]}})");
    return std::make_shared<ContentLibrary>(dir.path().toStdWString(), L"/Styles/", catalogueTestShipped());
}

// Counts the requests that reach the instance manager.
class CatalogueTestInstances : public ParametricInstanceManager {
public:
    // Empty strings are enough for the base class, since the requests the tests make are answered
    // by the overrides below.
    CatalogueTestInstances() : ParametricInstanceManager(L"", L"", L"") {}
    // The returned name depends on the size id alone, and its "/cache/" prefix tells a generated
    // section from a file of the library. The parameters are kept as they arrive, so a test can
    // see whether defaults were mixed in.
    std::wstring getA2D(const std::wstring&, const std::wstring& sizeId, const Dom& params, Dom&) const override
    {
        a2d.push_back(params);
        return L"/cache/" + sizeId + L".a2dsection";
    }
    // Each call adds one entry to a2dSeries, so the length of that list counts the calls and the
    // length of an entry counts the requests sent together.
    bool getMultipleA2D(const std::wstring&, const std::wstring&, const std::vector<Dom>& differences,
                        const std::vector<Dom>& full, const Dom&, std::vector<Dom>& results,
                        std::vector<std::wstring>* names) const override
    {
        a2dSeries.push_back(differences);
        // Both outputs get one empty entry per request before the loop, so a failed run still
        // returns lists of the right length.
        results.assign(differences.size(), Dom());
        names->assign(differences.size(), std::wstring());
        for (std::size_t i = 0; i < full.size(); ++i) {
            if (failing)
                continue;
            // One square section as high as the request's curb.
            const double h = full[i]["CurbHeight"].asDouble();
            // The height comes from the full parameters and not from the differences, because a
            // request that repeats the height of the one before does not carry it as a difference.
            // It ends up as y of the third point: 0.2 gives [1,0.200000].
            results[i] = Dom::FromJson(R"({"Sections":[{"Points":[[0,0],[1,0],[1,)" + std::to_string(h) + "]]}]}");
            (*names)[i] = L"/cache/" + std::to_wstring(i) + L".a2dsection";
        }
        return !failing;
    }
    // Unlike the section calls, this one overwrites what it recorded, so only the last series can
    // be checked. The infos are kept as plain pointers and have to outlive the checks.
    std::vector<std::wstring> getMultipleSFF(const std::wstring&, const std::wstring&,
                                             const std::vector<Dom>& differences, const std::vector<Dom>& full,
                                             const Dom& defaults, const std::vector<const AssemblyGenerationInfo*>& infos,
                                             bool) override
    {
        sffDifferences = differences;
        sffFull = full;
        sffDefaults = defaults;
        sffInfos = infos;
        return std::vector<std::wstring>(differences.size(), L"made.sff");
    }
    // Both lists are mutable because the overrides that fill them are const.
    mutable std::vector<Dom> a2d;
    mutable std::vector<std::vector<Dom>> a2dSeries;
    // Affects getMultipleA2D only; a single getA2D request still gets its name.
    bool failing = false;
    std::vector<Dom> sffDifferences, sffFull;
    Dom sffDefaults;
    std::vector<const AssemblyGenerationInfo*> sffInfos;
};

// The size of a shipped family, on a catalogue that uses `instances`.
PartSizeDefinition catalogueTestSize(const std::wstring& domain, const std::wstring& catalogName, const char* familyId,
                                     const char* sizeId, const std::shared_ptr<ParametricInstanceManager>& instances)
{
    // Follows the same chain for each test: parts manager of the domain, then catalogue, family
    // and size. The family is found by its id, the catalogue by its name.
    auto parts = std::make_shared<ContentManagement::PartsManager>(catalogueTestShipped(), domain);
    auto catalog = std::make_shared<PartCatalog>(parts, instances, parts->getPartCatalogByName(catalogName));
    auto family = std::make_shared<PartDefinition>(catalog, parts->getPartDefinitionById(familyId));
    // The local pointers end here, yet callers go on to use Family() of the result, so the
    // returned size has to keep its family reachable by itself.
    return PartSizeDefinition::FindById(family, sizeId);
}

} // namespace

TEST(PartCatalogue, ShippedFamiliesGiveTheirSizesInMetres)
{
    // The expected value is in metres only for descriptor 'L'. The 'I' row expects a plain count
    // of 2 columns and the 'A' row a slope of 2.0, neither of them scaled.
    struct Row {
        const wchar_t* domain;
        CatalogType type;
        const char* family;
        const char* size;
        const char* parameter;
        double metres;
        char descriptor;
    };
    // Shipped families are in metres, culverts in millimetres; angles stay degrees.
    const Row rows[] = {
        {L"BridgeStructure", Girder, "IGirder", "IG-2000", "Length", 40.0, 'L'},
        {L"BridgeStructure", Girder, "BoxGirder", "BG-2400", "Depth", 2.4, 'L'},
        {L"BridgeStructure", Pier, "ColumnPier", "CP-1200", "Columns", 2.0, 'I'},
        {L"BridgeStructure", Abutment, "Abutment", "AB-6", "Height", 6.0, 'L'},
        {L"BridgeStructure", Foundation, "Footing", "FT-4", "Thickness", 1.0, 'L'},
        {L"BridgeStructure", Deck, "SlabDeck", "SD-250", "Thickness", 0.25, 'L'},
        {L"DecorationStructure", Decoration, "Curb", "CB-150", "Height", 0.15, 'L'},
        {L"DecorationStructure", Decoration, "CurbAndGutter", "CG-200", "GutterSlope", 2.0, 'A'},
        {L"DecorationStructure", Decoration, "Barrier", "BR-810", "Height", 0.81, 'L'},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        // A manager per row makes each lookup start with nothing loaded by the row before, and it
        // outlives the reference taken from it.
        CatalogManager manager(catalogueTestShipped(), L"", L"", L"", row.domain);
        const PartSizeDefinition& size = manager.FindPartSizeById(row.type, row.size);
        ASSERT_TRUE(size.IsValid());
        EXPECT_EQ(size.FamilyId(), row.family);
        EXPECT_FALSE(size.Name().empty());
        // With a picture in the family's folder the name is a path on disk in UTF-8, so it is
        // widened before the file check.
        EXPECT_TRUE(File::IsFile(Utf8ToW(size.BitMapFileName()))) << size.BitMapFileName();
        // Without this flag a parameter that is absent from the list would pass unnoticed, as the
        // loop would simply compare nothing.
        bool found = false;
        for (const auto& parameter : size.GeometryParameters())
            if (parameter.first == Utf8ToW(row.parameter)) {
                found = true;
                EXPECT_DOUBLE_EQ(parameter.second.asDouble(), row.metres);
            }
        EXPECT_TRUE(found);
        // The descriptors are keyed by narrow strings, the geometry parameters above by wide ones,
        // so the name is converted only there.
        EXPECT_EQ(size.PartSizeDescriptors()[row.parameter], row.descriptor);
        // The browser id is the class name, a slash and the size id, as in "Girder/IG-2000".
        EXPECT_EQ(manager.GetContentBrowserID(row.type, row.size),
                  ToUtf8(CatalogManager::CatalogTypeToClass(row.type)) + "/" + row.size);
    }

    // Drainage structures have no catalogue type: their parts manager finds them by id.
    ContentManagement::PartsManager drainage(catalogueTestShipped(), L"DrainageStructure");
    EXPECT_EQ(drainage.getCatalogNames(),
              (std::vector<std::string>{"Drainage", "Generic Drainage Catalog - Imperial"}));
    for (const char* id : {"GrateInlet", "CurbOpeningInlet", "RoundManhole", "BoxManhole", "CircularCulvertHeadwall",
                           "BoxCulvertHeadwall"})
        EXPECT_TRUE(drainage.getPartDefinitionById(id).isValid()) << id;
    // No instance manager is needed, because only stored values are read here and no section is
    // asked for.
    const PartSizeDefinition culvert = catalogueTestSize(L"DrainageStructure", L"Drainage", "CircularCulvertHeadwall",
                                                         "CC-600", nullptr);
    ASSERT_TRUE(culvert.IsValid());
    EXPECT_EQ(culvert.Family()->LengthUnit(), "mm");
    EXPECT_EQ(culvert.Family()->Name(), "Circular Culvert, Headwall and Wingwalls");
    Dom effective;
    Dom overrides;
    // Overrides are given in metres whatever the family's unit is: 0.75 comes back as 0.75,
    // although the family is in millimetres. The default wall thickness of 75 mm is converted and
    // comes back as 0.075.
    overrides["CBDiameter"] = 0.75;
    culvert.CombineOveridesWithDefaults(overrides, effective);
    EXPECT_DOUBLE_EQ(effective["CBDiameter"].asDouble(), 0.75);
    EXPECT_DOUBLE_EQ(effective["WallTh"].asDouble(), 0.075);
    // Treated as a length in millimetres, this would come back as 0.03.
    EXPECT_DOUBLE_EQ(effective["FlareAngle"].asDouble(), 30.0); // "ANGLE" in its param.xml
}

TEST(PartCatalogue, TypesLoadOnDemandAndTheLastCatalogueWins)
{
    // Declared before the manager, so the folder is removed only after the manager is gone.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CatalogManager manager(catalogueTestModelLibrary(dir), L"", L"", L"", L"BridgeStructure");
    // Shipped "Bridge" loads first, the model's "Zeta" last.
    EXPECT_EQ(manager.GetCatalogNames(), (std::vector<std::wstring>{L"Bridge", L"Zeta"}));
    // Both libraries have a girder IG-1600. The family id shows that the one loaded last replaced
    // the other, and the next lookups show that the rest of the shipped girders stayed.
    const PartSizeDefinition& size = manager.FindPartSizeById(Girder, "IG-1600");
    ASSERT_TRUE(size.IsValid());
    EXPECT_EQ(size.FamilyId(), "MyGirder");
    EXPECT_DOUBLE_EQ(size.GeometryParameters().at(0).second.asDouble(), 3.048); // feet
    EXPECT_TRUE(manager.FindPartSizeById(Girder, "IG-2000").IsValid());
    EXPECT_FALSE(manager.FindPartSizeById(Girder, "none").IsValid());
    // The id exists, but as a girder: a lookup does not look beyond the type it was given.
    EXPECT_FALSE(manager.FindPartSizeById(Pier, "IG-2000").IsValid());

    // Items outside the domain's folder are not read, however they are written.
    const auto zeta = manager.GetCatalog(L"Zeta");
    ASSERT_TRUE(zeta);
    // A catalogue is looked up by the base name of its file, "Zeta", while Name() gives the
    // LocalName written inside it.
    EXPECT_EQ(zeta->Name(), L"Model girders");
    EXPECT_EQ(zeta->getPartNamesAndIds().size(), 1u);

    std::vector<const PartSizeDefinition*> sizes;
    ASSERT_TRUE(manager.GetCatalogPartSizes(Girder, sizes, nullptr));
    EXPECT_EQ(sizes.size(), 3u); // BG-2400, IG-1600 (the model's), IG-2000
    // The filter holds family ids and not size ids. The vector still has three entries from the
    // call before, and a result of one shows that the call replaces them and does not append.
    const std::set<std::string> onlyBox{"BoxGirder"};
    ASSERT_TRUE(manager.GetCatalogPartSizes(Girder, sizes, &onlyBox));
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0]->Id(), "BG-2400");
    // A type without a size is no failure: the call returns true and empties the vector.
    EXPECT_TRUE(manager.GetCatalogPartSizes(TunnelSegment, sizes, nullptr));
    EXPECT_TRUE(sizes.empty());

    // Starts as no type, so that the Girder expected below can only have been set by the call.
    CatalogType type = NoCatalogType;
    EXPECT_EQ(manager.GetPartSizeFromContentBrowserID("Girder/BG-2400", type), "BG-2400");
    EXPECT_EQ(type, Girder);
    // An id with nothing after the slash still tells its type, so callers have to check the size
    // id as well.
    EXPECT_EQ(manager.GetPartSizeFromContentBrowserID("Girder/", type), "");
    EXPECT_EQ(type, Girder);
    // The first has the wrong case and the second no class at all. Both reset the type, which
    // still holds Girder at the first of them, so a caller does not go on with a stale one.
    for (const char* bad : {"girder/BG-2400", "BG-2400"}) {
        EXPECT_EQ(manager.GetPartSizeFromContentBrowserID(bad, type), "");
        EXPECT_EQ(type, NoCatalogType);
    }

    // The model's catalogue goes: reloading it leaves the shipped size.
    ASSERT_TRUE(QFile::remove(dir.filePath("Parts/BridgeStructure/Zeta.PraxCat")));
    // The result is false because the file is gone, but the call still has an effect: the sizes
    // that came from this catalogue are dropped. References and pointers taken earlier are not
    // used past this point.
    EXPECT_FALSE(manager.LoadNewCatalog(L"Zeta", Girder));
    EXPECT_FALSE(manager.FindPartSizeById(Girder, "IG-1600").IsValid()); // unloaded with its catalogue
    // A family id that is not known does not make a refresh fail.
    EXPECT_TRUE(manager.RefreshCatalog(Girder, "no such family"));
    // Right after the unload IG-1600 is not found at all, since the model's size had taken the
    // shipped one's place. With the cache empty, the next lookup loads the girders anew and finds
    // the IGirder size.
    manager.ClearCache();
    const PartSizeDefinition& shipped = manager.FindPartSizeById(Girder, "IG-1600");
    ASSERT_TRUE(shipped.IsValid());
    EXPECT_EQ(shipped.FamilyId(), "IGirder");
    // The value 8 has no class name, as the next test shows, so there is nothing to load even
    // though "Bridge" exists.
    EXPECT_FALSE(manager.LoadNewCatalog(L"Bridge", CatalogType(8)));
}

TEST(PartCatalogue, ClassNamesAndAManagerWithoutALibrary)
{
    EXPECT_EQ(CatalogManager::StringToCatalogType(L"TunnelSegment"), TunnelSegment);
    // Names have to match exactly: neither another case nor a trailing space is accepted.
    EXPECT_EQ(CatalogManager::StringToCatalogType(L"girder"), NoCatalogType);
    EXPECT_EQ(CatalogManager::StringToCatalogType(L"Girder "), NoCatalogType);
    EXPECT_EQ(CatalogManager::CatalogTypeToClass(CatalogType(8)), L"");
    EXPECT_EQ(CatalogManager::CatalogTypeToClass(SteelPlateGirder), L"SteelPlateGirder");

    QTemporaryDir dir;
    // This constructor takes a folder where the other tests pass a library. The folder is empty,
    // so each query has to give an empty answer without failing.
    CatalogManager manager(dir.path().toStdWString() + L"/", L"", L"", L"BridgeStructure");
    EXPECT_TRUE(manager.GetCatalogNames().empty());
    EXPECT_FALSE(manager.FindPartSizeById(Girder, "IG-1600").IsValid());
    // A uri that leads to no file gives an empty string and not a path put together from the
    // folder and the uri.
    EXPECT_EQ(manager.getFilePath(L"/Parts/BridgeStructure/Bridge.PraxCat"), L"");

    // A domain that names no plain folder has no catalogues.
    for (const wchar_t* domain : {L"..", L"BridgeStructure/../DecorationStructure", L""})
        EXPECT_TRUE(ContentManagement::PartsManager(catalogueTestShipped(), domain).getCatalogNames().empty());
}

TEST(PartCatalogue, OnlyCustomOverridesAskForGeneratedSections)
{
    auto instances = std::make_shared<CatalogueTestInstances>();
    const PartSizeDefinition size =
        catalogueTestSize(L"DecorationStructure", L"Decoration", "CurbAndGutter", "CG-150", instances);
    ASSERT_TRUE(size.IsValid());
    // This size has its section file in the library, so a request needs generating only when it
    // departs from the defaults.
    EXPECT_EQ(size.CrossSectionUri(), "/Parts/DecorationStructure/CurbAndGutter/CG-150.json");

    struct Case {
        const char* what;
        double height; // NaN: no overrides
        std::size_t requests;
    };
    // The default height is 0.15. 0.1505 lies 0.0005 away and counts as the default, while 0.152
    // lies 0.002 away and makes the request custom; the limit is between the two.
    const Case cases[] = {{"none", std::nan(""), 0}, {"0.0005 off", 0.1505, 0}, {"0.002 off", 0.152, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so the count belongs to this case and the checks after the loop
        // see the last one, 0.152.
        instances->a2d.clear();
        PartSizeOverrides overrides;
        // NaN compares unequal even to itself, so the marker can only be recognised with isnan.
        if (!std::isnan(c.height))
            overrides[L"CurbHeight"] = c.height;
        // A name without a default never makes a request custom.
        overrides[L"Unknown"] = 5.0;
        std::wstring name;
        size.CrossSectionCacheFileName(&overrides, name);
        ASSERT_EQ(instances->a2d.size(), c.requests);
        EXPECT_EQ(name, c.requests ? L"/cache/CG-150.a2dsection" : L"/Parts/DecorationStructure/CurbAndGutter/CG-150.json");
    }
    EXPECT_DOUBLE_EQ(instances->a2d.at(0)["CurbHeight"].asDouble(), 0.152); // the overrides alone
    // The width was not overridden and is absent, so the defaults are not merged into a single
    // request.
    EXPECT_FALSE(instances->a2d.at(0).has("CurbWidth"));

    // CG-200 ships no section: its requests are generated even without overrides.
    const PartSizeDefinition unshipped =
        catalogueTestSize(L"DecorationStructure", L"Decoration", "CurbAndGutter", "CG-200", instances);
    instances->a2d.clear();
    std::vector<std::wstring> names;
    // Two requests without overrides still give two names, one for each request.
    unshipped.MultipleCrossSectionCacheFileNames(std::vector<PartSizeOverrides>(2), names);
    EXPECT_EQ(names.size(), 2u);
    std::wstring single;
    // A null pointer is accepted and means no overrides.
    unshipped.CrossSectionCacheFileName(nullptr, single);
    EXPECT_EQ(single, L"/cache/CG-200.a2dsection");
}

TEST(PartCatalogue, GeometrySeriesSendDifferencesFromTheRequestBefore)
{
    auto instances = std::make_shared<CatalogueTestInstances>();
    const PartSizeDefinition girder = catalogueTestSize(L"BridgeStructure", L"Bridge", "IGirder", "IG-1600", instances);
    ASSERT_TRUE(girder.IsValid());
    // Each request is complete in itself: a parameter it does not name has its default and not the
    // value of the request before. The third therefore differs from the second by its length, and
    // the fourth is back at 30.0 like the third.
    std::vector<PartSizeOverrides> requests(4);
    requests[0][L"Length"] = 32.0;
    requests[1][L"Length"] = 32.0;    // as the one before
    requests[2][L"Length"] = 30.0;    // back to the default
    requests[3][L"Depth"] = 1.6004;   // within 0.001 of the one before
    AssemblyGenerationInfo info;
    info.volumeType = "Solid";
    // The four entries point to one info on the stack, which outlives the checks of the recorded
    // pointers.
    const std::vector<const AssemblyGenerationInfo*> infos(4, &info);
    const std::vector<std::wstring> files = girder.GetMultipleSFF(requests, infos);
    ASSERT_EQ(files.size(), 4u);
    ASSERT_EQ(instances->sffDifferences.size(), 4u);
    // The first request has none before it and is compared with the defaults, where the length is
    // 30.0.
    EXPECT_EQ(instances->sffDifferences[0].ToJson(), R"({"Length":32.0})");
    EXPECT_EQ(instances->sffDifferences[1].ToJson(), "{}");
    EXPECT_EQ(instances->sffDifferences[2].ToJson(), R"({"Length":30.0})");
    // The depth of 1.6004 is 0.0004 from the default 1.6 that the third request used, and the
    // length is 30.0 in both, so nothing is sent.
    EXPECT_EQ(instances->sffDifferences[3].ToJson(), "{}");
    // The full set goes along with the differences: this request has an empty difference but still
    // carries its length of 32.0 and all the defaults.
    EXPECT_EQ(instances->sffFull[1].ToJson(), R"({"Depth":1.6,"FlangeWidth":0.8,"Length":32.0,"WebTh":0.2})");
    EXPECT_DOUBLE_EQ(instances->sffDefaults["Length"].asDouble(), 30.0);
    // Compares the pointers, so the caller's own infos have to arrive and not copies of them.
    EXPECT_EQ(instances->sffInfos, infos);
}

TEST(PartCatalogue, AParameterScriptFixesUnitKindsAndABadOneChangesNothing)
{
    struct Case {
        const char* script;
        ContentManagement::PartSizeUnitDimensionType width;
        bool logged;
    };
    // The family lists only Width, as a length. The first script turns it into an angle. The
    // second leaves it a length and also names Skew, which the family does not have. The third
    // breaks off in the middle of the XML, which costs a warning and nothing else.
    const Case cases[] = {
        {"<ArrayOfScript><Script><Params><Param><Name>Width</Name><Type>ANGLE</Type></Param></Params></Script></ArrayOfScript>",
         ContentManagement::Angle, false},
        {"<ArrayOfScript><Script><Params><Param><Name>Width</Name><Type>length</Type></Param>"
         "<Param><Name>Skew</Name><Type>ANGLE</Type></Param></Params></Script></ArrayOfScript>",
         ContentManagement::Length, false},
        {"<ArrayOfScript><Script><Params><Param>", ContentManagement::Length, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        QTemporaryDir dir;
        catalogueTestWrite(dir.filePath("Parts/D/C.PraxCat"), R"({"Items":[{"LocalName":"F","Uri":"/Parts/D/F/F.PraxItem"}]})");
        catalogueTestWrite(dir.filePath("Parts/D/F/F.PraxItem"), R"({"GalleryImage":"F.png","EmbeddedData":{
            "PartFamilyId":"F","PartFamilyClassName":"Girder",
            "GeometryParamDetails":{"Width":{"Details":["Width","",false,false,1]}},
            "PartRecords":[{"PartSizeId":"S","GeometryParamValues":{"Width":2}}]}})");
        catalogueTestWrite(dir.filePath("Parts/D/F/F.png"), "png");
        // The script is found beside the item file, in the family's own folder.
        catalogueTestWrite(dir.filePath("Parts/D/F/param.xml"), c.script);
        CatalogManager manager(std::make_shared<ContentLibrary>(dir.path().toStdWString(), L"/Styles/", nullptr), L"",
                               L"", L"", L"D");
        const auto family = manager.FindPartDefinition(Girder, "F");
        ASSERT_TRUE(family);
        // The capture starts after the family was found, yet the third case expects the warning in
        // it. The script is thus read when the dimensions are first asked for.
        oriv::test::LogCapture log(Log::Warning);
        const auto details = family->partDimensionDetails();
        EXPECT_EQ(log.contains(L"param.xml was not read"), c.logged);
        ASSERT_TRUE(details);
        ASSERT_EQ(details->dimensions().size(), 1u); // known dimensions: none is added
        EXPECT_EQ(details->findDimension("Width")->type(), c.width);
        // The same object comes back, so the dimensions are built once and kept.
        EXPECT_EQ(family->partDimensionDetails(), details);
    }
}

TEST(PartCatalogue, GenerationRecordsCopyDeepAndRoundTrip)
{
    const TextureGenerationInfo blank;
    EXPECT_TRUE(blank.partMaterial.empty() && blank.overriddenTexture.empty() && blank.specularColor.empty());
    // A number has no empty state of its own; this checks that the member is initialised and not
    // left undetermined.
    EXPECT_EQ(blank.width, 0.0);

    AssemblyGenerationInfo info;
    info.volumeType = "Solid";
    info.partInfos.resize(1);
    info.partInfos[0].partName = L"Web";
    info.partInfos[0].textureInfos.resize(1);
    info.partInfos[0].textureInfos[0].partTexture = L"Concrete.png";
    info.partInfos[0].textureInfos[0].width = 2.5;
    // The change goes two vectors deep, so it would show in the source if any level shared its
    // elements.
    AssemblyGenerationInfo copy = info;
    copy.partInfos[0].textureInfos[0].partTexture = L"Steel.png";
    EXPECT_EQ(info.partInfos[0].textureInfos[0].partTexture, L"Concrete.png");

    Dom json;
    info.toDom(json);
    EXPECT_EQ(json["PartInfos"][0]["TextureInfos"][0]["PartTexture"].asString(), "Concrete.png");
    AssemblyGenerationInfo read;
    // Reads into a new record, so the values checked below can only come from the JSON.
    read.fromDom(json);
    EXPECT_EQ(read.volumeType, "Solid");
    ASSERT_EQ(read.partInfos.size(), 1u);
    EXPECT_EQ(read.partInfos[0].partName, L"Web");
    EXPECT_DOUBLE_EQ(read.partInfos[0].textureInfos.at(0).width, 2.5);
}

TEST(PartCatalogue, SizesShareTheirStateAndAMissingSectionIsGeneratedForGood)
{
    QTemporaryDir dir;
    catalogueTestWrite(dir.filePath("Parts/D/C.PraxCat"), R"({"Items":[{"LocalName":"Fam","Uri":"/Parts/D/F/F.PraxItem"}]})");
    // Three records for the three cases below: the first S, a size without an id, and a second S
    // that a lookup by id must not return.
    catalogueTestWrite(dir.filePath("Parts/D/F/F.PraxItem"), R"({"EmbeddedData":{"PartFamilyId":"F","PartFamilyClassName":"Deck",
        "PartRecords":[{"PartSizeId":"S","Size":"One","GeometryParamValues":{"T":0.2}},
                       {"Size":"No id","GeometryParamValues":{"T":0.3}},
                       {"PartSizeId":"S","Size":"Second","GeometryParamValues":{"T":0.4}}]}})");
    auto library = std::make_shared<ContentLibrary>(dir.path().toStdWString(), L"/Styles/", nullptr);
    auto parts = std::make_shared<ContentManagement::PartsManager>(library, L"D");
    auto instances = std::make_shared<CatalogueTestInstances>();
    auto catalog = std::make_shared<PartCatalog>(parts, instances, parts->getPartCatalogByName(L"C"));
    EXPECT_EQ(PartDefinition::FindByName(catalog, "Fam")->FamilyId(), "F");
    // An unknown name gives a definition without a family id and not a null pointer, so callers
    // have to test the id. CatalogManager::FindPartDefinition does return null.
    const auto none = PartDefinition::FindByName(catalog, "Nobody");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->FamilyId().empty());

    const auto family = PartDefinition::FindByName(catalog, "Fam");
    const PartSizeDefinition size = PartSizeDefinition::FindById(family, "S");
    EXPECT_EQ(size.Name(), "One"); // the first of two sizes with one id
    // No picture in the folder: the library uri of the family's ".png".
    EXPECT_EQ(size.BitMapFileName(), "/Parts/D/F/F.png");
    const PartSizeDefinition noId = PartSizeDefinition::FindByName(family, "No id");
    ASSERT_TRUE(noId.IsValid());
    // The section file is named after the size id, as in "S.json", so a size without an id has no
    // uri for it. The picture belongs to the family and is still named.
    EXPECT_TRUE(noId.CrossSectionUri().empty());
    EXPECT_EQ(noId.BitMapFileName(), "/Parts/D/F/F.png");

    // "S.json" is missing: generated, and still generated once it appears,
    // in this size and its copies.
    const PartSizeDefinition copy = size;
    std::wstring name;
    size.CrossSectionCacheFileName(nullptr, name);
    EXPECT_EQ(name, L"/cache/S.a2dsection");
    catalogueTestWrite(dir.filePath("Parts/D/F/S.json"), "{}");
    copy.CrossSectionCacheFileName(nullptr, name);
    EXPECT_EQ(name, L"/cache/S.a2dsection");
    // Both requests went to the instance manager, the second one although the file was there by
    // then.
    EXPECT_EQ(instances->a2d.size(), 2u);

    // A fresh size of the same family reads the new file.
    PartSizeDefinition fresh = PartSizeDefinition::FindById(family, "S");
    fresh.CrossSectionCacheFileName(nullptr, name);
    EXPECT_EQ(name, L"/Parts/D/F/S.json");
    // The count stands still, so this name came from the library and not from the instance
    // manager.
    EXPECT_EQ(instances->a2d.size(), 2u);
}

TEST(PartCatalogue, PrecomputedSectionsAreSharedAndGeneratedOnesFollowTheSeries)
{
    auto instances = std::make_shared<CatalogueTestInstances>();
    const PartSizeDefinition size =
        catalogueTestSize(L"DecorationStructure", L"Decoration", "CurbAndGutter", "CG-150", instances);
    ASSERT_TRUE(size.IsValid());
    const auto raw = size.GetCrossSections(false, nullptr);
    ASSERT_EQ(raw->sections().size(), 1u);
    EXPECT_EQ(raw->sections()[0].points.size(), 6u);
    EXPECT_EQ(size.GetCrossSections(false, nullptr), raw); // read once, shared
    const auto normalised = size.GetCrossSections(true, nullptr);
    EXPECT_NE(normalised, raw); // the other normalisation reads again
    // Starts above the whole profile, so that the loop brings it down to the lowest point, which
    // normalising puts at y = 0.
    double lowest = 1.0;
    for (const auto& point : normalised->sections()[0].points)
        lowest = std::min(lowest, point.y);
    EXPECT_DOUBLE_EQ(lowest, 0.0);
    EXPECT_TRUE(instances->a2d.empty());

    // A series of three whose middle one is not custom: the third differs
    // from the first, the only other generated one.
    std::vector<PartSizeOverrides> requests(3);
    requests[0][L"CurbHeight"] = 0.2;
    requests[2][L"CurbHeight"] = 0.2;
    requests[2][L"CurbWidth"] = 0.2;
    std::vector<std::wstring> names;
    const auto series = size.GetMultipleCrossSections(false, requests);
    ASSERT_EQ(series.size(), 3u);
    ASSERT_EQ(instances->a2dSeries.size(), 1u); // one call for the series
    // Two requests and not three: the middle one has no overrides and is left out of the call.
    ASSERT_EQ(instances->a2dSeries[0].size(), 2u);
    EXPECT_EQ(instances->a2dSeries[0][0].ToJson(), R"({"CurbHeight":0.2})");
    EXPECT_EQ(instances->a2dSeries[0][1].ToJson(), R"({"CurbWidth":0.2})");
    // The same object as before, so the middle entry was neither generated nor read again.
    EXPECT_EQ(series[1], size.GetCrossSections(false, nullptr));
    ASSERT_TRUE(series[0] && series[2]);
    // The first request's height of 0.2, handed through the fake's JSON and parsed again.
    EXPECT_DOUBLE_EQ(series[0]->sections().at(0).points.at(2).y, 0.2);

    // Failed generation: a custom request keeps the precomputed sections
    // but has no file name.
    instances->failing = true;
    // The middle name survives the failure because it comes from the library's own file.
    size.MultipleCrossSectionCacheFileNames(requests, names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"", L"/Parts/DecorationStructure/CurbAndGutter/CG-150.json", L""}));
    const auto failed = size.GetMultipleCrossSections(false, requests);
    // Compares pointers: the custom request falls back to the very object that the plain one uses.
    EXPECT_EQ(failed[0], failed[1]);

    // A malformed section reads as nothing and leaves what was there.
    kvon::ShapeExport::CrossSections sections;
    // Two valid points are read first, so there is something that a failed read could damage.
    ASSERT_TRUE(sections.From(Dom::FromJson(R"({"Sections":[{"Points":[[0,0],[1,2]]}]})")));
    // In turn a coordinate that is text, sections that are an object, an array at the top, and
    // 1e400, which is beyond the range of a double.
    for (const char* bad : {R"({"Sections":[{"Points":[[0,"x"]]}]})", R"({"Sections":{}})", "[]",
                            R"({"Sections":[{"Points":[[0,1e400]]}]})"})
        EXPECT_FALSE(sections.From(Dom::FromJson(bad))) << bad;
    EXPECT_EQ(sections.sections().at(0).points.size(), 2u);
}

TEST(PartCatalogue, AnEditedFamilyIsReloadedAndADamagedOneLeftOut)
{
    QTemporaryDir dir;
    catalogueTestWrite(dir.filePath("Parts/D/C.PraxCat"), R"({"Items":[{"LocalName":"F","Uri":"/Parts/D/F/F.PraxItem"},
        {"LocalName":"G","Uri":"/Parts/D/G/G.PraxItem"}]})");
    const QByteArray family = R"({"EmbeddedData":{"PartFamilyId":"F","PartFamilyClassName":"Deck",
        "PartRecords":[{"PartSizeId":"S1","GeometryParamValues":{"T":0.2}}]}})";
    catalogueTestWrite(dir.filePath("Parts/D/F/F.PraxItem"), family);
    // The JSON breaks off after a key, so this item cannot be parsed, while the catalogue that
    // lists it is sound.
    catalogueTestWrite(dir.filePath("Parts/D/G/G.PraxItem"), R"({"EmbeddedData":{"PartFamilyId":)");
    // Has to exist before the first lookup, since that is what loads the items and writes the
    // warning.
    oriv::test::LogCapture log(Log::Warning);
    CatalogManager manager(std::make_shared<ContentLibrary>(dir.path().toStdWString(), L"/Styles/", nullptr), L"", L"",
                           L"", L"D");
    // The damaged neighbour in the same catalogue does not keep this family from loading.
    EXPECT_TRUE(manager.FindPartSizeById(Deck, "S1").IsValid());
    EXPECT_FALSE(manager.FindPartDefinition(Deck, "G"));
    EXPECT_TRUE(log.contains(L"G.PraxItem")) << "the damaged item is named";

    QByteArray edited = family;
    edited.replace("\"S1\"", "\"S2\"");
    catalogueTestWrite(dir.filePath("Parts/D/F/F.PraxItem"), edited);
    // Loaded sizes are answered from memory, so a change on disk goes unseen.
    EXPECT_TRUE(manager.FindPartSizeById(Deck, "S1").IsValid()); // until it is refreshed
    EXPECT_TRUE(manager.RefreshCatalog(Deck, "F"));
    // The old size is gone, so a refresh replaces the family's sizes and does not add the new ones
    // to them.
    EXPECT_FALSE(manager.FindPartSizeById(Deck, "S1").IsValid());
    EXPECT_TRUE(manager.FindPartSizeById(Deck, "S2").IsValid());
}
