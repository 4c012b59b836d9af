#include "PanelTestViewModel.h"

#include <UIPlatform/API/LayoutManagement/Origin.h>
#include <UIPlatform/API/LayoutManagement/PanelLayoutParser.h>
#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/SharedPanels/ILinkImageCallbackFactory.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutHelper.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Properties/IValidator.h>
#include <Oriv_Platform/Properties/SimpleValidatorGroup.h>

#include "common/FuzzLoop.h"
#include "common/LogCapture.h"
#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace kvon {
namespace {

using Platform::Properties::IValidator;
using uiplatform::service::UIPlatform;

// Two types extend a default layout; rows carry validators, a formatter and
// editability; "Name" is alike everywhere; "Lanes" rows differ only in limits.
const char* const kPlhTestSchema = R"({
  "PropertyDefinitions": {
    "Name": {"CaptionText": "Name", "Representation": "TextField"},
    "Height": {"CaptionText": "Height", "DataType": "DOUBLE", "UnitType": "LENGTHUNIT",
               "Representation": "TextField", "isReadOnly": false,
               "Validator": {"Type": "PositiveNumericValue"}},
    "Diameter": {"CaptionText": "Diameter", "DataType": "DOUBLE", "UnitType": "WIDTHUNIT",
                 "Representation": "TextField",
                 "Validator": {"Type": "NumericRange", "Min": {"Value": 0, "Inclusive": false},
                               "Max": {"Value": 10}}},
    "Station": {"CaptionText": "Station", "DataType": "DOUBLE", "Representation": "TextField",
                "isReadOnly": true, "Formatter": "station"},
    "Lanes": {"CaptionText": "Lanes", "DataType": "INT32", "Representation": "IntSpinBox", "Min": 1, "Max": 8},
    "NarrowLanes": {"CaptionText": "Lanes", "DataType": "INT32", "Representation": "IntSpinBox", "Max": 4},
    "Grade": {"CaptionText": "Grade", "DataType": "DOUBLE", "Unit": "PERCENT", "Representation": "TextField"},
    "Weird": {"CaptionText": "Weird", "Representation": "Hologram"},
    "Style": {"CaptionText": "Style", "Representation": "StylePicker"}
  },
  "AssetList": {
    "DefaultPanelLayout": {"Panels": {"attributes": {"Name": "Name", "Station": "Station"}}},
    "Building": {"Extends": "DefaultPanelLayout",
                 "Panels": {"geometry": {"Height": "Height", "Diameter": "Diameter"},
                            "attributes": {"Station": null, "Grade": "Grade"}}},
    "Road": {"Extends": "DefaultPanelLayout",
             "Panels": {"attributes": {"Lanes": "Lanes", "Weird": "Weird"}, "type": {"Style": "Style"}}},
    "Lane": {"Panels": {"attributes": {"Lanes": "NarrowLanes"}}}
  }
})";

class PlhTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        m_length = UIPlatform::GetUnit(UT_Length);
        m_width = UIPlatform::GetUnit(UT_Width);
        UIPlatform::SetUnit(UT_Length, UOM_Meter);
        UIPlatform::SetUnit(UT_Width, UOM_Meter);
    }
    void TearDown() override
    {
        UIPlatform::SetUnit(UT_Length, m_length);
        UIPlatform::SetUnit(UT_Width, m_width);
    }

    std::wstring write(const char* text)
    {
        const QString path = m_dir.filePath("Schema.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return path.toStdWString();
    }

    static std::vector<std::string> plhRowNames(const PanelLayoutTemplate& panel)
    {
        std::vector<std::string> names;
        for (const auto& d : panel.properties())
            names.push_back(d->propertyName());
        return names;
    }

    QTemporaryDir m_dir;

private:
    Unit m_length = UOM_Meter;
    Unit m_width = UOM_Meter;
};

TEST_F(PlhTest, BuildsPanelsRowsAndSharedConfigurations)
{
    oriv::test::LogCapture log(Log::Warning);
    PanelLayoutHelper helper(std::make_shared<StackClient>(0), write(kPlhTestSchema));
    helper.enableDefaultValidators();
    helper.initPanels();

    const auto building = helper.getPanelLayoutCollectionsMap().at("Building");
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->origin()->path, m_dir.filePath("Schema.json").toStdWString());
    ASSERT_NE(building->getPanel("geometry"), nullptr);
    EXPECT_EQ(plhRowNames(*building->getPanel("geometry")), (std::vector<std::string>{"Height", "Diameter"}));
    EXPECT_EQ(plhRowNames(*building->getPanel("attributes")), (std::vector<std::string>{"Name", "Grade"}));
    EXPECT_EQ(helper.getPanelLayoutCollectionsMap().count("DefaultPanelLayout"), 0u);

    const auto road = helper["Road"];
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(plhRowNames(*road->getPanel("attributes")), (std::vector<std::string>{"Name", "Station", "Lanes", "Weird"}));
    // Alike rows: each descriptor has its own configuration (its own row
    // and binding), made from one recipe.
    const auto buildingName = building->getPanel("attributes")->getProperty("Name");
    const auto roadName = road->getPanel("attributes")->getProperty("Name");
    EXPECT_NE(buildingName->rowConfig(), roadName->rowConfig());
    EXPECT_EQ(roadName->rowConfig()->title()->getValue(), Dom("Name"));
    EXPECT_NE(buildingName->rowConfig()->row(), roadName->rowConfig()->row());

    // Rows that differ only in their limits keep their own; the unknown
    // control is a text field.
    const auto lanes = road->getPanel("attributes")->getProperty("Lanes")->rowConfig();
    EXPECT_EQ(lanes->getProperty("maximum")->getValue(), Dom(8));
    EXPECT_EQ(helper["Lane"]->getPanel("attributes")->getProperty("Lanes")->rowConfig()->getProperty("maximum")->getValue(),
              Dom(4));
    EXPECT_TRUE(log.contains(L"Unknown representation Hologram."));
    // A style picker without its factory gets no row at all.
    EXPECT_TRUE(log.contains(L"StylePickerCallback factory not registered"));
    EXPECT_TRUE(road->getPanel("type")->properties().empty());

    // A formatter and read-only state from the definition.
    const auto station = road->getPanel("attributes")->getProperty("Station");
    EXPECT_FALSE(station->rowConfig()->editable()->getValue().asBool(true));
    EXPECT_EQ(station->toViewHandlers().size(), 1u);

    EXPECT_EQ(helper["Nope"], nullptr);
    EXPECT_EQ(helper.getPanelLayoutCollectionsMap().count("Nope"), 1u);
}

// Faceted picker rows take their picture, actions and value hook from the
// factory's handler; without one the property gets no row.
TEST_F(PlhTest, FacetedPickerRowsUseTheirHandler)
{
    const char* const schema = R"({
      "PropertyDefinitions": {"Facet": {"CaptionText": "Facet", "Representation": "DecorationLinkImage"}},
      "AssetList": {"Road": {"Panels": {"type": {"Facet": "Facet", "Other": "Facet"}}}}
    })";
    struct Handler : uiplatform::controls::ILinkImageCallbackHandler {
        void provideImage(const RowConfig&, const std::string&, std::string& linkText, QPixmap&,
                          std::string&) override
        {
            linkText = "picked";
        }
        void onSecondRowAction(const RowConfig&) override {}
        void onFirstRowAction(const RowConfig&) override {}
        void onValueChanged(const Platform::Properties::Property*, const Dom& value) override { values.push_back(value); }
        std::vector<Dom> values;
    };
    struct Factory : ILinkImageCallbackFactory {
        std::shared_ptr<uiplatform::controls::ILinkImageCallbackHandler>
        createCallbackHandler(const std::string& name, const std::string& representation) override
        {
            EXPECT_EQ(representation, "DecorationLinkImage");
            return name == "Facet" ? handler : nullptr;
        }
        std::shared_ptr<Handler> handler = std::make_shared<Handler>();
    };

    {
        oriv::test::LogCapture log(Log::Warning);
        PanelLayoutHelper helper(std::make_shared<StackClient>(0), write(schema));
        helper.initPanels();
        EXPECT_TRUE(log.contains(L"LinkImage factory not registered"));
        EXPECT_TRUE(helper["Road"]->getPanel("type")->properties().empty());
    }

    oriv::test::LogCapture log(Log::Warning);
    const auto factory = std::make_shared<Factory>();
    PanelLayoutHelper helper(std::make_shared<StackClient>(0), write(schema));
    helper.registerFacetedPickerCallbackFactory(factory);
    helper.initPanels();
    const auto panel = helper["Road"]->getPanel("type");
    ASSERT_NE(panel, nullptr);
    const auto facet = panel->getProperty("Facet");
    ASSERT_NE(facet, nullptr);
    facet->rowConfig()->value()->setValue(Dom("Brick"));
    ASSERT_EQ(factory->handler->values.size(), 1u);
    EXPECT_EQ(factory->handler->values[0], Dom("Brick"));
    EXPECT_TRUE(log.contains(L"LinkImage Callback for type : Other missing"));
}

TEST_F(PlhTest, BoundRowsShowTheValidatorsMessages)
{
    PanelLayoutHelper helper(std::make_shared<StackClient>(0), write(kPlhTestSchema));
    helper.enableDefaultValidators();
    helper.initPanels();
    const auto geometry = helper["Building"]->getPanel("geometry");

    test::PanelTestViewModel model;
    const Dom yes(true);
    auto height = model.add("Height", Dom(5.0), &yes);
    auto diameter = model.add("Diameter", Dom(2.0), &yes);
    for (const auto& descriptor : geometry->properties())
        ASSERT_TRUE(descriptor->bind("geometry", model));

    // The real control of each row, typed into as a user would.
    const auto heightRow = geometry->getProperty("Height")->rowConfig();
    const auto heightControl = heightRow->row()->getLastChild();
    ASSERT_NE(heightControl, nullptr);
    EXPECT_TRUE(heightRow->editable()->getValue().asBool());
    heightControl->getProperty("value")->setValue(Dom("-2"));
    EXPECT_EQ(height->getValue(), Dom(5.0));
    std::vector<IValidator::TraceEntry> trace;
    EXPECT_EQ(IValidator::TraceAndCollect(heightControl->getProperty("value").get(), &trace), IValidator::Warning);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front().second, "Enter a positive value");

    heightControl->getProperty("value")->setValue(Dom("7.5"));
    EXPECT_DOUBLE_EQ(height->getValue().asDouble(), 7.5);

    const auto diameterControl = geometry->getProperty("Diameter")->rowConfig()->row()->getLastChild();
    diameterControl->getProperty("value")->setValue(Dom("0"));
    EXPECT_EQ(diameter->getValue(), Dom(2.0));
    trace.clear();
    IValidator::TraceAndCollect(diameterControl->getProperty("value").get(), &trace);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(QString::fromStdString(trace.front().second).left(22), "Enter a value between ");
    EXPECT_TRUE(QString::fromStdString(trace.front().second).contains("10"));
}

TEST_F(PlhTest, LoopingSchemaIsRefusedWithItsWarning)
{
    oriv::test::LogCapture log(Log::Warning);
    PanelLayoutHelper helper(nullptr, write(R"({
      "PropertyDefinitions": {"Name": {"CaptionText": "Name", "Representation": "TextField"}},
      "AssetList": {"A": {"Extends": "B", "Panels": {"attributes": {"Name": "Name"}}},
                    "B": {"Extends": "A"}}})"));
    helper.initPanels();
    EXPECT_TRUE(log.contains(L"Parser refused Extends A of A: the chain loops!"));
    EXPECT_TRUE(log.contains(L"Parser refused Extends B of B: the chain loops!"));
    EXPECT_EQ(plhRowNames(*helper["A"]->getPanel("attributes")), std::vector<std::string>{"Name"});
    EXPECT_EQ(plhRowNames(*helper["B"]->getPanel("attributes")), std::vector<std::string>{"Name"});
}

TEST_F(PlhTest, ShippedSchemasBuild)
{
    for (const char* file : {"CorePanelSchema.json", "MultiFeaturePanelSchema.json"}) {
        const QString path = oriv::test::fuzzSourceRoot() + "/AppFolder/data/Resources/styles/panels/" + file;
        oriv::test::LogCapture log(Log::Warning);
        PanelLayoutHelper helper(nullptr, path.toStdWString());
        auto group = Platform::Properties::SimpleValidatorGroup::Create(
            [](const Platform::Properties::AbstractValidatorGroup::Validators&, std::string&) { return true; }, true);
        helper.registerValidatorGroup("RoofHeight", group, true);
        helper.registerLinkfieldCallback("advanced", "ToolTip", [](const RowConfig&) {});
        helper.registerSliderDraggedCallback("attributes", "OPACITY", [](const Dom&) {});
        helper.enableDefaultValidators();
        helper.initPanels();
        EXPECT_FALSE(helper.getPanelLayoutCollectionsMap().empty()) << file;
        EXPECT_FALSE(log.contains(L"Unknown representation")) << file;
        EXPECT_FALSE(log.contains(L"not found")) << file;
        EXPECT_FALSE(log.contains(L"Parser")) << file;
    }
}

TEST(PanelLayoutHelperTest, AddPropertyToPanelByValueType)
{
    oriv::test::app();
    PanelLayoutTemplate panel("attributes");
    int callbacks = 0;
    const struct {
        int type;
        const char* name;
    } cases[] = {{0, "Flag"}, {2, "When"}, {4, "Length"}, {6, "Count"}, {-2, "Text"}};
    for (const auto& c : cases) {
        StackClientPropertyDef def(c.name, c.name, c.type, UT_Length);
        def.setPropertyCB([&](const std::string&, PanelLayoutTemplate*) { ++callbacks; });
        PanelLayoutHelper::AddPropertyToPanel(&def, &panel);
        PanelLayoutHelper::AddPropertyToPanel(&def, &panel);
    }
    EXPECT_EQ(callbacks, 10);
    ASSERT_EQ(panel.properties().size(), 5u);
    EXPECT_EQ(panel.customProperties().size(), 5u);
    EXPECT_EQ(panel.getProperty("When")->rowConfig()->getProperty("dateformat")->getValue(), Dom("dd-MMM-yyyy"));
}

} // namespace
} // namespace kvon
