#include <WaterAndUtility/WaterCore/Stack/WaterPanelUnits.h>

#include <Oriv_Json/Dom.h>

#include "common/FuzzLoop.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace kvon;

// The analysis keeps ft³/s, feet, in/h and m²; the rows show display units.
TEST(WaterPanelUnits, AnalysisValuesAreShownInTheDisplayUnitsAndTypedOnesGoBack)
{
    const WaterPanelUnits metric(UOM_Meter, UOM_SquareMeter);
    const WaterPanelUnits imperial(UOM_Foot, UOM_SquareFoot);
    const struct {
        const WaterPanelUnits* units;
        const char* property;
        double model;
        double shown;
    } cases[] = {
        {&metric, "designFlow", 0.64, 18.1228}, // 0.64 ft³/s in L/s
        {&metric, "interceptedFlow", 1.0, 28.3168},
        {&metric, "bypassFlow", 0.01, 0.283168},
        {&metric, "spread", 3.19, 0.972312},
        {&metric, "depth", 0.18, 0.054864},
        {&metric, "rainfallIntensity", 5.77, 146.558},
        {&metric, "tributaryArea", 495.6, 495.6},
        {&imperial, "designFlow", 0.64, 0.64},
        {&imperial, "spread", 3.19, 3.19},
        {&imperial, "rainfallIntensity", 5.77, 5.77},
        {&imperial, "tributaryArea", 92.90304, 1000.0},
        {&metric, "efficiency", 0.99, 0.99}, // no unit
        {&metric, "rimElevation", 296.49, 296.49}, // the stack converts these itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        const Dom shown = c.units->toDisplay(c.property, Dom(c.model));
        EXPECT_NEAR(shown.asDouble(), c.shown, 1e-4 * std::max(1.0, c.shown));
        EXPECT_NEAR(c.units->fromDisplay(c.property, shown).asDouble(), c.model, 1e-9 * std::max(1.0, c.model));
    }
    // Not a number (an empty row): unchanged.
    EXPECT_TRUE(metric.toDisplay("designFlow", Dom()).isNull());
    EXPECT_EQ(metric.toDisplay("designFlow", Dom("x")).asString(), "x");
}

TEST(WaterPanelUnits, CaptionsNameTheUnitOfTheirValues)
{
    const WaterPanelUnits metric(UOM_Meter, UOM_SquareMeter);
    const WaterPanelUnits imperial(UOM_Foot, UOM_Acre);
    EXPECT_EQ(metric.suffix("DesignFlow"), "L/s");
    EXPECT_EQ(metric.suffix("designFlow"), "L/s");
    EXPECT_EQ(metric.suffix("Intensity"), "mm/h");
    EXPECT_EQ(metric.suffix("Spread"), "m");
    EXPECT_EQ(metric.suffix("Area"), "m\u00B2");
    EXPECT_EQ(imperial.suffix("BypassFlow"), "ft\u00B3/s");
    EXPECT_EQ(imperial.suffix("Intensity"), "in/h");
    EXPECT_EQ(imperial.suffix("FlowDepth"), "ft");
    EXPECT_EQ(imperial.suffix("Area"), "ac");
    EXPECT_EQ(metric.suffix("Efficiency"), "");
    EXPECT_EQ(metric.suffix("RimElevation"), "");
}

// Every grade of the water panels is shown one way: in the user's slope
// unit, by the stack (side slopes, run per rise, are no grades).
TEST(WaterPanelUnits, EveryGradeOfTheWaterPanelsIsShownInTheSlopeUnit)
{
    int grades = 0;
    for (const char* file : {"InletManholePanelSchema.json", "CulvertPanelSchema.json", "WatershedPanelSchema.json",
                             "StoragePanelSchema.json"}) {
        QFile schema(oriv::test::fuzzSourceRoot() + "/AppFolder/data/Resources/styles/panels/" + file);
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly)) << file;
        const QJsonObject rows = QJsonDocument::fromJson(schema.readAll()).object()["PropertyDefinitions"].toObject();
        ASSERT_FALSE(rows.isEmpty()) << file;
        for (auto row = rows.begin(); row != rows.end(); ++row) {
            const QJsonObject definition = row.value().toObject();
            if (!row.key().contains(QLatin1String("Slope"))
                || definition["CaptionText"].toString().contains(QLatin1String("run per rise")))
                continue;
            ++grades;
            EXPECT_EQ(definition["UnitType"].toString(), "SLOPEUNIT") << file << " " << row.key().toStdString();
        }
    }
    EXPECT_EQ(grades, 7);
}
