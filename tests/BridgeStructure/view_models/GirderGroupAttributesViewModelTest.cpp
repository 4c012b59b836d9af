// A girder group's panel view model on the hand-worked bridge (three 35 m
// spans of three girders across a 12 m deck): its number of girders checked
// and its lateral spacings laid out in its span alone, kept through a
// later layout, its names
// and the navigation between a bridge's groups.

#include "../CatalogueBridgeModel.h"
#include "../TextbookBridgeModel.h"
#include "RefreshWords.h"

#include <BridgeStructure/view_models/BridgeAttributesViewModelBase.h>
#include <BridgeStructure/view_models/GirderGroupAttributesViewModel.h>

#include <Oriv_Data/DiffStat.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

namespace girdergroupattributesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using Words = bridge_view_model_test::RefreshWords;
using VM = GirderGroupAttributesViewModel;

TEST(GirderGroupAttributesViewModel, ItsGirdersAreLaidOutInItsSpanAlone)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_EQ(groups.size(), 3u);
    VM model(m.ctx, groups[1]->id(), "Girder Group");
    EXPECT_EQ(model.getPropertyValue(VM::NumberGirdersName).asInt(-1), 3);
    EXPECT_NEAR(model.getPropertyValue(VM::LengthName).asDouble(0), 35.0, 1e-6);
    EXPECT_NEAR(model.getPropertyValue(VM::GirderSpacingName).asDouble(0), 4.0, 1e-6);
    EXPECT_TRUE(model.getProperty(VM::GirderSpacingName)->isReadOnly());
    Words words(model);

    for (const double refused : {0.0, 101.0, 2.5, double(NAN)}) {
        EXPECT_FALSE(model.setPropertyValue(VM::NumberGirdersName, Dom(refused))) << refused;
        EXPECT_EQ(model.lastRefusal(), "Enter a number of girders from 1 to 100");
    }
    EXPECT_TRUE(words.take().empty());

    ASSERT_TRUE(model.setPropertyValue(VM::NumberGirdersName, Dom(int64_t(5))));
    EXPECT_EQ(words.take(), (std::vector<std::string>{"ScreenWithSelect", "ClearanceEnvelope"}));
    const auto counts = [&m] {
        std::vector<size_t> out;
        for (const auto& group : m.current()->girderGroups())
            out.push_back(group->girders().size());
        return out;
    };
    EXPECT_EQ(counts(), (std::vector<size_t>{3, 5, 3}));
    EXPECT_EQ(model.groupModel()->spanIndex(), 1);
    model.refreshFromModel();
    EXPECT_NEAR(model.getPropertyValue(VM::GirderSpacingName).asDouble(0), 12.0 / 5, 1e-6);

    // A later layout (a pier moved) keeps the group's own count.
    ASSERT_TRUE(layOutBridgeAgain(m.ctx, m.bridge->id()));
    EXPECT_EQ(counts(), (std::vector<size_t>{3, 5, 3}));
    // The edges of the range are accepted (the group is a new row now).
    VM again(m.ctx, m.current()->girderGroups()[1]->id(), "Girder Group");
    ASSERT_TRUE(again.setPropertyValue(VM::NumberGirdersName, Dom(int64_t(100))));
    EXPECT_EQ(counts(), (std::vector<size_t>{3, 100, 3}));
    ASSERT_TRUE(again.setPropertyValue(VM::NumberGirdersName, Dom(int64_t(1))));
    EXPECT_EQ(counts(), (std::vector<size_t>{3, 1, 3}));
}

// The girders' plan offsets at the group's start (end 0) or end (end 1),
// left to right, measured from the middle girder.
std::vector<double> girderSpacingsAt(const mc::IBridgeGirderGroup& group, int end)
{
    std::vector<double> out;
    const auto girders = group.girders();
    for (size_t j = 0; j + 1 < girders.size(); ++j) {
        const Vec3d a = girders[j]->points().at(size_t(end)), b = girders[j + 1]->points().at(size_t(end));
        out.push_back(std::hypot(a.x - b.x, a.y - b.y));
    }
    return out;
}

// Spacings typed at either end lay its span out again, girders centred on
// the deck that far apart at that end (the neighbours as they were), and
// stay through a later layout; a negative one is refused with the rule.
TEST(GirderGroupAttributesViewModel, ItsLateralSpacingsPlaceItsGirders)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    VM model(m.ctx, m.current()->girderGroups()[1]->id(), "Girder Group");
    EXPECT_NEAR(model.getPropertyValue(VM::StartLateralSpacingName).asDouble(0), 4.0, 1e-9);
    EXPECT_NEAR(model.getPropertyValue(VM::EndLateralSpacingName).asDouble(0), 4.0, 1e-9);
    Words words(model);
    for (const char* name : {VM::StartLateralSpacingName, VM::EndLateralSpacingName})
        for (const double refused : {-0.5, double(NAN)}) {
            EXPECT_FALSE(model.setPropertyValue(name, Dom(refused))) << name << " " << refused;
            EXPECT_EQ(model.lastRefusal(), "Enter a value of 0 or more");
        }
    EXPECT_TRUE(words.take().empty());

    ASSERT_TRUE(model.setPropertyValue(VM::StartLateralSpacingName, Dom(2.5)));
    EXPECT_EQ(words.take(), (std::vector<std::string>{"ScreenWithSelect", "ClearanceEnvelope"}));
    VM laid(m.ctx, model.activeFeature(), "Girder Group");
    ASSERT_TRUE(laid.setPropertyValue(VM::EndLateralSpacingName, Dom(3.0)));
    const auto check = [&m](const char* when) {
        SCOPED_TRACE(when);
        const auto groups = m.current()->girderGroups();
        ASSERT_EQ(groups.size(), 3u);
        const std::vector<double> spaced[][2] = {{{4.0, 4.0}, {4.0, 4.0}}, {{2.5, 2.5}, {3.0, 3.0}},
                                                 {{4.0, 4.0}, {4.0, 4.0}}};
        for (size_t g = 0; g < 3; ++g)
            for (int end = 0; end < 2; ++end) {
                const std::vector<double> got = girderSpacingsAt(*groups[g], end);
                ASSERT_EQ(got.size(), 2u) << g;
                for (size_t k = 0; k < 2; ++k)
                    EXPECT_NEAR(got[k], spaced[g][end][k], 1e-6) << "group " << g << " end " << end;
            }
        EXPECT_NEAR(groups[1]->startLateralSpacing(), 2.5, 1e-12);
        EXPECT_NEAR(groups[1]->endLateralSpacing(), 3.0, 1e-12);
        // Each end of a precast girder keeps its own lateral offset.
        const auto segments = groups[1]->girders()[0]->segments();
        ASSERT_EQ(segments.size(), 2u);
        EXPECT_NEAR(std::abs(segments.front().offset), 2.5, 1e-9);
        EXPECT_NEAR(std::abs(segments.back().offset), 3.0, 1e-9);
        // The middle girder stays on the centreline: the others are centred.
        const auto middle = groups[1]->girders()[1]->points();
        const auto before = groups[0]->girders()[1]->points();
        EXPECT_NEAR(std::hypot(middle.front().x - before.back().x, middle.front().y - before.back().y), 0.0, 1e-6);
    };
    check("typed");
    ASSERT_TRUE(layOutBridgeAgain(m.ctx, m.bridge->id()));
    check("laid out again");
}

TEST(GirderGroupAttributesViewModel, UnnamedGroupsAreNumberedByPlace)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto groups = m.current()->girderGroups();
    ASSERT_EQ(groups.size(), 3u);
    VM model(m.ctx, groups[2]->id(), "Girder Group");
    Words words(model);
    ASSERT_TRUE(model.setPropertyValue(VM::Name, Dom(std::string())));
    EXPECT_EQ(words.take(), (std::vector<std::string>{"UndoPointOnlyWithSelect", "ScreenWithSelect", "ClearanceEnvelope"}));
    model.refreshFromModel();
    EXPECT_EQ(model.getPropertyValue(VM::Name).asString(), "Girder Group 3");

    std::string key, name;
    const auto siblings = model.getSiblingsNaviagtion(key, name, "G", "Girder Group");
    ASSERT_EQ(siblings.size(), 3u);
    EXPECT_EQ(key, "G3");
    EXPECT_EQ(name, "Girder Group 3");
    EXPECT_EQ(siblings[0].second.second, groups[0]->id());
}

} // namespace girdergroupattributesviewmodeltest

namespace girdergroupattributesviewmodeltest {

// A panel showing a group while another writer (the view's spacing
// dimension) lays its span out again: the group is a new row, and the
// panel's refresh reads every row from it.
TEST(GirderGroupAttributesViewModel, APanelFollowsItsGroupLaidOutElsewhere)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const ClassFeatureID shown = m.current()->girderGroups()[1]->id();
    VM panel(m.ctx, shown, "Girder Group");
    EXPECT_NEAR(panel.getPropertyValue(VM::GirderSpacingName).asDouble(0), 4.0, 1e-9);

    VM writer(m.ctx, shown, std::string());
    ASSERT_TRUE(writer.setPropertyValue(VM::StartLateralSpacingName, Dom(3.0)));
    ASSERT_NE(writer.activeFeature(), shown);
    panel.refreshFromModel();
    EXPECT_EQ(panel.activeFeature(), writer.activeFeature());
    EXPECT_NEAR(panel.getPropertyValue(VM::StartLateralSpacingName).asDouble(0), 3.0, 1e-9);
    EXPECT_NEAR(panel.getPropertyValue(VM::GirderSpacingName).asDouble(0), 3.0, 1e-9);

    // Laid out back (as an undo does): the rows follow again.
    VM back(m.ctx, panel.activeFeature(), std::string());
    ASSERT_TRUE(back.setPropertyValue(VM::StartLateralSpacingName, Dom(4.0)));
    panel.refreshFromModel();
    EXPECT_EQ(panel.activeFeature(), back.activeFeature());
    for (const char* name : {VM::StartLateralSpacingName, VM::EndLateralSpacingName, VM::GirderSpacingName})
        EXPECT_NEAR(panel.getPropertyValue(name).asDouble(0), 4.0, 1e-9) << name;
    EXPECT_NEAR(panel.getPropertyValue(VM::LengthName).asDouble(0), 35.0, 1e-6);
}

// An undo takes the new layout back and the document empties the cache: the
// panel's group row is gone, and the panel finds the group of its span
// restored, with the values from before the edit.
TEST(GirderGroupAttributesViewModel, APanelFindsItsSpansGroupAgainAfterAnUndo)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(m.db->CommitChanges("New bridge", 0));
    const ClassFeatureID before = m.current()->girderGroups()[1]->id();
    VM panel(m.ctx, before, "Girder Group");
    VM writer(m.ctx, before, std::string());
    ASSERT_TRUE(writer.setPropertyValue(VM::EndLateralSpacingName, Dom(2.5)));
    ASSERT_TRUE(m.db->CommitChanges("Edit girder group", 0));
    panel.refreshFromModel();
    ASSERT_NE(panel.activeFeature(), before);
    EXPECT_NEAR(panel.getPropertyValue(VM::EndLateralSpacingName).asDouble(0), 2.5, 1e-9);

    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    mc::CacheManager::Instance()->clearCache(m.ctx);
    ASSERT_EQ(panel.featureModel(), nullptr);
    EXPECT_TRUE(panel.followLaidOutFeature());
    EXPECT_EQ(panel.activeFeature(), before);
    panel.refreshFromModel();
    for (const char* name : {VM::StartLateralSpacingName, VM::EndLateralSpacingName, VM::GirderSpacingName})
        EXPECT_NEAR(panel.getPropertyValue(name).asDouble(0), 4.0, 1e-9) << name;

    // With its bridge gone as well, nothing stands in its place.
    VM orphan(m.ctx, before, "Girder Group");
    ASSERT_TRUE(m.db->UndoCommit(diff));
    mc::CacheManager::Instance()->clearCache(m.ctx);
    EXPECT_FALSE(orphan.followLaidOutFeature());
    EXPECT_EQ(orphan.featureModel(), nullptr);
}

} // namespace girdergroupattributesviewmodeltest

namespace girdergroupattributesviewmodeltest {

std::vector<double> concreteStrengths(const mc::IBridgeModel& bridge, int span)
{
    std::vector<double> out;
    for (const auto& girder : bridge.girderGroups().at(size_t(span))->girders()) {
        mc::BridgeGirderMaterial material;
        out.push_back(girder->material(material) ? material.concreteStrength : -1.0);
    }
    return out;
}

// A concrete group shows its girders' materials (our defaults on a new
// bridge), checks them against each other and writes an edit to every
// girder of the group, kept through a new layout, girders new to the span
// included; a Eurocode bridge shows the Eurocode prestress set instead.
TEST(GirderGroupAttributesViewModel, ItsGirdersMaterialsAreShownCheckedAndWritten)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    VM model(m.ctx, m.current()->girderGroups()[1]->id(), "Girder Group");
    EXPECT_EQ(model.type(), 0);
    const std::pair<const char*, double> shown[] = {{VM::ConcreteStrengthName, 50.0},
                                                    {VM::ConcreteStrengthAtTransferName, 35.0},
                                                    {VM::TendonStrengthName, 1860.0},
                                                    {VM::InitialPrestressName, 75.0}};
    for (const auto& [key, value] : shown)
        EXPECT_DOUBLE_EQ(model.getPropertyValue(key).asDouble(0), value) << key;
    for (const char* key : {VM::TendonProofStrengthName, VM::InitialPrestressK7Name, VM::InitialPrestressK8Name})
        EXPECT_FALSE(model.getProperty(key)) << key;

    const struct {
        const char* key;
        double value;
        bool accepted;
    } cases[] = {
        {VM::InitialPrestressName, 100.5, false}, {VM::InitialPrestressName, 100.0, true},
        {VM::TendonStrengthName, -0.01, false},   {VM::TendonStrengthName, 0.0, true},
        {VM::ConcreteStrengthName, 30.0, false},  // below the 35 at transfer
        {VM::ConcreteStrengthAtTransferName, 55.0, false}, // above the 50
        {VM::ConcreteStrengthAtTransferName, 40.0, true},
    };
    Words words(model);
    for (const auto& c : cases) {
        EXPECT_EQ(model.setPropertyValue(c.key, Dom(c.value)), c.accepted) << c.key << " " << c.value;
        const std::vector<std::string> expected = c.accepted ? std::vector<std::string>{"UndoPointOnly"}
                                                             : std::vector<std::string>{};
        EXPECT_EQ(words.take(), expected) << c.key;
    }
    EXPECT_TRUE(words.take().empty());

    ASSERT_TRUE(model.setPropertyValue(VM::ConcreteStrengthName, Dom(60.0)));
    EXPECT_EQ(concreteStrengths(*m.current(), 1), (std::vector<double>{60, 60, 60}));
    EXPECT_EQ(concreteStrengths(*m.current(), 0), (std::vector<double>{50, 50, 50}));
    // Five girders in the span: the two new ones are of the span's concrete.
    ASSERT_TRUE(model.setPropertyValue(VM::NumberGirdersName, Dom(int64_t(5))));
    EXPECT_EQ(concreteStrengths(*m.current(), 1), (std::vector<double>{60, 60, 60, 60, 60}));
    model.refreshFromModel();
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::ConcreteStrengthName).asDouble(0), 60.0);
    EXPECT_DOUBLE_EQ(model.getPropertyValue(VM::ConcreteStrengthAtTransferName).asDouble(0), 40.0);

    // Eurocode IE: the proof strength and k7, k8 instead of the percentage.
    auto bridge = m.current();
    mc::BridgeModelSettings settings = bridge->settings();
    settings.designStandard = mc::BridgeModel::Eurocode_IE;
    ASSERT_TRUE(bridge->setSettings(settings) && bridge->updateSettings());
    VM eurocode(m.ctx, m.current()->girderGroups()[0]->id(), "Girder Group");
    for (const char* key : {VM::TendonProofStrengthName, VM::InitialPrestressK7Name, VM::InitialPrestressK8Name})
        EXPECT_TRUE(eurocode.getProperty(key)) << key;
    EXPECT_FALSE(eurocode.getProperty(VM::InitialPrestressName));
    EXPECT_TRUE(eurocode.setPropertyValue(VM::InitialPrestressK7Name, Dom(1.0)));
    EXPECT_FALSE(eurocode.setPropertyValue(VM::InitialPrestressK8Name, Dom(1.01)));
}

// Its stations and nominal length are read only; its gaps are 0 or more,
// stored as one undo step each and kept through a new layout; its plan
// shape is offered when asked for and stored.
TEST(GirderGroupAttributesViewModel, ItsStationsGapsAndPlanShape)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto group = m.current()->girderGroups()[1];
    VM model(m.ctx, group->id(), "Girder Group");
    const double start = model.getPropertyValue(VM::StartStationName).asDouble(NAN);
    EXPECT_NEAR(model.getPropertyValue(VM::EndStationName).asDouble(NAN) - start, 35.0, 1e-6);
    EXPECT_NEAR(start - m.current()->startStation(), 35.0, 1e-6);
    EXPECT_NEAR(model.getPropertyValue(VM::NominalLengthName).asDouble(0), 35.0, 1e-6);
    for (const char* key : {VM::StartStationName, VM::EndStationName, VM::NominalLengthName})
        EXPECT_TRUE(model.getProperty(key)->isReadOnly()) << key;
    EXPECT_EQ(model.getPropertyValue(VM::ExternalPartCatalogIdName).asString(), "IG-1600");
    EXPECT_EQ(model.getPropertyValue(VM::InternalPartCatalogIdName).asString(), "IG-1600");

    Words words(model);
    EXPECT_FALSE(model.setPropertyValue(VM::StartGapName, Dom(-0.001)));
    EXPECT_EQ(model.lastRefusal(), "Enter a value of 0 or more");
    ASSERT_TRUE(model.setPropertyValue(VM::StartGapName, Dom(0.0)));
    words.take();
    const auto girderEnds = [&m](size_t span) {
        std::vector<std::pair<double, double>> out; // along the span from its start, metres
        const auto groups = m.current()->girderGroups();
        const auto line = groups.at(span)->points();
        const Vec3d a = line.at(0), b = line.at(1);
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (const auto& girder : groups.at(span)->girders()) {
            const auto p = girder->points();
            const auto along = [&](const Vec3d& q) { return ((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / length; };
            out.emplace_back(along(p.at(0)), length - along(p.at(1)));
        }
        return out;
    };
    for (const auto& [start, end] : girderEnds(1)) {
        EXPECT_NEAR(start, 0.0, 1e-6);
        EXPECT_NEAR(end, 0.0, 1e-6);
    }
    ASSERT_TRUE(model.setPropertyValue(VM::EndGapName, Dom(0.4)));
    EXPECT_EQ(words.take(), (std::vector<std::string>{"ScreenWithSelect", "ClearanceEnvelope"}));
    // The span's girders are drawn 0.4 m short of its end; the others stay.
    ASSERT_TRUE(model.setPropertyValue(VM::StartGapName, Dom(0.25)));
    for (const auto& [start, end] : girderEnds(1)) {
        EXPECT_NEAR(start, 0.25, 1e-3);
        EXPECT_NEAR(end, 0.4, 1e-3);
    }
    for (const auto& [start, end] : girderEnds(0))
        EXPECT_NEAR(end, 0.0, 1e-6);
    EXPECT_NEAR(m.current()->girderGroups()[1]->girders()[0]->dimension(L"Length"), 35.0 - 0.65, 1e-3);
    ASSERT_TRUE(model.setPropertyValue(VM::GirdersInPlanName, Dom(int64_t(1))));
    ASSERT_TRUE(layOutBridgeAgain(m.ctx, m.bridge->id()));
    const auto laid = m.current()->girderGroups()[1];
    EXPECT_DOUBLE_EQ(laid->endGap(), 0.4);
    EXPECT_TRUE(laid->curvedInPlan());

    VM straightOnly(m.ctx, laid->id(), "Girder Group", false);
    EXPECT_FALSE(straightOnly.getProperty(VM::GirdersInPlanName));
    EXPECT_FALSE(straightOnly.getProperty(VM::GirdersInPlanTypesName));
}

// With the shipped catalogue: the two sizes named as the catalogue names
// them, the size rows' list of its girder sizes, the content-browser ids both
// ways (a size of another catalogue gives none) and the bridge's standard.
TEST(GirderGroupAttributesViewModel, ItsSizesAreNamedAndListedFromTheCatalogue)
{
    bridge_textbook_test::CatalogueBridge m;
    ASSERT_TRUE(m.bridge);
    VM model(m.ctx, m.current()->girderGroups().front()->id(), "Girder Group");
    EXPECT_EQ(model.type(), 0);
    EXPECT_EQ(model.externalPartName(), "I-Girder 1600");
    EXPECT_EQ(model.internalPartName(), "I-Girder 1600");
    EXPECT_EQ(model.externalPartPreviewImage(), model.externalPartDimensionsPreviewImage());

    const Dom choices = model.partSizeChoices();
    std::vector<std::string> keys;
    for (size_t i = 0; i < choices.size(); ++i) {
        keys.push_back(choices[i]["key"].asString());
        if (keys.back() == "IG-1600") {
            EXPECT_EQ(choices[i]["text"].asString(), "I-Girder 1600");
        }
    }
    EXPECT_NE(std::find(keys.begin(), keys.end(), "IG-1600"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "IG-2000"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "CP-1200"), keys.end()) << "a pier size is no girder's";

    const std::string browser = model.getContentBrowserIdFromPartId("IG-1600");
    EXPECT_FALSE(browser.empty());
    EXPECT_EQ(model.getPartIdFromContentBrowserId(browser), "IG-1600");
    EXPECT_EQ(model.getPartIdFromContentBrowserId(model.getContentBrowserIdFromPartId("CP-1200")), "");
    EXPECT_EQ(model.getDesignStandard(), m.current()->settings().designStandard);
}

} // namespace girdergroupattributesviewmodeltest
