// What the bridge editors and panels read and write on the hand-worked
// bridge through the model core: its settings and descriptive texts kept
// pending until the commit steps write them, its parts' parameters and
// write-back, the component lengths, and the extension service's parameter
// comparison and analysis defaults; its piers' and abutments' places and a
// tunnel's name.

#include "TextbookBridgeModel.h"

#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <gtest/gtest.h>

#include <cmath>

namespace bridgemodelaccesstest {

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;

namespace {

std::shared_ptr<mc::IBridgeGirder> freshGirder(const TextbookBridgeModel& m, const ClassFeatureID& id)
{
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
    return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeGirder>(m.ctx, id);
}

// The hand-worked bridge is straight and level: a line's length is the
// distance between its ends.
double endToEnd(const std::vector<Vec3d>& line)
{
    if (line.size() < 2)
        return 0.0;
    const Vec3d d = line.back() - line.front();
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

TEST(BridgeModelAccess, SettingsStayPendingUntilTheSecondCommitStepAndOutliveARegeneration)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto bridge = m.current();
    mc::BridgeModelSettings settings = bridge->settings();
    settings.designStandard = mc::BridgeModel::Eurocode_UK;
    settings.showClearance = true;
    settings.hold = true;
    settings.clearances = {{5.0, 30.0, 5.1, 100.0, 12.0}};
    settings.analysis.analysisId = L"run-1";
    settings.analysis.jobName = L"Viaduct";
    settings.analysis.harpTendons = true;
    ASSERT_TRUE(settings.analysis.setPermissibleFactor(0.9));
    ASSERT_TRUE(bridge->setSettings(settings));
    EXPECT_TRUE(bridge->isModified());
    EXPECT_EQ(bridge->settings().analysis.analysisId, L"run-1") << "the pending settings are what it answers";
    EXPECT_EQ(m.current()->settings().analysis.analysisId, L"") << "nothing written before the commit step";

    ASSERT_TRUE(bridge->update(false));
    ASSERT_TRUE(bridge->updateSettings());
    EXPECT_FALSE(bridge->isModified());
    const mc::BridgeModelSettings stored = m.current()->settings();
    EXPECT_EQ(stored.designStandard, mc::BridgeModel::Eurocode_UK);
    EXPECT_TRUE(stored.showClearance);
    EXPECT_TRUE(stored.hold);
    EXPECT_TRUE(stored.analysis == settings.analysis);
    EXPECT_EQ(stored.clearances, settings.clearances);
    EXPECT_EQ(m.current()->girderType(), mc::BridgeModel::GirderParametric);
    EXPECT_NEAR(m.current()->width(), TextbookBridgeModel::DeckWidth, 1e-9);
    EXPECT_NEAR(m.current()->length(), TextbookBridgeModel::Length, 1e-9);

    // A re-lay writes its own layout keys and keeps what the user set.
    ASSERT_TRUE(m.current()->regenerate());
    const mc::BridgeModelSettings relaid = m.current()->settings();
    EXPECT_TRUE(relaid.analysis == settings.analysis);
    EXPECT_EQ(relaid.clearances, settings.clearances);
    EXPECT_TRUE(relaid.showClearance);
}

TEST(BridgeModelAccess, TheCacheListsEveryFeatureOfAStructureType)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    auto* cache = mc::CacheManager::Instance();
    std::vector<std::shared_ptr<mc::IFeature>> features;
    ASSERT_TRUE(cache->getFeatures(m.ctx, mc::FeatureType_Pier, nullptr, features));
    ASSERT_EQ(features.size(), 2u) << "three spans stand on two piers";
    for (const auto& pier : features)
        EXPECT_TRUE(std::dynamic_pointer_cast<mc::IBridgeModelComponent>(pier));
    ASSERT_TRUE(cache->getFeatures(m.ctx, mc::FeatureType_Girder, nullptr, features));
    EXPECT_EQ(features.size(), m.current()->girders().size());
    const fdo::Expression first =
        fdo::Expression::CreateValueFilter(L"ID", fdo::Expression::Op_Equal, m.current()->girders().at(0)->id().featureID);
    ASSERT_TRUE(cache->getFeatures(m.ctx, mc::FeatureType_Girder, &first, features));
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->id(), m.current()->girders().at(0)->id());
    ASSERT_TRUE(cache->getFeatures(m.ctx, mc::FeatureType_Bridge, nullptr, features));
    EXPECT_EQ(features.size(), 1u);
    EXPECT_FALSE(cache->getFeatures(m.ctx, mc::FeatureType_SliceDefinition, nullptr, features));
    EXPECT_FALSE(cache->getFeatures(0, mc::FeatureType_Pier, nullptr, features));
    EXPECT_TRUE(features.empty());
}

TEST(BridgeModelAccess, APermissibleFactorOutsideZeroToOneIsRefused)
{
    for (const double factor : {0.0, -0.5, 1.01, double(NAN), double(INFINITY)}) {
        mc::BridgeAnalysisSettings settings;
        EXPECT_FALSE(settings.setPermissibleFactor(factor)) << factor;
        EXPECT_DOUBLE_EQ(settings.permissibleFactor, 0.95);
    }
    mc::BridgeAnalysisSettings settings;
    EXPECT_TRUE(settings.setPermissibleFactor(1.0));
    // A stored factor out of range reads as the default.
    Dom stored = settings.toDom();
    stored["permissibleFactor"] = 7.0;
    EXPECT_DOUBLE_EQ(mc::BridgeAnalysisSettings::fromDom(stored).permissibleFactor, 0.95);
}

TEST(BridgeModelAccess, DescriptiveTextsAreWrittenByTheFirstCommitStepOrTheWriteBack)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    auto bridge = m.current();
    EXPECT_FALSE(bridge->getFeatureUpdate()->commit()) << "nothing pending changes nothing";
    ASSERT_TRUE(bridge->setFeatureAttribute(mc::FeatureAttribute::Description, L"Over the dip"));
    ASSERT_TRUE(bridge->setFeatureAttribute(mc::FeatureAttribute::Link, L"https://example.org/b"));
    EXPECT_EQ(m.current()->featureAttribute(mc::FeatureAttribute::Description), L"");
    ASSERT_TRUE(bridge->update(false));
    bridge = m.current();
    EXPECT_EQ(bridge->featureAttribute(mc::FeatureAttribute::Description), L"Over the dip");
    EXPECT_EQ(bridge->featureAttribute(mc::FeatureAttribute::Link), L"https://example.org/b");
    EXPECT_EQ(bridge->featureAttribute(mc::FeatureAttribute::Tag), L"");

    GeometryBuffer geometry;
    EXPECT_TRUE(bridge->geometryBuffer(geometry));
    EXPECT_GT(geometry.point_count(), 1u);

    // A part's name is its row's Name; its other texts live in its definition.
    const auto pier = bridge->piers().at(0);
    ASSERT_TRUE(pier->setFeatureAttribute(mc::FeatureAttribute::Name, L"West pier"));
    ASSERT_TRUE(pier->setFeatureAttribute(mc::FeatureAttribute::Tag, L"P1"));
    EXPECT_TRUE(pier->isModified());
    ASSERT_TRUE(pier->getFeatureUpdate()->commit());
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, pier->id());
    const auto again = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModelComponent>(m.ctx, pier->id());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name(), L"West pier");
    EXPECT_EQ(again->featureAttribute(mc::FeatureAttribute::Tag), L"P1");
    EXPECT_TRUE(again->definition().has("station")) << "the generator's definition stays";
}

TEST(BridgeModelAccess, APartsParametersAreItsDimensionsAndSectionNumbers)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto girder = m.current()->girders().at(0);
    const std::map<std::wstring, double> before = girder->parameters();
    ASSERT_TRUE(before.count(L"Depth") && before.count(L"WebThickness"));
    EXPECT_DOUBLE_EQ(before.at(L"Depth"), 1.6);

    EXPECT_FALSE(girder->setParameter(L"Height", 2.0)) << "a girder has no height column";
    EXPECT_FALSE(girder->setParameter(L"Nonsense", 2.0));
    EXPECT_FALSE(girder->setParameter(L"Depth", NAN));
    ASSERT_TRUE(girder->setParameter(L"Depth", 1.7));
    ASSERT_TRUE(girder->setParameter(L"WebThickness", 0.25));
    EXPECT_DOUBLE_EQ(girder->parameters().at(L"Depth"), 1.7) << "pending values answer";
    ASSERT_TRUE(girder->getFeatureUpdate()->commit());

    const auto stored = freshGirder(m, girder->id());
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->dimension(L"Depth"), 1.7);
    // The depth is also a value of the section the girder is drawn from.
    EXPECT_DOUBLE_EQ(stored->parameters().at(L"Depth"), 1.7);
    EXPECT_DOUBLE_EQ(stored->parametricValues().at(L"WebThickness").asDouble(0), 0.25);
    EXPECT_FALSE(stored->isModified());
}

TEST(BridgeModelAccess, ComponentLengthsFollowThePartsLines)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto service = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(service);
    const auto girder = m.current()->girders().at(0);
    ASSERT_TRUE(girder->setParameter(L"Length", 1.0));
    ASSERT_TRUE(girder->getFeatureUpdate()->commit());
    ASSERT_DOUBLE_EQ(freshGirder(m, girder->id())->dimension(L"Length"), 1.0);

    EXPECT_TRUE(service->generateComponentLengths(m.ctx, m.bridge->id()));
    const auto regenerated = freshGirder(m, girder->id());
    EXPECT_NEAR(regenerated->dimension(L"Length"), endToEnd(regenerated->points()), 1e-6);
    EXPECT_NEAR(regenerated->dimension(L"Length"), 35.0, 0.5);
    EXPECT_NEAR(m.current()->deck()->dimension(L"Length"), TextbookBridgeModel::Length, 0.5);
    EXPECT_FALSE(service->generateComponentLengths(m.ctx, ClassFeatureID(-1, -1)));
}

TEST(BridgeModelAccess, TheParameterComparisonListsWhatDiffers)
{
    TextbookBridgeModel m;
    const auto service = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(service);
    const std::map<std::wstring, Dom> stored = {{L"Depth", Dom(1.6)}, {L"Family", Dom("IG")}, {L"Web", Dom(0.2)}};
    struct Case {
        const char* what;
        std::map<std::wstring, Dom> current;
        std::vector<std::wstring> differing;
    };
    const Case cases[] = {
        {"the same, a rounding apart", {{L"Depth", Dom(1.6 + 1e-13)}, {L"Family", Dom("IG")}, {L"Web", Dom(0.2)}}, {}},
        {"an integer for its double", {{L"Depth", Dom(1.6)}, {L"Family", Dom("IG")}, {L"Web", Dom(0.2)}}, {}},
        {"a changed depth", {{L"Depth", Dom(1.7)}, {L"Family", Dom("IG")}, {L"Web", Dom(0.2)}}, {L"Depth"}},
        {"another family", {{L"Depth", Dom(1.6)}, {L"Family", Dom("SG")}, {L"Web", Dom(0.2)}}, {L"Family"}},
        {"one more, one less", {{L"Depth", Dom(1.6)}, {L"Family", Dom("IG")}, {L"Flange", Dom(0.8)}},
         {L"Flange", L"Web"}},
    };
    for (const Case& c : cases) {
        std::map<std::wstring, Dom> differences;
        ASSERT_TRUE(service->compareParameters(stored, c.current, differences)) << c.what;
        std::vector<std::wstring> keys;
        for (const auto& [key, value] : differences)
            keys.push_back(key);
        EXPECT_EQ(keys, c.differing) << c.what;
    }
    std::map<std::wstring, Dom> differences;
    service->compareParameters(stored, {{L"Flange", Dom(0.8)}}, differences);
    EXPECT_TRUE(differences.at(L"Web").isNull()) << "a value the part lost reads as null";
    EXPECT_FALSE(service->compareParameters({}, stored, differences));
    EXPECT_FALSE(service->compareParameters(stored, {}, differences));
}

TEST(BridgeModelAccess, TheUsersAnalysisDefaultsAreStoredAndReadBack)
{
    TextbookBridgeModel m;
    const auto service = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(service);
    mc::BridgeAnalysisUserDefaults defaults;
    defaults.designStandard = mc::BridgeModel::British;
    defaults.companyName = L"Brücken & Co";
    defaults.userInitials = L"AB";
    defaults.jobNumber = L"J-7";
    defaults.reverseBendingPlot = true;
    ASSERT_TRUE(service->setAnalysisUserDefaults(defaults));
    EXPECT_TRUE(service->analysisUserDefaults() == defaults) << service->analysisUserDefaults().toDom().ToJson();
    // A fresh service reads what the user's settings keep.
    registerBridgeLibrary();
    EXPECT_TRUE(DynamicServiceManager::getService<mc::IBridgeExtendedServices>()->analysisUserDefaults() == defaults);
}

} // namespace bridgemodelaccesstest

namespace bridgemodelaccesstest {

TEST(BridgeModelAccess, PiersAndAbutmentsGiveTheirPlacesAndThePiersKeepTheirContinuityAndDiaphragm)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    auto bridge = m.current();
    const auto piers = bridge->piers();
    ASSERT_EQ(piers.size(), 2u);
    EXPECT_NEAR(piers[0]->offset(), 35.0, 1e-6);
    EXPECT_NEAR(piers[1]->offset(), 70.0, 1e-6);
    const auto abutments = bridge->abutments();
    ASSERT_EQ(abutments.size(), 2u);
    EXPECT_NE(abutments[0]->isStartAbutment(), abutments[1]->isStartAbutment());
    for (const auto& abutment : abutments)
        EXPECT_NEAR(abutment->offset(), 0.0, 1e-6) << "each abutment stands at its own end";
    EXPECT_EQ(piers[0]->girderContinuity(), mc::BridgeModel::SimplySupported);
    EXPECT_EQ(piers[0]->diaphragmWidth(), 0.0);

    // Widths that are no width are refused before any pier is written.
    EXPECT_FALSE(bridge->setDiaphragmWidth(-1.0));
    EXPECT_FALSE(bridge->setDiaphragmWidth(NAN));
    EXPECT_TRUE(bridge->setDiaphragmWidth(0.4));
    EXPECT_TRUE(bridge->setGirderContinuity(mc::BridgeModel::DeckAndGirders));
    for (const auto& pier : m.current()->piers()) {
        EXPECT_EQ(pier->diaphragmWidth(), 0.4);
        EXPECT_EQ(pier->girderContinuity(), mc::BridgeModel::DeckAndGirders);
    }

    // A pier moves within the bridge only; other parts have no offset to set.
    auto pier = m.current()->piers().front();
    EXPECT_FALSE(pier->setOffset(0.0));
    EXPECT_FALSE(pier->setOffset(TextbookBridgeModel::Length));
    EXPECT_FALSE(m.current()->deck()->setOffset(10.0));
    ASSERT_TRUE(pier->setOffset(40.0));
    EXPECT_NEAR(pier->offset(), 40.0, 1e-9) << "the pending place reads back";
    ASSERT_TRUE(pier->getFeatureUpdate()->commit());
    EXPECT_NEAR(m.current()->piers().front()->offset(), 40.0, 1e-9);
}

TEST(BridgeModelAccess, ATunnelIsRenamedByItsUpdateAndNamesTheClassesItTouches)
{
    TextbookBridgeModel m;
    const auto tunnel = m.addTunnel();
    ASSERT_TRUE(tunnel);
    const ClassFeatureID id = tunnel->id();
    ASSERT_TRUE(tunnel->setName(L"Hill Tunnel"));
    EXPECT_EQ(tunnel->name(), L"Hill Tunnel");
    ASSERT_TRUE(tunnel->update(false));
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
    const auto stored = mc::CacheManager::Instance()->getFeatureAs<mc::ITunnelModel>(m.ctx, id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), L"Hill Tunnel");
    std::set<short> classes;
    stored->addAffectedClassIDs(classes);
    EXPECT_TRUE(classes.count(static_cast<short>(id.classID)));
}

} // namespace bridgemodelaccesstest
