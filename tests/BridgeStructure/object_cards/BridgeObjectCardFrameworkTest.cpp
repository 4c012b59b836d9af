// The object cards' framework and the girder group card's controllers on
// the hand-worked bridge (three 35 m spans of three girders): link texts,
// the navigation bar's order, the group card's trail over the model's
// bridges, what its parts show and write, and its commit; the girder card's
// likewise, and the bridge card's.

#include "../CatalogueBridgeModel.h"

#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardAttributesController.h>
#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardConcreteMaterialsController.h>
#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardController.h>
#include <BridgeStructure/object_cards/BridgeGirderGroupObjectCardSummaryController.h>
#include <BridgeStructure/object_cards/BridgeGirderNavigationDesignator.h>
#include <BridgeStructure/object_cards/BridgeGirderObjectCardAttributesController.h>
#include <BridgeStructure/object_cards/BridgeGirderObjectCardController.h>
#include <BridgeStructure/object_cards/BridgeGirderObjectCardSummaryController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardClearanceController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardDeckController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardPiersController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardSummaryController.h>
#include <BridgeStructure/object_cards/BridgeObjectCardNavigationController.h>

#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <algorithm>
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

struct GirderCardView : IBridgeGirderObjectCardView {
    Calls* calls;
    NavigationView navigation;
    explicit GirderCardView(Calls* c) : calls(c), navigation(c) {}
    void setGirderPosition(int p) override { calls->add(L"card position " + std::to_wstring(p)); }
    void setShape(const std::wstring& s) override { calls->add(L"card shape " + s); }
    void setNumberGirders(unsigned int n) override { calls->add(L"card girders " + std::to_wstring(n)); }
    void setGirderType(mc::BridgeModel::GirderType t) override { calls->add(L"card type " + std::to_wstring(t)); }
    IBridgeObjectCardNavigationView* navigationView() override { return &navigation; }
    IBridgeGirderObjectCardSummaryView* summaryView() override { return nullptr; }
    IBridgeGirderObjectCardAttributesView* attributesView() override { return nullptr; }
};

struct GirderSummaryView : IBridgeGirderObjectCardSummaryView {
    Calls* calls;
    double length = -1.0;
    explicit GirderSummaryView(Calls* c) : calls(c) {}
    void setName(const std::wstring& n) override { calls->add(L"name " + n); }
    void setGirderPosition(int p) override { calls->add(L"position " + std::to_wstring(p)); }
    void setShape(const std::wstring& s) override { calls->add(L"shape " + s); }
    void setGirderType(mc::BridgeModel::GirderType t) override { calls->add(L"type " + std::to_wstring(t)); }
    void setNumberGirders(unsigned int n) override { calls->add(L"girders " + std::to_wstring(n)); }
    void setGirderLength(double l) override
    {
        length = l;
        calls->add(L"length");
    }
};

struct GirderAttributesView : IBridgeGirderObjectCardAttributesView {
    std::map<std::wstring, double> values;
    void setGirderType(mc::BridgeModel::GirderType t) override { values[L"type"] = t; }
    void setStartLateralOffset(double v) override { values[L"start"] = v; }
    void setEndLateralOffset(double v) override { values[L"end"] = v; }
};

std::shared_ptr<BridgeGirderNavigationDesignator> girderWords()
{
    auto words = std::make_shared<BridgeGirderNavigationDesignator>(L"Girder group", L"Girder");
    words->setLeftExteriorLabel(L"Left exterior girder");
    words->setRightExteriorLabel(L"Right exterior girder");
    words->setPosition1InteriorLabel(L"st interior girder");
    words->setPosition4InteriorLabel(L"th interior girder");
    return words;
}

// The middle girder of the first span: what the card and its parts show,
// a shape and offsets held on the girder until the card's commit.
TEST(BridgeGirderObjectCard, ShowsItsGirderAndWritesItsEditsAtTheCommit)
{
    bridge_textbook_test::CatalogueBridge m;
    const bridge_textbook_test::RegisteredPartSizes sizes;
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_EQ(groups.size(), 3u);
    const auto girders = groups[0]->girders();
    ASSERT_EQ(girders.size(), 3u);
    const ClassFeatureID middle = girders[1]->id();
    BridgeGirderObjectCardController(m.ctx, middle, girderWords()).summaryController()->updateName(L"");
    BridgeGirderObjectCardController card(m.ctx, middle, girderWords());
    ASSERT_TRUE(card.girder() && card.girder()->name().empty());
    const std::wstring groupName = groups[0]->name().empty() ? L"Girder group 1" : groups[0]->name();

    Calls calls;
    GirderCardView view(&calls);
    card.initialize(&view);
    ASSERT_GE(calls.lines.size(), 6u);
    EXPECT_EQ(std::vector<std::wstring>(calls.lines.begin(), calls.lines.begin() + 6),
              (std::vector<std::wstring>{L"card position 1", L"card shape IG-1600", L"card girders 3", L"card type 0",
                                         L"object 1st interior girder", L"parent " + groupName}));
    const std::vector<std::wstring> siblings(calls.lines.end() - 3, calls.lines.end());
    EXPECT_EQ(siblings, (std::vector<std::wstring>{L"siblings " + girders[0]->name(), L"siblings 1st interior girder",
                                                   L"siblings " + girders[2]->name()}));

    calls.lines.clear();
    GirderSummaryView summary(&calls);
    card.summaryController()->initialize(&summary);
    EXPECT_EQ(calls.lines, (std::vector<std::wstring>{L"name 1st interior girder", L"position 1", L"shape IG-1600",
                                                      L"type 0", L"length", L"girders 3"}));
    EXPECT_GT(summary.length, 30.0);
    EXPECT_LE(summary.length, 35.0);

    // A size the catalogue lacks: false, the shape it keeps shown on both.
    calls.lines.clear();
    EXPECT_FALSE(card.summaryController()->updateShape(L"AASHTO Type IV"));
    EXPECT_EQ(calls.lines, (std::vector<std::wstring>{L"shape IG-1600", L"card shape IG-1600"}));
    calls.lines.clear();
    EXPECT_TRUE(card.summaryController()->updateShape(L"IG-2000"));
    EXPECT_EQ(calls.lines, (std::vector<std::wstring>{L"shape IG-2000", L"card shape IG-2000"}));

    GirderAttributesView attributes;
    card.attributesController()->initialize(&attributes);
    EXPECT_EQ(attributes.values[L"type"], 0.0);
    EXPECT_TRUE(card.attributesController()->updateStartLateralOffset(0.25));
    EXPECT_TRUE(card.attributesController()->updateEndLateralOffset(0.4));
    EXPECT_DOUBLE_EQ(attributes.values[L"start"], 0.25);
    EXPECT_DOUBLE_EQ(attributes.values[L"end"], 0.4);
    EXPECT_TRUE(card.girder()->isModified()) << "held on the girder until the commit";

    std::set<short> classes;
    BBox2d extent;
    EXPECT_TRUE(card.attributesController()->commit(classes, extent, false));
    EXPECT_FALSE(card.girder()->isModified());
    EXPECT_FALSE(extent.isEmpty());
    EXPECT_FALSE(classes.empty());
    EXPECT_EQ(card.girder()->shape(), L"IG-2000");
    EXPECT_DOUBLE_EQ(card.girder()->startOffset(), 0.25);
    EXPECT_DOUBLE_EQ(card.girder()->endOffset(), 0.4);

    // Without the place words an unnamed girder is known by its number.
    BridgeGirderObjectCardController plain(m.ctx, middle,
                                           std::make_shared<BridgeNavigationDesignator>(L"Group", L"Girder"));
    EXPECT_EQ(plain.navigationController()->objectLink(), L"Girder " + std::to_wstring(middle.featureID));
}

TEST(BridgeGirderObjectCard, ASteelPlateGirderTakesNoShape)
{
    TextbookBridgeModel m(true);
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_FALSE(groups.empty() || groups.front()->girders().empty());
    BridgeGirderObjectCardController card(m.ctx, groups.front()->girders().front()->id(), girderWords());
    Calls calls;
    GirderCardView view(&calls);
    card.initialize(&view);
    GirderSummaryView summary(&calls);
    card.summaryController()->initialize(&summary);
    EXPECT_NE(std::find(calls.lines.begin(), calls.lines.end(), L"type 1"), calls.lines.end());
    const std::wstring own = card.girder()->shape();
    calls.lines.clear();
    EXPECT_FALSE(card.summaryController()->updateShape(L"IG-2000"));
    EXPECT_TRUE(calls.lines.empty());
    EXPECT_EQ(card.girder()->shape(), own);
}

// The bridge card's parts, each value by name as last shown.
struct BridgeCardViews : IBridgeObjectCardView {
    std::map<std::wstring, double> values;
    std::wstring name, reference;
    NavigationView navigation{nullptr};
    struct Part : IBridgeObjectCardSummaryView,
                  IBridgeObjectCardPiersView,
                  IBridgeObjectCardClearanceView,
                  IBridgeObjectCardDeckView {
        BridgeCardViews* card = nullptr;
        void set(const wchar_t* key, double v) { card->values[key] = v; }
        void setName(const std::wstring& n) override { card->name = n; }
        void setNumberPiers(unsigned int n) override { set(L"piers", n); }
        void setGirderContinuityType(mc::BridgeModel::GirderContinuityType t) override { set(L"continuity", t); }
        void setGirderDiaphragmWidth(double v) override { set(L"diaphragm", v); }
        void setShowClearance(bool v) override { set(L"show", v); }
        void setStartOffset(double v) override { set(L"start", v); }
        void setEndOffset(double v) override { set(L"end", v); }
        void setHeight(double v) override { set(L"height", v); }
        void setBaseElevation(double v) override { set(L"base", v); }
        void setSkew(double v) override { set(L"skew", v); }
        void setClearanceSetting(double v) override { set(L"setting", v); }
        void setConcreteStrength(double v) override { set(L"concrete", v); }
        void setDeckThickness(double v) override { set(L"thickness", v); }
        void setWearingSurfaceThickness(double v) override { set(L"wearing", v); }
        void setSuperimposedDeadload(double v) override { set(L"dead", v); }
        void setRightBarrierWidth(double v) override { set(L"right", v); }
        void setLeftBarrierWidth(double v) override { set(L"left", v); }
    } part;
    Calls calls;
    BridgeCardViews() : navigation(&calls) { part.card = this; }
    void setBridgeReferenceID(const std::wstring& id) override { reference = id; }
    void setLocalCS(const LocalCS*) override {}
    void setBridgeType(mc::BridgeModel::GirderType t) override { values[L"type"] = t; }
    IBridgeObjectCardNavigationView* navigationView() override { return &navigation; }
    IBridgeObjectCardPiersView* piersView() override { return &part; }
    IBridgeObjectCardClearanceView* clearanceView() override { return &part; }
    IBridgeObjectCardAttributesView* attributesView() override { return nullptr; }
    IBridgeObjectCardSummaryView* summaryView() override { return &part; }
    IBridgeObjectCardDeckView* deckView() override { return &part; }
};

TEST(BridgeObjectCard, ShowsItsPartsAndKeepsTheirValuesWithinTheirRules)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID id = m.current()->id();
    BridgeObjectCardController(m.ctx, id, nullptr).summaryController()->updateName(L"");
    BridgeObjectCardController card(m.ctx, id, std::make_shared<BridgeNavigationDesignator>(L"Road", L"Bridge"));
    BridgeCardViews views;
    card.reinitialize();
    EXPECT_TRUE(views.values.empty()) << "nothing is shown before a view is given";
    card.initialize(&views);
    card.reinitialize();
    EXPECT_EQ(views.reference, m.current()->guid());
    EXPECT_EQ(views.name, L"Bridge " + std::to_wstring(id.featureID)) << "an unnamed bridge by its link";
    EXPECT_EQ(views.values[L"piers"], 2.0);
    EXPECT_EQ(views.values[L"show"], 0.0);
    EXPECT_EQ(views.values[L"end"], 0.0) << "no envelope: zeros";

    // Diaphragm widths: a negative one is none; others outside 0.1 to 5.0
    // never reach the bridge.
    BridgeObjectCardPiersController& piers = *card.piersController();
    const struct {
        double offered;
        bool taken;
        double kept;
    } widths[] = {{0.1, true, 0.1}, {0.05, false, 0.1}, {5.01, false, 0.1}, {5.0, true, 5.0}, {-2.0, true, 0.0}};
    for (const auto& w : widths) {
        EXPECT_EQ(piers.updateGirderDiaphragmWidth(w.offered), w.taken) << w.offered;
        EXPECT_DOUBLE_EQ(m.current()->piers().front()->diaphragmWidth(), w.kept) << w.offered;
        EXPECT_DOUBLE_EQ(views.values[L"diaphragm"], w.kept) << w.offered;
    }
    EXPECT_EQ(views.values[L"continuity"], double(mc::BridgeModel::DeckOnly)) << "no diaphragm over piers";

    // Shown, the envelope is made along the bridge; its offsets stay within
    // the bridge, the end not before the start.
    BridgeObjectCardClearanceController& clearance = *card.clearanceController();
    clearance.updateStartOffset(10.0);
    EXPECT_EQ(views.values[L"start"], 0.0) << "no envelope yet: nothing written";
    clearance.updateShowClearance(true);
    ASSERT_EQ(card.bridgeModel()->settings().clearances.size(), 1u);
    EXPECT_EQ(views.values[L"show"], 1.0);
    EXPECT_DOUBLE_EQ(views.values[L"end"], TextbookBridgeModel::Length);
    EXPECT_DOUBLE_EQ(views.values[L"height"], views.values[L"setting"]);
    const struct {
        bool start;
        double offered, startKept, endKept;
    } offsets[] = {{true, 20.0, 20.0, 105.0}, {false, 30.0, 20.0, 30.0}, {true, 31.0, 20.0, 30.0},
                   {true, 30.0, 30.0, 30.0},  {false, 106.0, 30.0, 30.0}, {true, -1.0, 30.0, 30.0}};
    for (const auto& o : offsets) {
        o.start ? clearance.updateStartOffset(o.offered) : clearance.updateEndOffset(o.offered);
        const mc::BridgeClearance kept = card.bridgeModel()->settings().clearances.front();
        EXPECT_DOUBLE_EQ(kept.startOffset, o.startKept) << o.offered;
        EXPECT_DOUBLE_EQ(kept.endOffset, o.endKept) << o.offered;
    }
    EXPECT_DOUBLE_EQ(views.values[L"start"], 30.0);
    clearance.updateHeight(6.5);
    clearance.updateSkew(12.0);
    EXPECT_DOUBLE_EQ(views.values[L"height"], 6.5);
    EXPECT_DOUBLE_EQ(card.bridgeModel()->settings().clearances.front().skew, 12.0);

    EXPECT_TRUE(card.deckController()->updateDeckThickness(0.25));
    EXPECT_DOUBLE_EQ(views.values[L"thickness"], 0.25);
    std::set<short> classes;
    BBox2d extent;
    EXPECT_TRUE(card.deckController()->commit(classes, extent, false));
    EXPECT_FALSE(extent.isEmpty());
    EXPECT_FALSE(classes.empty());
    EXPECT_DOUBLE_EQ(m.current()->deck()->dimension(L"Thickness"), 0.25);
}

} // namespace bridgeobjectcardframeworktest
