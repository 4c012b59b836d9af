// The quantities card on the hand-worked bridge (deck 105 x 12.0 x 0.30 m,
// piers 14.3 m high): out of date until the extension service computes
// them, then the bridge's, its superstructure's, substructure's and the
// shown part's rows; steel by its mass; the display units of the panel.

#include "../TextbookBridgeModel.h"

#include <BridgeStructure/extended_services/BridgePartVolumes.h>
#include <BridgeStructure/stack/BridgeStackViewModelHelper.h>
#include <BridgeStructure/view_models/GirderAttributesViewModel.h>
#include <BridgeStructure/view_models/GirderNames.h>
#include <BridgeStructure/view_models/QuantitiesViewModel.h>

#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IStructureVolumes.h>
#include <Oriv_ModelCore/ITunnelModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_Platform/Units/UnitsManager.h>

#include <gtest/gtest.h>

#include <cmath>

namespace quantitiesviewmodeltest {

using namespace kvon;
using namespace kvon::BridgeViewModels;
namespace mc = kvon::ModelCore;
using bridge_textbook_test::TextbookBridgeModel;
using QVM = QuantitiesViewModel;

const char* const kMaterialKeys[] = {"B-PreCast", "B-CIP", "B-Str", "B-Rein", "Sr-PreCast", "Sr-CIP",
                                     "Sr-Str", "Sr-Rein", "Sb-PreCast", "Sb-CIP", "Sb-Str", "Sb-Rein",
                                     "Sl-PreCast", "Sl-CIP", "Sl-Str", "Sl-Rein"};

double value(const QVM& q, const char* key)
{
    return q.getPropertyValue(key).asDouble(-1.0);
}

TEST(QuantitiesViewModel, OutOfDateUntilComputedThenTheBridgesAndThePartsRows)
{
    TextbookBridgeModel m;
    ASSERT_TRUE(m.bridge);
    const auto bridge = m.current();
    const auto pier = bridge->piers().at(0);
    QVM q(m.ctx, pier->id());
    EXPECT_EQ(q.getProperties().size(), 17u);
    for (const char* key : kMaterialKeys)
        EXPECT_TRUE(std::isnan(q.getPropertyValue(key).asDouble(0))) << key;
    EXPECT_TRUE(q.getPropertyValue(QVM::ObsoleteVolumesName).asBool(false));
    EXPECT_EQ(q.structureId(), bridge->id());

    q.refreshVolumes();
    ASSERT_TRUE(q.refreshFromModel(pier->id()));
    EXPECT_FALSE(q.getPropertyValue(QVM::ObsoleteVolumesName).asBool(true));
    // The deck is the superstructure's cast-in-place concrete; the pier's
    // column and cap its own.
    EXPECT_NEAR(value(q, "Sr-CIP"), 378.0, 0.5);
    EXPECT_NEAR(value(q, "Sl-CIP"), 105.0, 0.1);
    EXPECT_NEAR(value(q, "B-CIP"), value(q, "Sr-CIP") + value(q, "Sb-CIP"), 1e-6);
    EXPECT_NEAR(value(q, "Sr-PreCast"), 9 * 19.264, 1e-3);
    // The bridge's rows are the same from the bridge itself.
    const double whole = value(q, "B-CIP");
    ASSERT_TRUE(q.refreshFromModel(bridge->id()));
    EXPECT_DOUBLE_EQ(value(q, "B-CIP"), whole);
    EXPECT_DOUBLE_EQ(value(q, "Sl-CIP"), whole);

    // A feature in no structure: nothing to show and nothing out of date.
    EXPECT_FALSE(q.refreshFromModel(m.longRoad->id()));
    EXPECT_TRUE(std::isnan(value(q, "B-CIP")));
    EXPECT_FALSE(q.getPropertyValue(QVM::ObsoleteVolumesName).asBool(true));
}

TEST(QuantitiesViewModel, SteelIsShownByItsMassInTheDisplayUnits)
{
    TextbookBridgeModel m(true);
    ASSERT_TRUE(m.bridge);
    const auto bridge = m.current();
    const auto services = DynamicServiceManager::getService<mc::IBridgeExtendedServices>();
    ASSERT_TRUE(services && services->regenerateVolumes(m.ctx, bridge->id()));
    double steel = 0.0;
    for (const auto& girder : bridge->girders()) {
        mc::StructureVolumes v;
        ASSERT_TRUE(BridgePartVolumes::partVolumes(*girder, v));
        steel += v.structuralSteel();
    }
    ASSERT_GT(steel, 0.0);
    const auto girder = bridge->girders().at(0);
    QVM q(m.ctx, girder->id());
    EXPECT_NEAR(value(q, "B-Str"), 7.85 * steel, 1e-6);
    EXPECT_NEAR(value(q, "Sr-Str"), 7.85 * steel, 1e-6);
    EXPECT_NEAR(value(q, "Sl-Str"), 7.85 * steel / bridge->girders().size(), 1e-6);

    // The panel's rows: 2.00 m³ of steel is 15.7 t, 15,700 kg or 34,612 lb;
    // 2.50 m³ of concrete 88.3 ft³; unknown quantities are empty.
    const auto shown = std::make_shared<GirderAttributesViewModel>(m.ctx, girder->id(), defaultGirderNameTexts(),
                                                                   "Girder");
    const UnitCulture before = UnitsManager::getUnitCulture();
    ASSERT_TRUE(UnitsManager::setUnitCulture(UC_Imperial));
    const Unit imperialVolume = UnitsManager::getUnit(UT_Volume);
    struct Case {
        UnitCulture culture;
        Unit volume;
        const char* key;
        double stored;
        double shown;
    };
    const Case cases[] = {{UC_Metric, UOM_CubicMeter, "B_Str", 2.0 * 7.85, 15700},
                          {UC_Imperial, UOM_CubicFoot, "B_Str", 2.0 * 7.85, 15700 * 2.2046226},
                          {UC_Imperial, UOM_CubicFoot, "Sl_CIP", 2.5, 88.2867},
                          {UC_Metric, UOM_CubicMeter, "Sl_CIP", 2.5, 2.5}};
    {
        BridgeStackViewModelHelper helper(shown, "Girder", {}, nullptr);
        helper.setQuantities(std::make_shared<QVM>(m.ctx, girder->id()));
        EXPECT_TRUE(helper.getProperty("Sl_PreCast", "quantities"));
        EXPECT_TRUE(helper.getProperty("V_Obsolete", "quantities"));
    }
    for (const Case& c : cases) {
        UnitsManager::updateDomWithSettings({{UT_Volume, c.volume}}, c.culture);
        ASSERT_EQ(UnitsManager::getUnit(UT_Volume), c.volume);
        BridgeStackViewModelHelper helper(shown, "Girder", {}, nullptr);
        const std::string text = helper.toDisplay(c.key, Dom(c.stored)).asString();
        EXPECT_NEAR(std::stod(text), c.shown, 0.05 + c.shown * 1e-4) << c.key << " " << text;
        EXPECT_EQ(helper.toDisplay(c.key, Dom(std::nan(""))).asString(), "");
    }
    UnitsManager::updateDomWithSettings({{UT_Volume, imperialVolume}}, UC_Imperial);
    UnitsManager::setUnitCulture(before);
}

// A tunnel's tube is counted from its segment's section: 40 m of a 10 x 7 m
// box with 0.5 m walls is 40 x (70 - 9 x 6) = 640 m3 of concrete; 12 m of
// a 6 x 5 m box with 0.3 m walls is 12 x (30 - 5.4 x 4.4) = 74.88 m3.
TEST(QuantitiesViewModel, ATunnelsTubeIsCountedFromItsSection)
{
    const struct {
        double length, width, height, wall, concrete;
    } cases[] = {{40, 10, 7, 0.5, 640.0}, {12, 6, 5, 0.3, 74.88}, {40, 10, 7, 0, 0.0}, {40, 2, 2, 1.5, 160.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(QVM::tubeConcrete(c.length, c.width, c.height, c.wall), c.concrete, c.concrete * 1e-9)
            << c.length << " " << c.width << " " << c.height << " " << c.wall;
    // A round one: its lining and deck, 20.9088 m2 across (4 m radius, 0.6 m
    // lining, centre 0.5 m over the road), so 836.35 m3 over 40 m; none for
    // a deck that would leave the circle.
    EXPECT_NEAR(QVM::roundTubeConcrete(40, 4.0, 0.6, 0.5), 836.354, 1e-3);
    EXPECT_EQ(QVM::roundTubeConcrete(40, 4.0, 0.6, 3.5), 0.0);

    TextbookBridgeModel m;
    const auto tunnel = m.addTunnel(10.0, 50.0);
    ASSERT_TRUE(tunnel);
    const auto segments = tunnel->segments();
    ASSERT_EQ(segments.size(), 1u);
    const auto segment = segments.front();
    // The box the segment was laid out with.
    Dom box = Dom::Object();
    box["Width"] = 10.0;
    box["Height"] = 7.0;
    box["WallTh"] = 0.5;
    ASSERT_TRUE(segment->setDefinitionValue("section", box));
    ASSERT_TRUE(segment->getFeatureUpdate() && segment->getFeatureUpdate()->commit());
    for (const ClassFeatureID& shown : {segment->id(), tunnel->id()}) {
        QVM q(m.ctx, shown);
        EXPECT_EQ(q.structureId(), tunnel->id());
        EXPECT_NEAR(value(q, "B-CIP"), 640.0, 1e-6);
        EXPECT_NEAR(value(q, "Sl-CIP"), 640.0, 1e-6);
        EXPECT_EQ(value(q, "Sb-CIP"), 0.0);
        EXPECT_FALSE(q.getPropertyValue(QVM::ObsoleteVolumesName).asBool(true));
    }
}

} // namespace quantitiesviewmodeltest
