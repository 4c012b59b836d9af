// The bridge session module over the hand-worked bridge and a real stack: a
// girder group shown in the stack, its span laid out anew by a spacing and
// the layout undone (the group's row back, the cache emptied, the new row
// gone): the module shows the restored group with its old values and asks
// for it to be selected in place of the one gone.

#include "../CatalogueBridgeModel.h"
#include "../TextbookBridgeModel.h"
#include "UIPlatform/API/impl/Stack/StackTestSupport.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>
#include <BridgeStructure/stack/BridgeModelSessionModule.h>
#include <BridgeStructure/stack/BridgeStackViewModelHelper.h>
#include <BridgeStructure/view_models/AbutmentAttributesViewModel.h>
#include <BridgeStructure/view_models/ComponentDimensionsViewModel.h>
#include <BridgeStructure/view_models/SliceViewModel.h>
#include <BridgeStructure/view_models/BridgeAttributesViewModelBase.h>
#include <BridgeStructure/view_models/ComponentAttributesViewModel.h>
#include <BridgeStructure/view_models/DeckAttributesViewModel.h>
#include <BridgeStructure/view_models/GirderGroupAttributesViewModel.h>

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DiffStat.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bridgemodelsessionmoduletest {

using namespace kvon;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using VM = BridgeViewModels::GirderGroupAttributesViewModel;

// The application's selection, as the module hears of it.
struct SessionSelection : oriv::test::BridgeServicesStub {
    std::vector<ClassFeatureID> selection;
    mutable std::vector<ClassFeatureID> selectedLater;
    mutable signals::signal<void(bool)> changed;

    std::vector<ClassFeatureID> selectedFeatures() const override { return selection; }
    signals::connection connectSelectionChanged(std::function<void(bool)> callback) const override
    {
        return changed.connect(std::move(callback));
    }
    bool selectFeature(const ClassFeatureID& feature) const override
    {
        selectedLater.push_back(feature);
        return true;
    }
    // The document's undo step: the edits run inside it.
    bool recordUndoStep(const std::wstring&, const StructureEdits& edits) const override
    {
        BBox2d area;
        std::set<short> classes;
        steps.push_back(edits && edits(area, classes));
        return steps.back();
    }
    mutable std::vector<bool> steps;
};

// The open model as the application's model-core service gives it.
struct OpenModel : oriv::test::ModelCoreServicesStub {
    Database* db = nullptr;
    int64_t ctx = 0;
    std::wstring resources;

    std::wstring resourceDataPath() const override { return resources; }
    Database* activeDatabase() const override { return db; }
    std::shared_ptr<ParametricPartCatalog::CatalogManager> catalogManager(const std::wstring& domain) override
    {
        return shipped ? shipped->catalogManager(domain) : nullptr;
    }
    // The shipped part catalogue, where a test chooses sizes.
    std::shared_ptr<bridge_textbook_test::ShippedCatalogue> shipped;
    int64_t modelContext() const override { return ctx; }
};

// Undone, as the document undoes: the cache emptied, the model changed.
void undo(TextbookBridgeModel& m, SessionSelection& selection)
{
    DiffStat diff;
    ASSERT_TRUE(m.db->UndoCommit(diff));
    mc::CacheManager::Instance()->clearCache(m.ctx);
    selection.changed.emit(true, false);
    QApplication::processEvents();
}

class BridgeModelSessionModuleTest : public oriv::test::stack::StackFixture {
protected:
    // The hand-worked bridge as the open model, its selection heard by the
    // module, and the stack shown.
    std::shared_ptr<SessionSelection> open(TextbookBridgeModel& m,
                                           std::shared_ptr<bridge_textbook_test::ShippedCatalogue> shipped = nullptr)
    {
        auto model = std::make_shared<OpenModel>();
        model->shipped = std::move(shipped);
        model->cacheFolder = m.services->cacheFolder;
        model->proposal = m.services->proposal;
        model->db = m.db.get();
        model->ctx = m.ctx;
        model->resources = oriv::test::panels::shippedResources() + L"/";
        DynamicServiceManager::instance().registerService(model, typeid(mc::IModelCoreServices));
        auto selection = std::make_shared<SessionSelection>();
        DynamicServiceManager::instance().registerService(selection, typeid(mc::IBridgeServices));
        StackFeature::SetFeatureEnabled(true);
        if (!StackFeature::Get()) {
            EXPECT_TRUE(
                uiplatform::service::UIPlatform::Instance().registerFeature(std::make_shared<StackFeature>(root)));
        }
        return selection;
    }

    void TearDown() override
    {
        StackFeature::SetFeatureEnabled(false);
        if (uiplatform::service::UIPlatform::IsInitialized() && StackFeature::Get())
            uiplatform::service::UIPlatform::Instance().unregisterFeature(StackFeature::FEATURE_NAME);
        DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeServices));
        StackFixture::TearDown();
    }
};

TEST_F(BridgeModelSessionModuleTest, AGroupLaidOutAnewAndUndoneIsShownAndSelectedAgain)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(m.db->CommitChanges("New bridge", 0));
    const auto selection = open(m);

    const ClassFeatureID before = m.current()->girderGroups()[1]->id();
    selection->selection = {before};
    BridgeModelSessionModule module;
    module.onLoad();
    ASSERT_TRUE(module.shown());
    EXPECT_EQ(module.shown()->viewModel()->activeFeature(), before);

    // The view's spacing edit: a new row for the span's group, selected.
    VM writer(m.ctx, before, std::string());
    ASSERT_TRUE(writer.setPropertyValue(VM::EndLateralSpacingName, Dom(2.5)));
    ASSERT_TRUE(m.db->CommitChanges("Edit girder group", 0));
    const ClassFeatureID laid = writer.activeFeature();
    ASSERT_NE(laid, before);
    selection->selection = {laid};
    selection->changed.emit(true, true);
    ASSERT_TRUE(module.shown());
    ASSERT_EQ(module.shown()->viewModel()->activeFeature(), laid);

    undo(m, *selection);
    ASSERT_TRUE(module.shown());
    const auto& shown = module.shown()->viewModel();
    EXPECT_EQ(shown->activeFeature(), before);
    ASSERT_TRUE(shown->featureModel());
    for (const char* name : {VM::StartLateralSpacingName, VM::EndLateralSpacingName})
        EXPECT_NEAR(shown->getPropertyValue(name).asDouble(0), 4.0, 1e-9) << name;
    EXPECT_EQ(selection->selectedLater, std::vector<ClassFeatureID>{before});
    module.onUnload();
    DynamicServiceManager::instance().unRegisterService(typeid(mc::IModelCoreServices));
}

// Every part a layout writes anew, shown and then laid out again with the
// bridge (as a size edit does) and the layout undone: the panel shows the
// part at the same place, restored, with the rows it showed before, and asks
// for it to be selected in place of the row gone.
TEST_F(BridgeModelSessionModuleTest, APartLaidOutAnewAndUndoneIsShownAndSelectedAgain)
{
    using Parts = std::vector<std::shared_ptr<mc::IBridgeModelComponent>>;
    const struct {
        const char* kind;
        std::function<Parts(const mc::IBridgeModel&)> parts;
        size_t at;
    } cases[] = {
        {"deck", [](const mc::IBridgeModel& b) { return Parts{b.deck()}; }, 0},
        {"pier", [](const mc::IBridgeModel& b) { return b.piers(); }, 0},
        {"foundation", [](const mc::IBridgeModel& b) { return b.pierFoundations(); }, 0},
        {"end abutment", [](const mc::IBridgeModel& b) { return b.abutments(); }, 1},
        {"girder",
         [](const mc::IBridgeModel& b) {
             const auto girders = b.girders();
             return Parts(girders.begin(), girders.end());
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        TextbookBridgeModel m;
        ASSERT_TRUE(m.bridge);
        ASSERT_TRUE(m.db->CommitChanges("New bridge", 0));
        const auto selection = open(m);
        const Parts parts = c.parts(*m.current());
        ASSERT_GT(parts.size(), c.at);
        ASSERT_TRUE(parts[c.at]);
        const ClassFeatureID before = parts[c.at]->id();
        selection->selection = {before};
        BridgeModelSessionModule module;
        module.onLoad();
        ASSERT_TRUE(module.shown());
        ASSERT_TRUE(module.shown()->viewModel()->featureModel());
        std::map<std::string, std::string> rows;
        for (const auto& [name, row] : module.shown()->viewModel()->getProperties())
            rows[name] = row->getValue().ToJson();

        // Laid out again, the part selected in its new row.
        const auto laid = BridgeViewModels::layOutBridgeAgain(m.ctx, m.bridge->id());
        ASSERT_TRUE(laid);
        ASSERT_TRUE(m.db->CommitChanges("Edit bridge", 0));
        const Parts now = c.parts(*laid);
        ASSERT_GT(now.size(), c.at);
        ASSERT_NE(now[c.at]->id(), before);
        selection->selection = {now[c.at]->id()};
        selection->changed.emit(true, true);
        ASSERT_TRUE(module.shown());
        ASSERT_EQ(module.shown()->viewModel()->activeFeature(), now[c.at]->id());

        undo(m, *selection);
        ASSERT_TRUE(module.shown());
        const auto& shown = module.shown()->viewModel();
        EXPECT_EQ(shown->activeFeature(), before);
        ASSERT_TRUE(shown->featureModel());
        std::map<std::string, std::string> restored;
        for (const auto& [name, row] : shown->getProperties())
            restored[name] = row->getValue().ToJson();
        EXPECT_EQ(restored, rows);
        EXPECT_EQ(selection->selectedLater, std::vector<ClassFeatureID>{before});
        module.onUnload();
        DynamicServiceManager::instance().unRegisterService(typeid(mc::IModelCoreServices));
        DynamicServiceManager::instance().unRegisterService(typeid(mc::IBridgeServices));
    }
}

// An abutment's and a deck's panel: the view model is its component card
// too, and a value typed into a row (held by the view model until saved) is
// saved in the edit's own undo step.
TEST_F(BridgeModelSessionModuleTest, AnAbutmentsTypedValuesAreSavedInTheirUndoStep)
{
    using Abutment = BridgeViewModels::AbutmentAttributesViewModel;
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(m.db->CommitChanges("New bridge", 0));
    const auto selection = open(m);
    const ClassFeatureID end = m.current()->abutments().back()->id();
    selection->selection = {end};
    BridgeModelSessionModule module;
    module.onLoad();
    ASSERT_TRUE(module.shown());
    const auto shown = std::dynamic_pointer_cast<Abutment>(module.shown()->viewModel());
    ASSERT_TRUE(shown);
    EXPECT_EQ(module.shown()->component(), shown); // one view model, no second card
    ASSERT_TRUE(module.shown()->dimensions());
    EXPECT_EQ(module.shown()->dimensions().get(), shown->dimensionAttributes());

    const struct {
        const char* row;
        Dom typed;
    } edits[] = {{Abutment::DescriptionName, Dom("East abutment")}, {Abutment::SkewName, Dom(20.0)}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.row);
        selection->steps.clear();
        const auto row = module.shown()->getProperty(e.row, std::string());
        ASSERT_TRUE(row);
        row->value()->setValue(e.typed);
        EXPECT_EQ(selection->steps, std::vector<bool>{true});
        EXPECT_FALSE(shown->hasPendingChanges());
        EXPECT_EQ(shown->markerProperties()->getPropertyValue(e.row).asInt(-1), 0);
    }
    const auto saved = m.current()->abutments().back();
    EXPECT_EQ(saved->featureAttribute(mc::FeatureAttribute::Description), L"East abutment");
    EXPECT_DOUBLE_EQ(saved->definition()["skew"].asDouble(0), 20.0);

    // The deck's panel alike: its analysis value saved in its step.
    using Deck = BridgeViewModels::DeckAttributesViewModel;
    selection->selection = {m.current()->deck()->id()};
    selection->changed.emit(true, true);
    const auto deck = std::dynamic_pointer_cast<Deck>(module.shown()->viewModel());
    ASSERT_TRUE(deck);
    EXPECT_EQ(module.shown()->component(), deck);
    EXPECT_EQ(module.shown()->dimensions().get(), deck->dimensionAttributes());
    EXPECT_TRUE(dynamic_cast<BridgeViewModels::SliceViewModel*>(deck->dimensionAttributes()));
    selection->steps.clear();
    const auto strength = module.shown()->getProperty(Deck::ConcreteStrengthName, std::string());
    ASSERT_TRUE(strength);
    strength->value()->setValue(Dom(28.0));
    EXPECT_EQ(selection->steps, std::vector<bool>{true});
    EXPECT_FALSE(deck->hasPendingChanges());
    EXPECT_DOUBLE_EQ(m.current()->settings().deckSection.concreteStrength, 28.0);
    module.onUnload();
    DynamicServiceManager::instance().unRegisterService(typeid(mc::IModelCoreServices));
}

// A girder's, a pier's and a foundation's panels: the part's own view model
// is its component card, and a typed value, held with its marker, is saved
// in its own undo step (a turned pier laid out again, followed to its row).
TEST_F(BridgeModelSessionModuleTest, APartsTypedValueIsHeldMarkedAndSavedInItsUndoStep)
{
    using CVM = BridgeViewModels::ComponentAttributesViewModel;
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(m.db->CommitChanges("New bridge", 0));
    const auto selection = open(m);
    BridgeModelSessionModule module;
    const struct {
        std::function<ClassFeatureID()> part;
        const char* row;
        double typed;
    } edits[] = {{[&m] { return m.current()->girders().front()->id(); }, "StartOffset", 0.3},
                 {[&m] { return m.current()->piers().front()->id(); }, "Skew", 10.0},
                 {[&m] { return m.current()->pierFoundations().front()->id(); }, "HeightAboveGround", 0.5}};
    bool loaded = false;
    for (const auto& e : edits) {
        SCOPED_TRACE(e.row);
        selection->selection = {e.part()};
        if (!loaded)
            module.onLoad();
        else
            selection->changed.emit(true, true);
        loaded = true;
        ASSERT_TRUE(module.shown());
        const auto shown = std::dynamic_pointer_cast<CVM>(module.shown()->viewModel());
        ASSERT_TRUE(shown);
        EXPECT_EQ(module.shown()->component(), shown); // one view model, no second card
        const auto marker = shown->markerProperties()->getProperty(e.row);
        ASSERT_TRUE(marker);
        std::vector<int64_t> marks;
        const auto heard = marker->valueChanged.connect(
            [&marks](const auto*, const Dom& value) { marks.push_back(value.asInt(-1)); });
        selection->steps.clear();
        const auto row = module.shown()->getProperty(e.row, std::string());
        ASSERT_TRUE(row && row->value());
        row->value()->setValue(module.shown()->toDisplay(e.row, Dom(e.typed)));
        heard.disconnect();
        EXPECT_EQ(selection->steps, std::vector<bool>{true});
        EXPECT_FALSE(shown->hasPendingChanges());
        EXPECT_EQ(marks, (std::vector<int64_t>{2, 0})) << "held, then saved";
        shown->refreshFromModel();
        EXPECT_NEAR(shown->getPropertyValue(e.row).asDouble(NAN), e.typed, 1e-9);
        QApplication::processEvents();
    }
    module.onUnload();
    DynamicServiceManager::instance().unRegisterService(typeid(mc::IModelCoreServices));
}

// A pier's size typed in its panel: the edit returns at once with the
// dimensions card pending, nothing stored for the bridge's new record yet;
// the dimensions are made in the background, stored, and the card hears of
// it and shows what is stored.
TEST_F(BridgeModelSessionModuleTest, ADimensionTypedIsStoredInTheBackgroundAndTheCardReadsIt)
{
    oriv::test::app();
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    ASSERT_TRUE(m.db->CommitChanges("New bridge", 0));
    const auto selection = open(m);
    const auto pier = m.current()->piers().front();
    selection->selection = {pier->id()};
    BridgeModelSessionModule module;
    module.onLoad();
    ASSERT_TRUE(module.shown());
    const auto card = module.shown()->dimensions();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->getProperty("CapWidth"));
    const double before = card->getPropertyValue("CapWidth").asDouble(NAN);
    const auto stored = [&m](double& capWidth) {
        ExtensionDatabaseManager manager;
        ExtensionDatabaseManager::Dimensions dims;
        const auto bridge = m.current();
        const auto part = bridge->piers().front();
        const bool found = manager.open(m.db.get(), true, false)
                           && manager.hasDimensions(mc::FeatureType_Bridge, bridge->guid(), L"Master",
                                                    bridge->recordGuid())
                           && manager.getDimensions(part->guid(), mc::FeatureType_Pier, bridge->guid(), L"Master",
                                                    bridge->recordGuid(), dims);
        capWidth = dims.count(L"CapWidth") ? dims.at(L"CapWidth").asDouble(NAN) : NAN;
        return found;
    };

    // Typed into the panel's row, in the display unit.
    const auto row = module.shown()->getProperty("CapWidth", "");
    ASSERT_TRUE(row && row->value());
    row->value()->setValue(module.shown()->toDisplay("CapWidth", Dom(before + 0.5)));
    double capWidth = NAN;
    EXPECT_TRUE(card->getPropertyValue(DimensionsViewModelBase::PendingStateName).asBool(false));
    EXPECT_FALSE(stored(capWidth)) << "the edit does not wait for the dimensions";
    ASSERT_TRUE(oriv::test::waitFor(
        [&] { return !card->getPropertyValue(DimensionsViewModelBase::PendingStateName).asBool(true); }));
    ASSERT_TRUE(stored(capWidth));
    EXPECT_DOUBLE_EQ(capWidth, before + 0.5);
    EXPECT_DOUBLE_EQ(card->getPropertyValue("CapWidth").asDouble(NAN), before + 0.5);
    module.onUnload();
    DynamicServiceManager::instance().unRegisterService(typeid(mc::IModelCoreServices));
}

// A girder's card is its slices' too: the slice chosen in the girder's
// panel is the one whose values the card shows.
TEST_F(BridgeModelSessionModuleTest, AGirdersCardShowsTheSliceChosenInItsPanel)
{
    oriv::test::app();
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    auto girder = m.current()->girders().front();
    std::vector<mc::BridgeSlice> slices;
    slices.push_back(mc::NewBridgeSlice(slices, 0x10000000, 30.0, {{"WebThickness", 0.25}}));
    slices.push_back(mc::NewBridgeSlice(slices, 0x10000000, 70.0, {{"WebThickness", 0.3}}));
    ASSERT_TRUE(mc::WriteBridgeSlices(*girder, slices));
    ASSERT_TRUE(girder->getFeatureUpdate()->commit());
    ASSERT_TRUE(m.db->CommitChanges("New bridge", 0));
    const double own = girder->parameters()[L"WebThickness"];
    const auto selection = open(m);
    selection->selection = {girder->id()};
    BridgeModelSessionModule module;
    module.onLoad();
    ASSERT_TRUE(module.shown());
    const auto card = std::dynamic_pointer_cast<BridgeViewModels::SliceViewModel>(module.shown()->dimensions());
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->supportsMultipleDimensions());
    EXPECT_DOUBLE_EQ(card->getPropertyValue("WebThickness").asDouble(0), own);

    const auto chooser = module.shown()->getProperty("GirderSlice", "");
    ASSERT_TRUE(chooser && chooser->value());
    chooser->value()->setValue(Dom(2));
    ASSERT_TRUE(oriv::test::waitFor([&] { return card->selectedSlice() == slices[1].number; }));
    EXPECT_FALSE(card->supportsMultipleDimensions());
    EXPECT_DOUBLE_EQ(card->getPropertyValue("WebThickness").asDouble(0), 0.3);
    module.onUnload();
    DynamicServiceManager::instance().unRegisterService(typeid(mc::IModelCoreServices));
}

// A tunnel's panel leads to its segment; the segment's panel shows the
// section it is drawn with, each typed value one undo step written to its
// row (read again from the file's row, as on reopening), a wall too thick
// for the box refused in words with no step.
TEST_F(BridgeModelSessionModuleTest, ATunnelLeadsToItsSegmentWhoseSectionIsTypedAsOneStepEach)
{
    oriv::test::app();
    TextbookBridgeModel m;
    const auto tunnel = m.addTunnel();
    ASSERT_TRUE(tunnel);
    auto segment = tunnel->segments().front();
    // As a size chosen in its Component card leaves it.
    Dom box = Dom::Object();
    box["Width"] = 10.0;
    box["Height"] = 6.5;
    box["WallTh"] = 0.6;
    ASSERT_TRUE(segment->setDefinitionValue("parametricValues", box));
    ASSERT_TRUE(segment->getFeatureUpdate()->commit());
    ASSERT_TRUE(m.db->CommitChanges("New tunnel", 0));
    const auto selection = open(m);
    selection->selection = {tunnel->id()};
    BridgeModelSessionModule module;
    module.onLoad();
    ASSERT_TRUE(module.shown());
    const auto link = module.shown()->getProperty(BridgeStackViewModelHelper::SegmentRow, "");
    ASSERT_TRUE(link && link->value());
    EXPECT_EQ(link->value()->getValue().asString(), "Segment 1");
    module.shown()->openSegment();
    ASSERT_EQ(selection->selectedLater.size(), 1u);
    EXPECT_EQ(selection->selectedLater.front().featureID, segment->id().featureID);

    selection->selection = {segment->id()};
    selection->changed.emit(true, true);
    ASSERT_TRUE(module.shown());
    const auto card = module.shown()->dimensions();
    ASSERT_TRUE(card) << "the segment's panel has its dimensions card";
    const struct {
        const char* name;
        double value;
        bool editable;
    } rows[] = {{"Width", 10.0, true}, {"Height", 6.5, true}, {"WallTh", 0.6, true}, {"Length", 40.0, false}};
    for (const auto& row : rows) {
        const auto shown = module.shown()->getProperty(row.name, "");
        ASSERT_TRUE(shown && shown->value()) << row.name;
        EXPECT_NEAR(module.shown()->fromDisplay(row.name, shown->value()->getValue()).asDouble(NAN), row.value, 1e-9)
            << row.name;
        EXPECT_EQ(shown->editable()->getValue().asBool(!row.editable), row.editable) << row.name;
    }

    const auto storedWall = [&] {
        mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, segment->id());
        const auto stored = mc::CacheManager::Instance()->getFeatureAs<mc::IStructureComponentPart>(m.ctx, segment->id());
        return stored ? stored->parameters()[L"WallTh"] : NAN;
    };
    const auto wall = module.shown()->getProperty("WallTh", "");
    wall->value()->setValue(module.shown()->toDisplay("WallTh", Dom(0.8)));
    QApplication::processEvents();
    EXPECT_EQ(selection->steps, std::vector<bool>{true}) << "one undo step";
    EXPECT_DOUBLE_EQ(storedWall(), 0.8);

    // Half the height or more leaves no tube.
    wall->value()->setValue(module.shown()->toDisplay("WallTh", Dom(3.25)));
    QApplication::processEvents();
    EXPECT_EQ(selection->steps, (std::vector<bool>{true, false})) << "no step for the refused wall";
    EXPECT_EQ(module.shown()->refusal(),
              "The wall thickness (3.25 m) must be above 0 and below half the width (10 m) and half the height (6.5 m)");
    EXPECT_DOUBLE_EQ(storedWall(), 0.8);
    module.onUnload();
    DynamicServiceManager::instance().unRegisterService(typeid(mc::IModelCoreServices));
}

// A segment laid out with its road's section shows that section; a size
// chosen in its Component card is what the Dimensions card shows next, and a
// wall typed after it is the size's value that is stored, in one step, and
// read back from the file as on reopening.
TEST_F(BridgeModelSessionModuleTest, ASegmentsChosenSizeIsWhatItsCardShowsAndTakes)
{
    oriv::test::app();
    bridge_textbook_test::CatalogueBridge m;
    LogicLayer::UpdateManager::StartStateInfo state;
    const auto tunnel = LogicLayer::UpdateManager::createTunnelAndSave(m.longRoad, 10, 50, state, {5.0, 0.5});
    ASSERT_TRUE(tunnel);
    const auto segment = tunnel->segments().front();
    ASSERT_TRUE(segment->definition()["section"]["WallTh"].isNumber()) << "laid out with the road's section";
    ASSERT_FALSE(segment->definition().has("parametricValues"));
    ASSERT_TRUE(m.db->CommitChanges("New tunnel", 0));
    const auto selection = open(m, m.catalogue);
    selection->selection = {segment->id()};
    BridgeModelSessionModule module;
    module.onLoad();
    ASSERT_TRUE(module.shown());
    // The rows on screen when the size is chosen are the ones read and typed
    // into after it.
    std::map<std::string, std::shared_ptr<IViewModelProperty>> rows;
    for (const char* name : {"Width", "Height", "WallTh"}) {
        rows[name] = module.shown()->getProperty(name, "");
        ASSERT_TRUE(rows[name] && rows[name]->value()) << name;
    }
    const auto shown = [&](const char* name) {
        return module.shown()->fromDisplay(name, rows[name]->value()->getValue()).asDouble(NAN);
    };
    const Dom section = segment->definition()["section"];
    for (const char* name : {"Width", "Height", "WallTh"})
        EXPECT_NEAR(shown(name), section[name].asDouble(NAN), 1e-9) << "a segment of no size shows its section: " << name;

    const auto size = module.shown()->getProperty(BridgeViewModels::ComponentAttributesViewModel::PartCatalogIdName, "");
    ASSERT_TRUE(size && size->value());
    size->value()->setValue(Dom("TS-BOX-10"));
    QApplication::processEvents();
    ASSERT_TRUE(module.shown());
    ASSERT_EQ(selection->steps, std::vector<bool>{true});
    const struct {
        const char* name;
        double value;
    } sized[] = {{"Width", 10.0}, {"Height", 6.5}, {"WallTh", 0.6}};
    for (const auto& row : sized)
        ASSERT_NEAR(shown(row.name), row.value, 1e-9) << "the chosen size's " << row.name;

    rows["WallTh"]->value()->setValue(module.shown()->toDisplay("WallTh", Dom(0.8)));
    QApplication::processEvents();
    EXPECT_EQ(selection->steps, (std::vector<bool>{true, true})) << "one step for the wall";
    EXPECT_NEAR(shown("WallTh"), 0.8, 1e-9);
    mc::CacheManager::Instance()->clearCache(m.ctx);
    const auto stored = mc::CacheManager::Instance()->getFeatureAs<mc::IStructureComponentPart>(m.ctx, segment->id());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->partSizeId(), L"TS-BOX-10");
    EXPECT_DOUBLE_EQ(stored->definition()["parametricValues"]["WallTh"].asDouble(NAN), 0.8) << "drawn with it";
    EXPECT_DOUBLE_EQ(stored->parameters()[L"WallTh"], 0.8);
    module.onUnload();
    DynamicServiceManager::instance().unRegisterService(typeid(mc::IModelCoreServices));
}

} // namespace bridgemodelsessionmoduletest
