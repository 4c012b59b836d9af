// The checks each style kind makes before use, with the messages the user
// sees, in order; references are resolved through a real style cache (colour
// ids and inline bodies need no library).

#include <Styles/BarrierStyle.h>
#include <Styles/BridgeStyle.h>
#include <Styles/CoverageStyle.h>
#include <Styles/FacadeStyle.h>
#include <Styles/GradingStyle.h>
#include <Styles/InstancedModelStyle.h>
#include <Styles/LinearFeatureStyle.h>
#include <Styles/MaterialStyle.h>
#include <Styles/PipelineStyle.h>
#include <Styles/RailwayStyle.h>
#include <Styles/StreetStyle.h>
#include <Styles/StyleCache.h>
#include <Styles/WaterAreaStyle.h>

#include <Oriv_Platform/Files/PathResolver.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kvon;

struct StyleReadyCase {
    const char* name;
    std::function<std::unique_ptr<kvon::Style>()> make;
    bool withCache;
    std::vector<std::wstring> messages;
};

namespace {

const wchar_t* const kMaterial = L"xFF0000FF";
const wchar_t* const kGroup = LR"({"styleType":"MaterialGroup","mappings":{},"defaultMaterial":"x00FF00FF"})";
const wchar_t* const kTheme = LR"({"styleType":"FacadeTheme","cells":[]})";
const wchar_t* const kNothing = L"Material/Missing";

template <typename T>
std::unique_ptr<Style> made(const std::function<void(T&)>& setUp)
{
    auto style = std::make_unique<T>();
    setUp(*style);
    return style;
}

std::vector<StyleReadyCase> readyCases()
{
    return {
        // Transportation: a default street misses its group and any profile.
        {"DefaultStreet", [] { return std::make_unique<StreetStyle>(); }, false,
         {L"Missing material group.", L"No valid profile definition."}},
        {"StreetKerbOnly", [] { return made<StreetStyle>([](StreetStyle& s) {
             s.materialGroup = kGroup;
             s.buckets[2].tracks.resize(1);
             s.buckets[2].tracks[0].outerHeightOffset = 0.15;
         }); }, true, {}},
        {"StreetZones", [] { return made<StreetStyle>([](StreetStyle& s) {
             s.materialGroup = kMaterial; // a material, not a group
             s.buckets[0].heightTransitionZone = -0.5;
             s.buckets[1].heightTransitionZone = -0.5;
             s.buckets[1].tracks.resize(1);
             s.buckets[1].tracks[0].width = 3;
         }); }, true,
         {L"Invalid material group reference.", L"Invalid left height transition zone width (must be >= 0.0)."}},
        {"StreetTunnel", [] { return made<StreetStyle>([](StreetStyle& s) {
             s.materialGroup = kNothing;
             s.type = TransportationStyle::Tunnel;
             s.tunnel.height = 0;
             s.tunnel.wallThickness = 0;
             s.buckets[0].tracks.resize(1);
             s.buckets[0].tracks[0].width = 1;
         }); }, false, {L"Invalid tunnel height."}},
        {"BridgeStyleChecksItsStructure", [] { return made<BridgeStyle>([](BridgeStyle& s) {
             s.materialGroup = kGroup;
             s.type = TransportationStyle::Bridge;
             s.bridge.thickness = -1;
             s.bridge.pylonSize = Vec<2, double>(1, 0);
             s.bridge.pylonSpacing = 0;
         }); }, true,
         {L"Invalid bridge wall thickness.", L"Invalid bridge pier size.", L"Invalid bridge pier spacing."}},
        // Railway.
        {"DefaultRailway", [] { return std::make_unique<RailwayStyle>(); }, false, {L"Missing material group."}},
        {"RailwayFlushNarrowBallast", [] { return made<RailwayStyle>([](RailwayStyle& s) {
             s.materialGroup = kGroup;
             s.railFlush = true;
             s.ballastWidth = 1.7;
         }); }, false, {L"Incompatible width of rail, gauge and ballast."}},
        {"RailwayMany", [] { return made<RailwayStyle>([](RailwayStyle& s) {
             s.materialGroup = kGroup;
             s.trackCount = 0;
             s.railSize = Vec<2, double>(1.5, 0.1);
             s.sleeperSize = Vec<3, double>(2.5, 0.0, 0.0);
             s.ballastRise = -1;
         }); }, false,
         {L"Invalid number of tracks.", L"Invalid rail gauge.", L"Incompatible width of rail, gauge and sleeper.",
          L"Invalid sleeper size.", L"Invalid ballast size."}},
        // Barrier.
        {"DefaultBarrier", [] { return std::make_unique<BarrierStyle>(); }, true, {L"Missing material(s)."}},
        {"BarrierSecondFaceResolves", [] { return made<BarrierStyle>([](BarrierStyle& s) {
             s.size = Vec<3, double>(0, 0, 1);
             s.spacing = -1;
             s.leftMaterial = kNothing;
             s.rightMaterial = kMaterial;
         }); }, true, {L"Invalid spacing.", L"Invalid dimensions."}},
        {"BarrierOnlyOtherTypes", [] { return made<BarrierStyle>([](BarrierStyle& s) { s.topMaterial = kGroup; }); },
         true, {L"No valid material reference."}},
        // Coverages.
        {"DefaultCoverage", [] { return std::make_unique<CoverageStyle>(); }, true,
         {L"Fill style and outline cannot be empty at the same time."}},
        {"CoverageOutlineWithoutBand", [] { return made<CoverageStyle>([](CoverageStyle& s) {
             s.outlineStyle = kNothing;
             s.outlineBufferWidth = 0;
         }); }, true, {L"Outline buffer width cannot be null, if there is no fill style."}},
        {"CoverageFillOfOtherType", [] { return made<CoverageStyle>([](CoverageStyle& s) {
             s.fillStyle = kTheme;
             s.outlineStyle = kMaterial;
             s.outlineBufferWidth = 0;
         }); }, true, {L"Invalid fill style."}},
        {"CoverageFillGroup", [] { return made<CoverageStyle>([](CoverageStyle& s) { s.fillStyle = kGroup; }); }, true, {}},
        {"WatershedNothingResolves", [] { return made<WatershedStyle>([](WatershedStyle& s) {
             s.fillStyle = kNothing;
             s.outlineStyle = kNothing;
         }); }, true, {L"Invalid fill and outline style."}},
        {"ParkingRowWithoutStripe", [] { return std::make_unique<ParkingRowStyle>(); }, true, {L"Missing material."}},
        // Water.
        {"DefaultWaterArea", [] { return std::make_unique<WaterAreaStyle>(); }, false,
         {L"Missing surface or bank material."}},
        {"WaterAreaNegativeBank", [] { return made<WaterAreaStyle>([](WaterAreaStyle& s) {
             s.surfaceMaterial = kMaterial;
             s.bankWidth = -1;
         }); }, true, {L"Invalid bank width."}},
        {"WaterAreaSurfaceIsGroup", [] { return made<WaterAreaStyle>([](WaterAreaStyle& s) {
             s.surfaceMaterial = kGroup;
             s.bankWidth = 2;
             s.bankMaterial = kMaterial;
         }); }, true, {L"Invalid surface material reference."}},
        {"DrainageBasinWithoutBottom", [] { return made<DrainageBasinStyle>([](DrainageBasinStyle& s) {
             s.surfaceMaterial = kMaterial;
         }); }, true, {L"Missing basin bottom material."}},
        {"CulvertSizeAndSurface", [] { return made<CulvertStyle>([](CulvertStyle& s) {
             s.size = Vec<2, double>(1, -1);
             s.endcapMaterial = kMaterial;
         }); }, true, {L"Invalid dimensions.", L"Invalid material reference."}},
        // Facades.
        {"DefaultFacade", [] { return std::make_unique<FacadeStyle>(); }, true, {L"Missing theme.", L"Missing layouts."}},
        {"FacadeThemeIsMaterial", [] { return made<FacadeStyle>([](FacadeStyle& s) {
             s.theme = kMaterial;
             s.layouts.resize(1);
         }); }, true, {L"Invalid theme reference."}},
        {"FacadeReady", [] { return made<FacadeStyle>([](FacadeStyle& s) {
             s.theme = kTheme;
             s.layouts.resize(1);
             s.defaultMaterial = kNothing;
         }); }, true, {}},
        // Grading.
        {"GradingBadType", [] { return made<GradingStyle>([](GradingStyle& s) { s.type = -1; }); }, true,
         {L"Grading type is invalid."}},
        {"GradingBothSlopes", [] { return made<GradingStyle>([](GradingStyle& s) {
             s.type = 1;
             s.cutRun = 1;
             s.cutRise = 150;
             s.fillRun = 0;
         }); }, true, {L"Cut slope is invalid.", L"Fill slope is invalid."}},
        {"GradingMaterials", [] { return made<GradingStyle>([](GradingStyle& s) {
             s.cutMaterial = kNothing;
             s.fillMaterial = kGroup;
         }); }, true, {L"Invalid cut material."}},
        // Instanced model.
        {"ModelWithoutUriOrScale", [] { return made<InstancedModelStyle>([](InstancedModelStyle& s) {
             s.transform.scaling = Vec<3, double>(0, 0, 0);
         }); }, true, {L"Missing model uri.", L"Invalid scaling."}},
        {"ModelOneZeroScale", [] { return made<InstancedModelStyle>([](InstancedModelStyle& s) {
             s.uri = L"tree.obj";
             s.transform.scaling = Vec<3, double>(1, 0, 1);
         }); }, false, {}},
        // Materials.
        {"MaterialWithoutUri", [] { return std::make_unique<MaterialStyle>(); }, true, {L"Missing effect definition."}},
        {"TextureWithoutResolver", [] { return made<MaterialStyle>([](MaterialStyle& s) { s.uri = L"t.png"; }); }, true,
         {L"Invalid effect definition."}},
        {"ColourMaterial", [] { return made<MaterialStyle>([](MaterialStyle& s) { s.uri = kMaterial; }); }, true, {}},
        {"GroupWithoutDefault", [] { return std::make_unique<MaterialGroupStyle>(); }, true,
         {L"Missing default material."}},
        {"GroupDefaultIsGroup", [] { return made<MaterialGroupStyle>([](MaterialGroupStyle& s) {
             s.defaultMaterial = kGroup;
         }); }, true, {L"Invalid default material reference."}},
        // Linear features and pipes.
        {"LinearFeatureZeroWidth", [] { return made<LinearFeatureStyle>([](LinearFeatureStyle& s) {
             s.geometry.width = 0;
         }); }, true, {L"Invalid dimensions.", L"Missing material."}},
        {"LinearFeatureTubeIsGroup", [] { return made<LinearFeatureStyle>([](LinearFeatureStyle& s) {
             s.geometry.width = -0.1;
             s.materials.tube = kGroup;
         }); }, true, {L"Invalid material reference."}},
        {"PipelineValidTubeBadCap", [] { return made<PipelineStyle>([](PipelineStyle& s) {
             s.tubeMaterial = kMaterial;
             s.capMaterial = kNothing;
         }); }, true, {}},
        {"PipelineFlat", [] { return made<PipelineStyle>([](PipelineStyle& s) {
             s.size = Vec<2, double>(0, 0);
         }); }, true, {L"Invalid dimensions.", L"Missing material."}},
        {"ConnectorCapOnly", [] { return made<PipeConnectorStyle>([](PipeConnectorStyle& s) {
             s.capMaterial = kMaterial;
         }); }, true, {}},
        {"ConnectorNothingResolves", [] { return made<PipeConnectorStyle>([](PipeConnectorStyle& s) {
             s.tubeMaterial = kNothing;
         }); }, true, {L"No valid material reference."}},
    };
}

} // namespace

class StyleReadyTable : public ::testing::TestWithParam<StyleReadyCase> {};

TEST_P(StyleReadyTable, ReportsItsProblemsInOrder)
{
    const StyleReadyCase& c = GetParam();
    StyleCache cache;
    const std::unique_ptr<Style> style = c.make();
    std::vector<std::wstring> messages;
    const bool ready = style->readyToUse(c.withCache ? &cache : nullptr, nullptr, [&](const wchar_t* text) {
        messages.push_back(text ? text : L"(null)");
        return true;
    });
    EXPECT_EQ(c.messages, messages);
    EXPECT_EQ(c.messages.empty(), ready);
    // Without a callback the answer is the same.
    EXPECT_EQ(ready, style->readyToUse(c.withCache ? &cache : nullptr, nullptr, StyleReportCallback()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, StyleReadyTable, ::testing::ValuesIn(readyCases()),
                         [](const ::testing::TestParamInfo<StyleReadyCase>& info) { return std::string(info.param.name); });

TEST(StyleReadyResources, TextureAndModelFilesAreLookedUpThroughTheResolver)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("asphalt.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    PathResolver resolver;
    resolver.push(dir.path().toStdWString());
    StyleCache cache;
    std::vector<std::wstring> messages;
    const auto collect = [&](const wchar_t* text) {
        messages.push_back(text);
        return true;
    };

    MaterialStyle texture;
    texture.uri = L"asphalt.png";
    EXPECT_FALSE(texture.readyToUse(&cache, &resolver, collect));
    EXPECT_EQ((std::vector<std::wstring>{L"Invalid texture width.", L"Invalid texture height."}), messages);
    texture.texParams.size = Vec<2, double>(2, 2);
    messages.clear();
    EXPECT_TRUE(texture.readyToUse(&cache, &resolver, collect));

    InstancedModelStyle model;
    model.uri = L"missing.obj";
    EXPECT_FALSE(model.readyToUse(&cache, &resolver, collect));
    EXPECT_EQ(L"Invalid model file.", messages.back());
    model.uri = L"asphalt.png";
    EXPECT_TRUE(model.readyToUse(&cache, &resolver, collect));
}
