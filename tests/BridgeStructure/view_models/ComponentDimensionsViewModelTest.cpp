// A bridge part's dimensions card on the hand-worked bridge: its rows are
// the part's own parameters, a value is kept until saved, then stands in the
// part's stored row; refused values and non-parts change nothing.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/extension_database/ExtensionDatabaseManager.h>
#include <BridgeStructure/view_models/ComponentDimensionsViewModel.h>
#include <BridgeStructure/view_models/GirderAttributesViewModel.h>
#include <BridgeStructure/view_models/GirderNames.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>

#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_Generator/BridgePartMesher.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace componentdimensionsviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using VM = ComponentDimensionsViewModel;

std::shared_ptr<mc::IBridgeModelComponent> stored(const TextbookBridgeModel& m, const ClassFeatureID& id)
{
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
    return mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModelComponent>(m.ctx, id);
}

// The first size the user may type (not a switch, not the laid-out length).
std::string firstLength(const VM& model)
{
    for (const auto& info : model.properties())
        if (info->kind == DimensionPropertyInfo::Measured && !model.getProperty(info->name)->isReadOnly())
            return info->name;
    return {};
}

TEST(ComponentDimensionsViewModel, EachPartShowsItsParametersAndASavedValueStandsInItsRow)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto bridge = m.current();
    for (const auto& part : {bridge->deck(), bridge->piers().front()}) {
        ASSERT_TRUE(part);
        SCOPED_TRACE(QString::fromStdWString(part->name()).toStdString());
        VM model(m.ctx, part->id());
        // The card leaves out the turn and the deck panel's haunches.
        auto parameters = part->parameters();
        ASSERT_EQ(parameters.erase(L"ModelRotateZ"), 1u);
        const bool deck = part == bridge->deck();
        size_t haunches = 0;
        for (auto it = parameters.begin(); it != parameters.end();)
            it = it->first.find(L"Haunch") != std::wstring::npos ? (++haunches, parameters.erase(it)) : std::next(it);
        EXPECT_EQ(haunches, deck ? 11u : 0u);
        ASSERT_FALSE(parameters.empty());
        // A deck also shows its two slopes (read only: the road's).
        ASSERT_EQ(model.properties().size(), parameters.size() + (deck ? 2u : 0u));
        ASSERT_EQ(model.groups().size(), 1u);
        for (const auto& info : model.properties()) {
            if (info->name == "CapWidth") {
                EXPECT_EQ(info->displayName, "Cap width");
            }
        }
        for (const auto& [name, value] : parameters) {
            const auto row = model.getProperty(QString::fromStdWString(name).toStdString());
            ASSERT_TRUE(row);
            EXPECT_EQ(row->isReadOnly(), name == L"Length");
            const Dom shown = row->getValue();
            EXPECT_DOUBLE_EQ(shown.isBool() ? (shown.asBool() ? 1.0 : 0.0) : shown.asDouble(NAN), value);
        }

        const std::string key = firstLength(model);
        ASSERT_FALSE(key.empty());
        const std::wstring wideKey = QString::fromStdString(key).toStdWString();
        const double before = parameters.at(wideKey);
        const double next = before + 0.25;
        ASSERT_TRUE(model.setPropertyValue(key, Dom(next)));
        EXPECT_TRUE(model.hasPendingChanges());
        EXPECT_EQ(model.getPropertyValue(VM::RefreshName).asString(), VM::EditStateName);
        // Not saved yet: the row is as it was.
        EXPECT_DOUBLE_EQ(stored(m, part->id())->parameters().at(wideKey), before);
        ASSERT_TRUE(model.saveModel());
        EXPECT_FALSE(model.hasPendingChanges());
        EXPECT_DOUBLE_EQ(stored(m, part->id())->parameters().at(wideKey), next);
    }
}

TEST(ComponentDimensionsViewModel, RefusedValuesAndNonPartsChangeNothing)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto pier = m.current()->piers().front();
    VM model(m.ctx, pier->id());
    const std::string key = firstLength(model);
    ASSERT_FALSE(key.empty());
    const double before = model.getPropertyValue(key).asDouble(NAN);
    std::wstring heard;
    model.valueRefused.connect([&heard](const std::wstring& why) { heard = why; });
    for (const Dom& value : {Dom(-0.01), Dom(NAN), Dom("wide")}) {
        heard.clear();
        EXPECT_FALSE(model.setPropertyValue(key, value));
        EXPECT_EQ(QString::fromStdWString(heard).toStdString(), "Enter a value of 0 or more");
        EXPECT_EQ(model.lastRefusal(), "Enter a value of 0 or more");
        EXPECT_DOUBLE_EQ(model.getPropertyValue(key).asDouble(NAN), before);
        EXPECT_FALSE(model.hasPendingChanges());
    }
    // 0 is a size the rule takes.
    EXPECT_TRUE(model.setPropertyValue(key, Dom(0.0)));

    // The bridge itself and a part that is gone have no dimensions card.
    EXPECT_TRUE(VM(m.ctx, m.bridge->id()).properties().empty());
    EXPECT_TRUE(VM(m.ctx, ClassFeatureID(pier->id().classID, 987654)).properties().empty());
}

// A segment's card shows the section it is drawn with and a wall typed
// there is drawn: the section it was laid out with, a size over it, or a
// size that gives no width and height (drawn at the section, so shown and
// typed there). Each drawn over 40 m: tube 2wt + 2t(h - 2t) along it and a
// portal t(2(h + 1) + w) at each end.
TEST(ComponentDimensionsViewModel, ASegmentShowsAndTakesTheSectionItIsDrawnWith)
{
    TextbookBridgeModel m;
    const struct {
        const char* definition;
        double width, height, wall, drawn; // shown, and the volume drawn with a wall of 0.9
    } cases[] = {
        {R"({"section":{"Width":8.0,"Height":6.0,"WallTh":0.5}})", 8.0, 6.0, 0.5, 918.0},
        {R"({"section":{"Width":12.8,"Height":6.0,"WallTh":0.5},"parametricValues":{"Width":10.0,"Height":6.5,"WallTh":0.6}})",
         10.0, 6.5, 0.6, 1103.4},
        {R"({"section":{"Width":8.0,"Height":6.0,"WallTh":0.5},"parametricValues":{"WallTh":1.2}})", 8.0, 6.0, 0.5,
         918.0},
    };
    const auto tunnel = m.addTunnel(10.0, 50.0);
    ASSERT_TRUE(tunnel);
    const ClassFeatureID id = tunnel->segments().at(0)->id();
    GeometryBuffer line(2, GeometryBuffer::Dim_XYZ, false);
    line.SetGeometryType(GeometryBuffer::GT_LineString);
    line.AddPoint(true, Vec3d(0, 0, 100));
    line.AddPoint(false, Vec3d(40, 0, 100));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
        auto segment = mc::CacheManager::Instance()->getFeatureAs<mc::IStructureComponentPart>(m.ctx, id);
        ASSERT_TRUE(segment);
        const Dom written = Dom::FromJson(c.definition);
        for (const char* key : {"section", "parametricValues"})
            ASSERT_TRUE(segment->setDefinitionValue(key, written.has(key) ? written[key] : Dom()));
        ASSERT_TRUE(segment->getFeatureUpdate()->commit());

        VM card(m.ctx, id);
        const std::pair<const char*, double> shown[] = {{"Width", c.width}, {"Height", c.height}, {"WallTh", c.wall}};
        for (const auto& [name, value] : shown)
            EXPECT_DOUBLE_EQ(card.getPropertyValue(name).asDouble(NAN), value) << name;
        ASSERT_TRUE(card.setPropertyValue("WallTh", Dom(0.9)));
        ASSERT_TRUE(card.saveModel());

        mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
        segment = mc::CacheManager::Instance()->getFeatureAs<mc::IStructureComponentPart>(m.ctx, id);
        EXPECT_DOUBLE_EQ(segment->parameters()[L"WallTh"], 0.9);
        TilePartMesher::Row row;
        row.geometry = &line;
        row.numbers = {{L"Length", 40.0}};
        row.texts = {{L"Definition", QString::fromStdString(segment->definition().ToJson()).toStdWString()}};
        const TilePartMesher::Mesh mesh = BridgePartMesher::MeshPart(ClassType_TunnelComponent, row);
        double volume = 0.0;
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const Vec3d &p = mesh.positions[mesh.indices[t]], &q = mesh.positions[mesh.indices[t + 1]],
                        &r = mesh.positions[mesh.indices[t + 2]];
            volume += (p.x * (q.y * r.z - q.z * r.y) - p.y * (q.x * r.z - q.z * r.x) + p.z * (q.x * r.y - q.y * r.x)) / 6.0;
        }
        EXPECT_NEAR(volume, c.drawn, 1e-6 * c.drawn) << "drawn with the typed wall";
    }
}

// A round segment's card shows its radius, lining and centre offset and
// takes them: a centre under the road is taken, one that would put the
// deck (as thick as the lining) out of the circle is refused, and a radius
// typed is the one stored.
TEST(ComponentDimensionsViewModel, ARoundSegmentShowsAndTakesItsCircle)
{
    TextbookBridgeModel m;
    const auto tunnel = m.addTunnel(10.0, 50.0);
    ASSERT_TRUE(tunnel);
    const ClassFeatureID id = tunnel->segments().at(0)->id();
    auto segment = mc::CacheManager::Instance()->getFeatureAs<mc::IStructureComponentPart>(m.ctx, id);
    ASSERT_TRUE(segment->setDefinitionValue("section", Dom::FromJson(R"({"Radius":4.0,"WallTh":0.6,"CenterOffset":0.5})")));
    ASSERT_TRUE(segment->getFeatureUpdate()->commit());

    VM card(m.ctx, id);
    for (const auto& [name, value] : {std::pair{"Radius", 4.0}, {"WallTh", 0.6}, {"CenterOffset", 0.5}})
        EXPECT_DOUBLE_EQ(card.getPropertyValue(name).asDouble(NAN), value) << name;
    EXPECT_FALSE(card.getProperty("Width"));
    EXPECT_FALSE(card.setPropertyValue("CenterOffset", Dom(3.5))) << "the deck would leave the circle";
    EXPECT_FALSE(card.setPropertyValue("WallTh", Dom(0.0)));
    EXPECT_TRUE(card.setPropertyValue("CenterOffset", Dom(-1.0)));
    ASSERT_TRUE(card.setPropertyValue("Radius", Dom(5.0)));
    ASSERT_TRUE(card.saveModel());
    mc::CacheManager::Instance()->removeFeatureFromCache(m.ctx, id);
    segment = mc::CacheManager::Instance()->getFeatureAs<mc::IStructureComponentPart>(m.ctx, id);
    EXPECT_DOUBLE_EQ(segment->parameters()[L"Radius"], 5.0);
    EXPECT_DOUBLE_EQ(segment->parameters()[L"CenterOffset"], -1.0);
}

} // namespace componentdimensionsviewmodeltest

namespace componentdimensionsviewmodeltest {

// A girder with two slices of its own section values: its panel's slice
// chooser picks one, the card shows and saves that slice's values, and the
// whole girder keeps its own.
TEST(ComponentDimensionsViewModel, AChosenSliceShowsAndKeepsItsOwnValues)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    auto girder = std::dynamic_pointer_cast<mc::IBridgeGirder>(m.current()->girders().front());
    ASSERT_TRUE(girder);
    const double own = girder->parameters()[L"WebThickness"];
    ASSERT_GT(own, 0.0);
    std::vector<mc::BridgeSlice> slices;
    slices.push_back(mc::NewBridgeSlice(slices, 0x10000000, 30.0, {{"WebThickness", 0.25}}));
    slices.push_back(mc::NewBridgeSlice(slices, 0x10000000, 70.0, {{"WebThickness", 0.3}}));
    ASSERT_TRUE(mc::WriteBridgeSlices(*girder, slices));
    ASSERT_TRUE(girder->getFeatureUpdate()->commit());

    GirderAttributesViewModel panel(m.ctx, girder->id(), defaultGirderNameTexts(), "Girder");
    ASSERT_TRUE(panel.getProperty("GirderSlice"));
    EXPECT_EQ(panel.getPropertyValue("GirderSliceNames").size(), 3u); // the whole girder and its two slices
    EXPECT_EQ(panel.chosenSlice(), -1);
    VM card(m.ctx, girder->id());
    ASSERT_TRUE(card.getProperty("WebThickness"));
    EXPECT_DOUBLE_EQ(card.getPropertyValue("WebThickness").asDouble(0), own);

    ASSERT_TRUE(panel.setPropertyValue("GirderSlice", Dom(2)));
    EXPECT_EQ(panel.chosenSlice(), slices[1].number);
    card.setSlice(panel.chosenSlice());
    card.refreshFromModel(girder->id());
    EXPECT_DOUBLE_EQ(card.getPropertyValue("WebThickness").asDouble(0), 0.3);
    EXPECT_NEAR(panel.getPropertyValue("GirderSliceOffset").asDouble(0), 70.0, 1e-9);

    ASSERT_TRUE(card.setPropertyValue("WebThickness", Dom(0.35)));
    ASSERT_TRUE(card.saveModel());
    const auto saved = std::dynamic_pointer_cast<mc::IBridgeGirder>(stored(m, girder->id()));
    const std::vector<mc::BridgeSlice> kept = mc::ReadBridgeSlices(saved->definition());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_DOUBLE_EQ(kept[0].parametricValues.at("WebThickness"), 0.25);
    EXPECT_DOUBLE_EQ(kept[1].parametricValues.at("WebThickness"), 0.35);
    EXPECT_DOUBLE_EQ(saved->parameters()[L"WebThickness"], own);

    // The whole girder again: its own value, and an edit reaches it alone.
    ASSERT_TRUE(panel.setPropertyValue("GirderSlice", Dom(0)));
    card.setSlice(panel.chosenSlice());
    card.refreshFromModel(girder->id());
    EXPECT_DOUBLE_EQ(card.getPropertyValue("WebThickness").asDouble(0), own);
    ASSERT_TRUE(card.setPropertyValue("WebThickness", Dom(0.22)));
    ASSERT_TRUE(card.saveModel());
    const auto whole = stored(m, girder->id());
    EXPECT_DOUBLE_EQ(whole->parameters()[L"WebThickness"], 0.22);
    EXPECT_DOUBLE_EQ(mc::ReadBridgeSlices(whole->definition())[1].parametricValues.at("WebThickness"), 0.35);

    // A girder without slices has no chooser.
    GirderAttributesViewModel plain(m.ctx, m.current()->girders().back()->id(), defaultGirderNameTexts(), "Girder");
    EXPECT_FALSE(plain.getProperty("GirderSlice"));
}

// A deck's slices start with its haunches alone: chosen, a slice shows the
// deck's own sizes, and a size typed for it is the slice's, not the deck's.
TEST(ComponentDimensionsViewModel, ASizeTypedForADeckSliceIsThatSlicesOwn)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto deck = m.current()->deck();
    ASSERT_TRUE(deck);
    const double thickness = deck->parameters()[L"Thickness"], width = deck->parameters()[L"Width"];
    std::vector<mc::BridgeSlice> slices;
    slices.push_back(mc::NewBridgeSlice(slices, 1, 35.0, {{"NominalHaunchHeight", 0.0}}));
    slices.push_back(mc::NewBridgeSlice(slices, 1, 70.0, {{"NominalHaunchHeight", 0.0}}));
    ASSERT_TRUE(mc::WriteBridgeSlices(*deck, slices));
    ASSERT_TRUE(deck->getFeatureUpdate()->commit());

    VM card(m.ctx, deck->id());
    ASSERT_TRUE(card.getProperty("Thickness"));
    card.setSlice(slices[0].number);
    card.refreshFromModel(deck->id());
    EXPECT_DOUBLE_EQ(card.getPropertyValue("Thickness").asDouble(0), thickness);
    ASSERT_TRUE(card.setPropertyValue("Thickness", Dom(0.35)));
    ASSERT_TRUE(card.saveModel());

    const auto saved = stored(m, deck->id());
    EXPECT_DOUBLE_EQ(saved->parameters()[L"Thickness"], thickness) << "the deck keeps its own";
    const std::vector<mc::BridgeSlice> kept = mc::ReadBridgeSlices(saved->definition());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_DOUBLE_EQ(kept[0].parametricValues.at("Thickness"), 0.35);
    EXPECT_DOUBLE_EQ(kept[0].parametricValues.at("NominalHaunchHeight"), 0.0);
    EXPECT_FALSE(kept[1].parametricValues.count("Thickness"));
    card.refreshFromModel(deck->id());
    EXPECT_DOUBLE_EQ(card.getPropertyValue("Thickness").asDouble(0), 0.35);
    EXPECT_DOUBLE_EQ(card.getPropertyValue("Width").asDouble(0), width);

    // The other slice shows the deck's.
    card.setSlice(slices[1].number);
    card.refreshFromModel(deck->id());
    EXPECT_DOUBLE_EQ(card.getPropertyValue("Thickness").asDouble(0), thickness);
}

} // namespace componentdimensionsviewmodeltest

namespace componentdimensionsviewmodeltest {

// A value saved for a slice is a new state of its bridge: the bridge takes a
// new record, and after the save the extension database keeps each slice's
// values and place (metres from its part's start) under it. They are made in
// the background: the save returns with nothing stored and the card pending;
// the bridge's services then tell the card, which reads them. A generation
// overtaken by a newer edit stores nothing under its old record. The card
// reads the slice's values from there, and its own where nothing is stored.
TEST(ComponentDimensionsViewModel, ASliceSavedIsKeptInTheExtensionDatabaseUnderANewRecord)
{
    oriv::test::app();
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto deck = m.current()->deck();
    ASSERT_TRUE(deck);
    const double thickness = deck->parameters()[L"Thickness"];
    std::vector<mc::BridgeSlice> slices;
    slices.push_back(mc::NewBridgeSlice(slices, 1, 35.0, {{"NominalHaunchHeight", 0.0}}));
    slices.push_back(mc::NewBridgeSlice(slices, 0x10000001, 80.0, {{"NominalHaunchHeight", 0.0}}));
    ASSERT_TRUE(mc::WriteBridgeSlices(*deck, slices));
    ASSERT_TRUE(deck->getFeatureUpdate()->commit());
    const std::wstring before = m.current()->recordGuid();
    ASSERT_FALSE(before.empty());

    VM card(m.ctx, deck->id());
    EXPECT_EQ(card.parentID(), m.bridge->id());
    EXPECT_FALSE(card.supportsSlices());
    const auto services = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(services);
    std::vector<ClassFeatureID> heard;
    const int listener = services->addDimensionsListener([&](const ClassFeatureID& structure) {
        heard.push_back(structure);
        card.onDimensionsAvailable(structure);
    });
    const auto hasRecord = [&m](const std::wstring& record) {
        ExtensionDatabaseManager manager;
        return manager.open(m.db.get(), true, false)
               && manager.hasDimensions(mc::FeatureType_Bridge, m.current()->guid(), L"Master", record);
    };
    card.setSlice(slices[0].number);
    card.refreshFromModel(deck->id());
    // Nothing stored for this record yet: the card asked for it and waits.
    EXPECT_TRUE(card.getPropertyValue(VM::PendingStateName).asBool(false));
    ASSERT_TRUE(oriv::test::waitFor([&] { return !heard.empty(); }));
    EXPECT_FALSE(card.getPropertyValue(VM::PendingStateName).asBool(true));
    heard.clear();

    ASSERT_TRUE(card.setPropertyValue("Thickness", Dom(0.32)));
    ASSERT_TRUE(card.saveModel());
    const std::wstring overtaken = m.current()->recordGuid();
    ASSERT_NE(overtaken, before);
    card.onAfterSave();
    EXPECT_TRUE(card.getPropertyValue(VM::PendingStateName).asBool(false));
    EXPECT_FALSE(hasRecord(overtaken)) << "the save does not wait for the generation";
    ASSERT_TRUE(card.setPropertyValue("Thickness", Dom(0.35)));
    ASSERT_TRUE(card.saveModel());
    const auto bridge = m.current();
    const std::wstring record = bridge->recordGuid();
    EXPECT_NE(record, before);
    card.onAfterSave();
    ASSERT_TRUE(oriv::test::waitFor([&] { return hasRecord(record) && !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<ClassFeatureID>{bridge->id()});
    EXPECT_FALSE(hasRecord(overtaken));
    EXPECT_FALSE(card.getPropertyValue(VM::PendingStateName).asBool(true));
    EXPECT_DOUBLE_EQ(card.getPropertyValue("Thickness").asDouble(0), 0.35);
    // Another structure's news leaves the card alone.
    card.setPropertyValue(VM::PendingStateName, Dom(true));
    card.onDimensionsAvailable(ClassFeatureID(bridge->id().classID, bridge->id().featureID + 1));
    EXPECT_TRUE(card.getPropertyValue(VM::PendingStateName).asBool(false));
    services->removeDimensionsListener(listener);

    const auto stored = [&](const mc::BridgeSlice& slice, ExtensionDatabaseManager::Dimensions& dims, double& at) {
        ExtensionDatabaseManager manager;
        dims.clear();
        at = NAN;
        const std::wstring guid = QString::fromStdString(slice.guid).toStdWString();
        return manager.open(m.db.get(), true, false)
               && manager.getDimensions(guid, mc::FeatureType_SliceDefinition, bridge->guid(), L"Master", record, dims)
               && manager.getOffset(guid, mc::FeatureType_SliceDefinition, bridge->guid(), L"Master", record, at);
    };
    ExtensionDatabaseManager::Dimensions dims;
    double at = NAN;
    ASSERT_TRUE(stored(slices[0], dims, at));
    EXPECT_DOUBLE_EQ(dims.at(L"Thickness").asDouble(0), 0.35);
    EXPECT_DOUBLE_EQ(dims.at(L"NominalHaunchHeight").asDouble(-1), 0.0);
    EXPECT_DOUBLE_EQ(at, 35.0);
    ASSERT_TRUE(stored(slices[1], dims, at));
    EXPECT_FALSE(dims.count(L"Thickness"));
    EXPECT_NEAR(at, 0.8 * bridge->length(), 1e-9) << "80 % of the bridge";

    // What is stored is what the card shows.
    {
        ExtensionDatabaseManager writer;
        ASSERT_TRUE(writer.open(m.db.get(), false, false));
        ASSERT_TRUE(writer.updateDimensions(QString::fromStdString(slices[0].guid).toStdWString(),
                                            mc::FeatureType_SliceDefinition, bridge->guid(), L"Master", record,
                                            {{L"Thickness", Dom(0.4)}}, L"", 35.0));
    }
    card.refreshFromModel(deck->id());
    EXPECT_DOUBLE_EQ(card.getPropertyValue("Thickness").asDouble(0), 0.4);
    // Another record has nothing stored: the slice's own values show.
    ASSERT_TRUE(m.current()->renewRecordGuid());
    card.refreshFromModel(deck->id());
    EXPECT_DOUBLE_EQ(card.getPropertyValue("Thickness").asDouble(0), 0.35);
    card.setSlice(slices[1].number);
    card.refreshFromModel(deck->id());
    EXPECT_DOUBLE_EQ(card.getPropertyValue("Thickness").asDouble(0), thickness);
}

} // namespace componentdimensionsviewmodeltest
