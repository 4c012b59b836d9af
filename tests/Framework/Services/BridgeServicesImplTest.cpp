/*
 * Checks where bridge design values come from and what remains when a source is missing or bad.
 * The service tests write standards files into the application's resource folder, then ask
 * BridgeServicesImpl for settings; the unit culture selects the file, and a section that cannot be
 * used falls back to built-in defaults. Two further tests drive the standards reader directly,
 * first with file names that leave its folder, then with mutated content. The layout test uses the
 * part catalogue from the source tree: a template or a single size id names a size, and the
 * catalogue turns that name into dimensions on a BridgeLayout.
 */
#include <Framework/Services/BridgeServicesImpl.h>

#include <Framework/KvonApplication/TestKvonApp.h>

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_DesignStandards/BridgeDesignStandards.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/BridgeLayout.h>
#include <Styles/parametric/CatalogManager.h>

#include "common/FuzzLoop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using kvon::BridgeServicesImpl;

namespace {

// Returns void because gtest's ASSERT macros need it. A failed open therefore ends only this
// helper, and the calling test runs on without the file. The QFile destructor closes the file, so
// the content is on disk once the call returns.
void bridgeServicesWrite(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Mixes usable and unusable sections on purpose: PartSizeCatalog is one entry short and the
// sixteenth ConcreteMaterial value is text, while the other three sections are whole. It also
// serves as a seed for the fuzz test, so a change here affects both tests.
const QByteArray kBridgeServicesMetric = R"({
  "ClearanceEnvelope": [4.5, 3.25],
  "Splitter": {"enabled": true, "values": [1, 2, 3, 4]},
  "GirderStyles": ["Bridge/Metric Concrete", "Bridge/Metric Steel"],
  "PartSizeCatalog": ["a", "b", "c"],
  "ConcreteMaterial": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, "sixteen"]
})";

} // namespace

// Each test makes its own application in a private application folder.
using BridgeServicesImplTest = kapptest::KvonAppTest;

// No standards file in the resource folder: every record is the defaults.
TEST_F(BridgeServicesImplTest, UnreadableStandardsGiveTheDefaults)
{
    kapptest::TestKvonApp& application = loadedApp();
    const QString folder = application.GetResourceDataPath();
    // Opening a file for writing does not create its directories, so the folder has to exist
    // before the helper runs.
    QDir().mkpath(folder);
    // Not JSON: the file is there but cannot be read as standards.
    bridgeServicesWrite(QDir(folder).filePath(QStringLiteral("BridgeDesignStandards_Metric.json")), "{ not json");
    BridgeServicesImpl service;

    EXPECT_EQ(service.girderLineAnalysisName(), L"Line Girder Analysis");
    const kvon::ClearanceEnvelopeSettings envelope = service.clearanceEnvelopeSettings();
    EXPECT_EQ(envelope.height, 10.0);
    EXPECT_EQ(envelope.width, 5.0);
    const kvon::AutoBridgeSettings splitter = service.splitterSettings();
    EXPECT_FALSE(splitter.enabled);
    // Comparing the four limits as one vector makes a failure print them all together.
    EXPECT_EQ((std::vector<double>{splitter.minimumClearance, splitter.minimumLength, splitter.maximumSpan,
                                   splitter.maximumLength}),
              (std::vector<double>{5.0, 6.0, 12.0, 30.0}));
    const kvon::BridgeConcreteMaterialSettings concrete = service.concreteMaterialSettings();
    EXPECT_EQ(concrete.values[0], 3.0);
    EXPECT_EQ(concrete.values[10], 1637.0);
    EXPECT_EQ(concrete.values[15], 0.9);
    const kvon::BridgeGirderGroupSettings group = service.girderSegmentGroupSettings();
    EXPECT_EQ(group.girderCount, 2);
    EXPECT_EQ(group.values[2], 0.67);
    EXPECT_EQ(group.values[5], 0.0);
    EXPECT_EQ(group.values[21], 0.3);
    EXPECT_EQ(group.contentIds[1], L"D1DE8A1B-1697-4614-8B31-03CC6BEFB4C3");
    const kvon::GirderStyleSettings styles = service.girderStyleSettings();
    EXPECT_EQ(styles.concreteGirderStyle, L"Bridge/Concrete Girder");
    EXPECT_EQ(styles.steelGirderStyle, L"Bridge/Steel Girder");
    const kvon::GirderFamilyIconSettings icons = service.girderFamilyIconSettings();
    EXPECT_EQ(icons.icons[0], L"BoxGirder.png");
    for (const size_t i : {10u, 13u})
        EXPECT_EQ(icons.icons[i], L"YGirder.png") << i;
    for (const size_t i : {12u, 15u})
        EXPECT_EQ(icons.icons[i], L"YELGirder.png") << i;
    EXPECT_EQ(icons.icons[18], L"UGirder.png");
    for (const auto& options : icons.options)
        EXPECT_TRUE(options.empty());
    EXPECT_EQ(service.partSizeFeatureSettings().contentIds[3], L"dee607f3-0bc8-fdf5-c70a-12e5580f47c9");
}

// The unit culture picks the file; sections that are whole replace the
// defaults, short or mistyped ones leave them.
TEST_F(BridgeServicesImplTest, TheUnitCulturePicksTheStandardsFile)
{
    kapptest::TestKvonApp& application = loadedApp();
    const QDir folder(application.GetResourceDataPath());
    QDir().mkpath(folder.path());
    bridgeServicesWrite(folder.filePath(QStringLiteral("BridgeDesignStandards_Metric.json")), kBridgeServicesMetric);
    bridgeServicesWrite(folder.filePath(QStringLiteral("BridgeDesignStandards_Imperial.json")),
                        R"({"ClearanceEnvelope": [16.5, 12.0]})");
    // One service object answers for both cultures below, so the choice of file must not be fixed
    // when the service is constructed.
    BridgeServicesImpl service;

    application.SetUnitCulture(kvon::UC_Metric);
    EXPECT_EQ(service.clearanceEnvelopeSettings().height, 4.5);
    EXPECT_EQ(service.clearanceEnvelopeSettings().width, 3.25);
    const kvon::AutoBridgeSettings splitter = service.splitterSettings();
    EXPECT_TRUE(splitter.enabled);
    // The fourth splitter value in the file, 4, replaces the default maximum length of 30.
    EXPECT_EQ(splitter.maximumLength, 4.0);
    EXPECT_EQ(service.girderStyleSettings().steelGirderStyle, L"Bridge/Metric Steel");
    // Three of four identifiers, and a text among the numbers: defaults.
    EXPECT_EQ(service.partSizeFeatureSettings().contentIds[0], L"bb9b3fcf-6982-0c59-89fc-f4232824ffa9");
    // The file's first number is 1, yet 3.0 is expected: the single text entry discards the whole
    // section, including its fifteen good numbers.
    EXPECT_EQ(service.concreteMaterialSettings().values[0], 3.0);

    application.SetUnitCulture(kvon::UC_Imperial);
    EXPECT_EQ(service.clearanceEnvelopeSettings().height, 16.5);
    // The metric file gave 4.0 a moment ago. Getting 30.0 shows that a missing section falls back
    // to the defaults and not to values read for the other culture.
    EXPECT_EQ(service.splitterSettings().maximumLength, 30.0) << "no splitter section in the imperial file";
    // The culture is process-wide: later tests expect metric.
    application.SetUnitCulture(kvon::UC_Metric);
}

TEST(BridgeDesignStandards, ReadsOnlyAPlainNameInsideItsFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("data")));
    // The content outside the folder is as valid as the one inside, so a refusal can only be due
    // to the name.
    bridgeServicesWrite(root.filePath(QStringLiteral("outside.json")), R"({"ClearanceEnvelope": [1, 2]})");
    bridgeServicesWrite(root.filePath(QStringLiteral("data/inside.json")), R"({"ClearanceEnvelope": [1, 2]})");
    const std::wstring data = root.filePath(QStringLiteral("data")).toStdWString();
    for (const std::wstring name : {L"../outside.json", L"/etc/hostname", L"..", L""}) {
        // Starts as the opposite of the expected result, so the constructor has to clear it; the
        // accepted name below starts from false for the same reason.
        bool ok = true;
        kvon::BridgeDesignStandards standards(name, data, ok);
        EXPECT_FALSE(ok) << QString::fromStdWString(name).toStdString();
    }
    bool ok = false;
    kvon::BridgeDesignStandards standards(L"inside.json", data, ok);
    ASSERT_TRUE(ok);
    // Filled with values that differ from the file's 1 and 2, so the width of 2.0 must have been
    // read, as the second number of the pair.
    kvon::ClearanceEnvelopeSettings envelope{10.0, 5.0};
    EXPECT_TRUE(standards.evalClearanceEnvelopeSettings(envelope));
    EXPECT_EQ(envelope.width, 2.0);
    // A section the file lacks gives false and leaves the caller's record as it was. This is what
    // lets a caller fill in defaults first and then evaluate over them.
    kvon::GirderStyleSettings styles{L"keep", L"keep"};
    EXPECT_FALSE(standards.evalGirderStyleSettings(styles));
    EXPECT_EQ(styles.concreteGirderStyle, L"keep");
}

// Standards files come from the data folder and may be edited by hand.
TEST(BridgeDesignStandardsFuzz, Mutations)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("standards.json"));
    const std::wstring data = folder.path().toStdWString();
    // The second seed supplies the two sections the metric text lacks: a girder group with 22
    // values and three content ids, and the family icons with 19 names. Between them the seeds
    // give every reader called below something to parse.
    std::vector<QByteArray> seeds{kBridgeServicesMetric,
                                  R"({"GirderSegmentGroup": {"count": 2, "values": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,)"
                                  R"(14,15,16,17,18,19,20,21], "content": ["a","b","c"]}, "GirderFamilyIcons": {)"
                                  R"("icons": ["a","b","c","d","e","f","g","h","i","j","k","l","m","n","o","p","q","r","s"],)"
                                  R"( "options": [{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{"k": "v"}]}})"};
    oriv::test::FuzzOptions options;
    options.dictionary = {"{", "}", "[", "]", ",", ":", "\"", "true", "false", "null", "1e308", "-0", "\"values\"",
                          "\"count\"", "\"enabled\"", "\"icons\"", "\"options\"", "\"content\""};
    options.maxSize = 4096;
    // The callback has no expectations: an input passes if loading it and running all the readers
    // neither crashes nor hangs.
    oriv::test::fuzzLoop(
        "BridgeDesignStandards", seeds,
        [&](const QByteArray& input) {
            // Each input reuses the same path, and truncating keeps the tail of a longer earlier
            // input out of a shorter one.
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return;
            file.write(input);
            // Closing flushes the buffered bytes; without it the reader below could see an empty
            // or partial file.
            file.close();
            bool ok = false;
            // The result in ok is deliberately not tested, so the readers also run on standards
            // that failed to load.
            const kvon::BridgeDesignStandards standards(L"standards.json", data, ok);
            kvon::BridgeGirderGroupSettings group;
            kvon::ClearanceEnvelopeSettings envelope;
            kvon::GirderStyleSettings styles;
            kvon::GirderFamilyIconSettings icons;
            kvon::AutoBridgeSettings splitter;
            kvon::BridgeConcreteMaterialSettings concrete;
            kvon::PartSizeCatalogFeatureSettings parts;
            standards.evalGirderSegmentGroupSettings(group);
            standards.evalClearanceEnvelopeSettings(envelope);
            standards.evalGirderStyleSettings(styles);
            standards.evalGirderFamilyIconSettings(icons);
            standards.evalSplitterSettings(splitter.enabled, splitter.minimumClearance, splitter.minimumLength,
                                           splitter.maximumSpan, splitter.maximumLength);
            standards.evalConcreteMaterialSettings(concrete);
            standards.evalPartSizeFeatureSettings(parts);
        },
        options);
}

// The shipped bridge catalogue gives a layout its girder's and pier's
// dimensions; a template's part definitions choose the sizes; every shipped
// girder size carries a section id of our own range.
TEST(BridgeServicesLayout, SizesComeFromTheCatalogueAndATemplatesParts)
{
    using namespace kvon::ParametricPartCatalog;
    const auto library = std::make_shared<ContentManagement::ContentLibrary>(
        (oriv::test::fuzzSourceRoot() + "/AppFolder/data/LocalLibrary").toStdWString(), L"/Styles/", nullptr);
    CatalogManager catalog(library, L"", L"", L"", CatalogManager::S_BRIDGE_CONTENT_DOMAIN);

    kvon::ModelCore::BridgeLayout layout;
    // 9.0 matches none of the dimensions expected below, so the checks cannot pass on values the
    // layout already had.
    layout.girderDepth = layout.girderFlangeWidth = layout.girderWebThickness = 9.0;
    BridgeServicesImpl::ApplyCatalogue(layout, &catalog);
    EXPECT_EQ(layout.girderSize, L"IG-1600") << "the default size";
    EXPECT_DOUBLE_EQ(layout.girderDepth, 1.6);
    EXPECT_DOUBLE_EQ(layout.girderFlangeWidth, 0.8);
    EXPECT_DOUBLE_EQ(layout.girderWebThickness, 0.2);
    EXPECT_EQ(layout.girderSectionId, L"399001");
    EXPECT_DOUBLE_EQ(layout.columnWidth, 2.0) << "no pier size: the style's column";

    // Only the second and third entries name catalogue sizes. The others have no size id, an
    // unknown one or a number instead of text, and must not disturb the choice.
    const kvon::Dom parts = kvon::Dom::FromJson(R"([{"name": "deck"}, {"partSizeId": "IG-2000"},
        {"partSizeId": "CP-1200"}, {"partSizeId": "no such size"}, {"partSizeId": 7}])");
    kvon::ModelCore::BridgeLayout templated;
    BridgeServicesImpl::ApplyTemplate(templated, parts, &catalog);
    // Looks up the size the layout names at this moment, so the template has to be applied first.
    // Here IG-2000 gives a depth of 2.0, where the default IG-1600 would give 1.6.
    BridgeServicesImpl::ApplyCatalogue(templated, &catalog);
    EXPECT_EQ(templated.girderSize, L"IG-2000");
    EXPECT_TRUE(templated.girdersConcrete);
    EXPECT_DOUBLE_EQ(templated.girderDepth, 2.0);
    EXPECT_DOUBLE_EQ(templated.girderFlangeWidth, 1.0);
    EXPECT_EQ(templated.girderSectionId, L"399002");
    EXPECT_EQ(templated.pierSize, L"CP-1200");
    EXPECT_DOUBLE_EQ(templated.columnWidth, 1.2);
    EXPECT_DOUBLE_EQ(templated.columnDepth, 1.2);

    // A size the catalogue lacks keeps the style's values; no catalogue, no change.
    kvon::ModelCore::BridgeLayout unknown;
    unknown.girderSize = L"IG-9999";
    BridgeServicesImpl::ApplyCatalogue(unknown, &catalog);
    EXPECT_DOUBLE_EQ(unknown.girderDepth, kvon::ModelCore::BridgeLayout().girderDepth);
    EXPECT_TRUE(unknown.girderSectionId.empty());
    // The parts name IG-2000, but without a catalogue the id cannot be resolved and the layout
    // keeps its own size name.
    BridgeServicesImpl::ApplyTemplate(unknown, parts, nullptr);
    EXPECT_EQ(unknown.girderSize, L"IG-9999");

    // One part's size: a girder or pier size of the catalogue, else nothing.
    kvon::ModelCore::BridgeLayout sized;
    // Sets the size name and its dimensions in one call, with no ApplyCatalogue afterwards. The
    // kind of part is not passed in; it follows from the id.
    ASSERT_TRUE(BridgeServicesImpl::SizeLayout(sized, L"IG-2000", &catalog));
    EXPECT_EQ(sized.girderSize, L"IG-2000");
    EXPECT_DOUBLE_EQ(sized.girderDepth, 2.0);
    EXPECT_EQ(sized.girderSectionId, L"399002");
    ASSERT_TRUE(BridgeServicesImpl::SizeLayout(sized, L"CP-1200", &catalog));
    EXPECT_EQ(sized.pierSize, L"CP-1200");
    EXPECT_DOUBLE_EQ(sized.columnWidth, 1.2);
    // A deck takes its size's thickness, a footing its plan and thickness, an
    // abutment its thickness; the others keep the style's.
    ASSERT_TRUE(BridgeServicesImpl::SizeLayout(sized, L"SD-250", &catalog));
    EXPECT_EQ(sized.deckSize, L"SD-250");
    EXPECT_DOUBLE_EQ(sized.deckThickness, 0.25);
    EXPECT_DOUBLE_EQ(sized.deckWidth, kvon::ModelCore::BridgeLayout().deckWidth);
    ASSERT_TRUE(BridgeServicesImpl::SizeLayout(sized, L"FT-4", &catalog));
    EXPECT_EQ(sized.footingSize, L"FT-4");
    EXPECT_DOUBLE_EQ(sized.footingLength, 4.0);
    EXPECT_DOUBLE_EQ(sized.footingWidth, 4.0);
    EXPECT_DOUBLE_EQ(sized.footingDepth, 1.0);
    ASSERT_TRUE(BridgeServicesImpl::SizeLayout(sized, L"AB-6", &catalog));
    EXPECT_EQ(sized.abutmentSize, L"AB-6");
    EXPECT_DOUBLE_EQ(sized.abutmentDepth, 1.2);
    EXPECT_DOUBLE_EQ(sized.abutmentHeightUnderground, kvon::ModelCore::BridgeLayout().abutmentHeightUnderground);
    for (const wchar_t* none : {L"no such size", L""}) {
        // A new layout for each id, so the checks show that a refused size leaves the defaults in
        // place: IG-1600 for the girder and no pier size.
        kvon::ModelCore::BridgeLayout kept;
        EXPECT_FALSE(BridgeServicesImpl::SizeLayout(kept, none, &catalog));
        EXPECT_EQ(kept.girderSize, L"IG-1600");
        EXPECT_TRUE(kept.pierSize.empty());
    }
    EXPECT_FALSE(BridgeServicesImpl::SizeLayout(sized, L"IG-1600", nullptr));

    std::vector<const PartSizeDefinition*> sizes;
    ASSERT_TRUE(catalog.GetCatalogPartSizes(Girder, sizes, nullptr));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(sizes.empty());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "399001" gives 0, while "1399" gives npos.
    for (const PartSizeDefinition* size : sizes)
        EXPECT_EQ(size->GetProperty("ADrolmSectionID").rfind("399", 0), 0u) << size->Id();
}
