// The object cards' framework and the girder group card's controllers on
// the hand-worked bridge (three 35 m spans of three girders): link texts,
// the navigation bar's order, the group card's trail over the model's
// bridges, what its parts show and write, and its commit.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardAttributesController.h>
#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardConcreteMaterialsController.h>
#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardController.h>
#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardSummaryController.h>
#include <BridgeStructure/object_cards/BridgeGirderNavigationDesignator.h>
#include <BridgeStructure/object_cards/BridgeObjectCardNavigationController.h>

#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace bridgeobjectcardframeworktest {

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;

// What a view was told, one line per call.
struct Calls {
    std::vector<std::wstring> lines;
    void add(const std::wstring& line) { lines.push_back(line); }
};

struct NavigationView : IBridgeObjectCardNavigationView {
    Calls* calls;
    explicit NavigationView(Calls* c) : calls(c) {}
    void setObjectLink(const std::wstring& l) override { calls->add(L"object " + l); }
    void setParentLink(const std::wstring& l) override { calls->add(L"parent " + l); }
    void setParentLinks(const BridgeObjectCardLinks& links) override
    {
        for (const auto& [id, text] : links)
            calls->add(L"parents " + text);
    }
    void setSiblingLinks(const BridgeObjectCardLinks& links) override
    {
        for (const auto& [id, text] : links)
            calls->add(L"siblings " + text);
    }
};

struct FixedLinks : BridgeObjectCardNavigationController {
    FixedLinks() : BridgeObjectCardNavigationController(0, ClassFeatureID(1, 2), nullptr) { buildLinks(); }
    void buildLinks() override
    {
        m_objectLink = L"own";
        m_parentLink = L"up";
        m_parents = {{ClassFeatureID(1, 9), L"up"}};
        m_siblings = {{ClassFeatureID(1, 2), L"own"}, {ClassFeatureID(1, 3), L"next"}};
    }
};

TEST(BridgeObjectCardNavigation, LinkTextsAndTheViewsOrder)
{
    const std::map<long long, int> positions{{40, 0}, {41, 1}};
    EXPECT_EQ(BridgeObjectCardNavigationController::linkText(L"Span A", L"Group", {3, 41}, &positions), L"Span A");
    EXPECT_EQ(BridgeObjectCardNavigationController::linkText(L"", L"Group", {3, 41}, &positions), L"Group 2");
    EXPECT_EQ(BridgeObjectCardNavigationController::linkText(L"", L"", {3, 41}, &positions), L" 2");
    // Missing from the place index: its feature id.
    EXPECT_EQ(BridgeObjectCardNavigationController::linkText(L"", L"Group", {3, 77}, &positions), L"Group 77");
    EXPECT_EQ(BridgeObjectCardNavigationController::linkText(L"", L"Bridge", {3, 5}), L"Bridge 5");

    FixedLinks navigation;
    navigation.initialize(nullptr);
    Calls calls;
    NavigationView view(&calls);
    navigation.initialize(&view);
    EXPECT_EQ(calls.lines, (std::vector<std::wstring>{L"object own", L"parent up", L"parents up", L"siblings own",
                                                      L"siblings next"}));

    const BridgeNavigationDesignator one(L"Bridge");
    EXPECT_EQ(one.parentLabel(), L"Bridge");
    EXPECT_TRUE(one.siblingLabel().empty() && one.childlabel().empty());
}

// Unnamed girders are named by their place in their group.
TEST(BridgeObjectCardNavigation, GirdersAreNamedByTheirPlace)
{
    BridgeGirderNavigationDesignator words(L"Girder group", L"Girder");
    EXPECT_TRUE(words.leftExteriorLabel().empty() && words.position4InteriorLabel().empty());
    words.setLeftExteriorLabel(L"Left exterior girder");
    words.setRightExteriorLabel(L"Right exterior girder");
    words.setPosition1InteriorLabel(L"st");
    words.setPosition2InteriorLabel(L"nd");
    words.setPosition3InteriorLabel(L"rd");
    words.setPosition4InteriorLabel(L"th");
    const struct {
        int position, count;
        std::wstring text;
    } cases[] = {
        {0, 7, L"Left exterior girder"}, {6, 7, L"Right exterior girder"}, {0, 1, L"Left exterior girder"},
        {1, 7, L"1st"},     {2, 7, L"2nd"},     {3, 7, L"3rd"},     {4, 7, L"4th"},     {11, 30, L"11th"},
        {12, 30, L"12th"},  {13, 30, L"13th"},  {21, 30, L"21st"},  {22, 30, L"22nd"},  {23, 30, L"23rd"},
        {111, 200, L"111st"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words.girderText(c.position, c.count), c.text) << c.position << " of " << c.count;
}

struct CardView : IBridgeGirderGroupObjectCardView {
    Calls* calls;
    NavigationView navigation;
    explicit CardView(Calls* c) : calls(c), navigation(c) {}
    void setExternalShape(const std::wstring& s) override { calls->add(L"card external " + s); }
    void setInternalShape(const std::wstring& s) override { calls->add(L"card internal " + s); }
    void setGirderType(mc::BridgeModel::GirderType t) override { calls->add(L"card type " + std::to_wstring(t)); }
    void setCurrentDesignStandard(mc::BridgeModel::BridgeDesignStandardType s) override
    {
        calls->add(L"card standard " + std::to_wstring(s));
    }
    IBridgeObjectCardNavigationView* navigationView() override { return &navigation; }
    IBridgeGirderGroupObjectCardSummaryView* summaryView() override { return nullptr; }
    IBridgeGirderGroupObjectCardAttributesView* attributesView() override { return nullptr; }
    IBridgeGirderGroupObjectCardConcreteMaterialsView* concreteMaterialsView() override { return nullptr; }
};

struct SummaryView : IBridgeGirderGroupObjectCardSummaryView {
    Calls* calls;
    explicit SummaryView(Calls* c) : calls(c) {}
    void setName(const std::wstring& n) override { calls->add(L"name " + n); }
    void setGirderType(mc::BridgeModel::GirderType t) override { calls->add(L"type " + std::to_wstring(t)); }
    void setExternalShape(const std::wstring& s) override { calls->add(L"external " + s); }
    void setInternalShape(const std::wstring& s) override { calls->add(L"internal " + s); }
    void setNumberGirders(unsigned int n) override { calls->add(L"girders " + std::to_wstring(n)); }
    void setNominalLength(double l) override { calls->add(L"length " + std::to_wstring(int(l + 0.5))); }
};

struct AttributesView : IBridgeGirderGroupObjectCardAttributesView {
    std::map<std::wstring, double> values;
    void setGirderType(mc::BridgeModel::GirderType t) override { values[L"type"] = t; }
    void setStartStation(double v) override { values[L"startStation"] = v; }
    void setEndStation(double v) override { values[L"endStation"] = v; }
    void setStartGap(double v) override { values[L"startGap"] = v; }
    void setEndGap(double v) override { values[L"endGap"] = v; }
    void setStartLateralSpacing(double v) override { values[L"startSpacing"] = v; }
    void setEndLateralSpacing(double v) override { values[L"endSpacing"] = v; }
    void setGirdersInPlan(bool v) override { values[L"curved"] = v; }
};

struct MaterialsView : IBridgeGirderGroupObjectCardConcreteMaterialsView {
    std::map<std::wstring, double> values;
    void setConcreteStrength(double v) override { values[L"concrete"] = v; }
    void setConcreteStrengthAtTransfer(double v) override { values[L"transfer"] = v; }
    void setTendonStrength(double v) override { values[L"tendon"] = v; }
    void setTendonProofStrength(double v) override { values[L"proof"] = v; }
    void setInitialPrestress(double v) override { values[L"prestress"] = v; }
    void setInitialPrestressK7(double v) override { values[L"k7"] = v; }
    void setInitialPrestressK8(double v) override { values[L"k8"] = v; }
    void setCurrentDesignStandard(mc::BridgeModel::BridgeDesignStandardType s) override { values[L"standard"] = s; }
};

std::shared_ptr<BridgeNavigationDesignator> groupWords()
{
    return std::make_shared<BridgeNavigationDesignator>(L"Bridge", L"Girder group");
}

TEST(BridgeGirderGroupObjectCard, ShowsItsGroupAndItsTrailOverTheModelsBridges)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_EQ(groups.size(), 3u);
    // Unnamed, it is named by its place in its bridge.
    BridgeGirderGroupObjectCardController(m.ctx, groups[1]->id(), groupWords()).summaryController()->updateName(L"");
    ASSERT_TRUE(groups[1]->name().empty());
    BridgeGirderGroupObjectCardController card(m.ctx, groups[1]->id(), groupWords());
    const std::wstring first = groups[0]->name(), third = groups[2]->name();
    const std::wstring bridgeName = m.current()->featureAttribute(mc::FeatureAttribute::Name);
    const std::wstring bridgeLink =
        bridgeName.empty() ? L"Bridge " + std::to_wstring(m.current()->id().featureID) : bridgeName;

    Calls calls;
    CardView view(&calls);
    card.initialize(&view);
    const std::wstring shape = groups[1]->girders().front()->partSizeId();
    ASSERT_FALSE(shape.empty());
    EXPECT_EQ(calls.lines, (std::vector<std::wstring>{
                               L"card type 0", L"card external " + shape, L"card internal " + shape,
                               L"card standard " + std::to_wstring(m.current()->settings().designStandard),
                               L"object Girder group 2", L"parent " + bridgeLink, L"parents " + bridgeLink,
                               L"siblings " + first, L"siblings Girder group 2", L"siblings " + third}));

    calls.lines.clear();
    SummaryView summary(&calls);
    card.summaryController()->initialize(&summary);
    EXPECT_EQ(calls.lines, (std::vector<std::wstring>{L"name Girder group 2", L"type 0", L"external " + shape,
                                                      L"internal " + shape, L"girders 3", L"length 35"}));
    // An empty name is stored and shown empty; the fallback is initialize's.
    calls.lines.clear();
    card.summaryController()->updateName(L"West span");
    card.summaryController()->updateName(L"");
    card.summaryController()->updateName(L"West span");
    EXPECT_EQ(calls.lines, (std::vector<std::wstring>{L"name West span", L"name ", L"name West span"}));
    EXPECT_EQ(card.girderGroup()->name(), L"West span");

    AttributesView attributes;
    card.attributesController()->initialize(&attributes);
    EXPECT_NEAR(attributes.values[L"endStation"] - attributes.values[L"startStation"], 35.0, 1e-6);
    EXPECT_EQ(attributes.values[L"curved"], 0.0);
    // A refused gap: false, the gap kept shown.
    EXPECT_FALSE(card.attributesController()->updateStartGap(-0.1));
    EXPECT_EQ(attributes.values[L"startGap"], 0.0);
    EXPECT_TRUE(card.attributesController()->updateStartGap(0.08));
    EXPECT_NEAR(attributes.values[L"startGap"], 0.08, 1e-9);
    card.attributesController()->updateGirdersInPlan(1);
    EXPECT_EQ(attributes.values[L"curved"], 1.0);
    card.attributesController()->updateGirdersInPlan(2);
    EXPECT_EQ(attributes.values[L"curved"], 0.0);

    MaterialsView materials;
    card.concreteMaterialsController()->initialize(&materials);
    ASSERT_EQ(materials.values.count(L"concrete"), 1u);
    card.concreteMaterialsController()->updateConcreteStrength(45.0);
    EXPECT_TRUE(card.concreteMaterialsController()->changed());
    EXPECT_EQ(materials.values[L"concrete"], 45.0);
    for (const auto& girder : card.girderGroup()->girders()) {
        mc::BridgeGirderMaterial material;
        ASSERT_TRUE(girder->material(material));
        EXPECT_EQ(material.concreteStrength, 45.0);
    }

    std::set<short> classes;
    BBox2d extent;
    EXPECT_TRUE(card.summaryController()->commit(classes, extent, true));
    EXPECT_FALSE(extent.isEmpty());
    EXPECT_FALSE(classes.empty());
    EXPECT_NEAR(card.girderGroup()->startGap(), 0.08, 1e-9);
    EXPECT_TRUE(card.concreteMaterialsController()->commit());
}

TEST(BridgeGirderGroupObjectCard, ASteelPlateGroupTakesNoShapeAndNoConcrete)
{
    TextbookBridgeModel m(true);
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_FALSE(groups.empty());
    BridgeGirderGroupObjectCardController card(m.ctx, groups.front()->id(), groupWords());
    Calls calls;
    CardView view(&calls);
    card.initialize(&view);
    SummaryView summary(&calls);
    card.summaryController()->initialize(&summary);
    calls.lines.clear();
    EXPECT_FALSE(card.summaryController()->updateExternalShape(L"AASHTO Type IV"));
    EXPECT_FALSE(card.summaryController()->updateInternalShape(L"AASHTO Type IV"));
    EXPECT_TRUE(calls.lines.empty());

    MaterialsView materials;
    card.concreteMaterialsController()->initialize(&materials);
    EXPECT_TRUE(materials.values.empty());
    card.concreteMaterialsController()->updateConcreteStrength(45.0);
    EXPECT_FALSE(card.concreteMaterialsController()->changed());
    EXPECT_EQ(materials.values[L"concrete"], 45.0);
}

} // namespace bridgeobjectcardframeworktest
