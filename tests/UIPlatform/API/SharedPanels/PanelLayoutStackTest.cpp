// Panels built from a schema file, shown on a real stack feature: the rows
// reach the shared panels in schema order, and the user's choice of panels
// and rows is stored and read back.
#include "../impl/Stack/StackTestSupport.h"
#include "PanelTestViewModel.h"

#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutHelper.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/SharedPanels/SharedPanelView.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>
#include <UIPlatform/API/service/ModelUIState.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using kvon::Dom;
using kvon::StackFeature;
using kvon::uiplatform::service::UIPlatform;

const char* const kPlsTestSchema = R"({
  "PropertyDefinitions": {
    "Name": {"CaptionText": "Name", "Representation": "TextField"},
    "Height": {"CaptionText": "Height", "DataType": "DOUBLE", "UnitType": "LENGTHUNIT",
               "Representation": "TextField", "Validator": {"Type": "PositiveNumericValue"}},
    "Floors": {"CaptionText": "Floors", "DataType": "INT32", "Representation": "IntSpinBox", "Max": 80}
  },
  "AssetList": {
    "DefaultPanelLayout": {"Panels": {"attributes": {"Name": "Name"}}},
    "Building": {"Extends": "DefaultPanelLayout",
                 "Panels": {"geometry": {"Height": "Height", "Floors": "Floors", "Missing": "Name"},
                            "roof_data": {"Height": "Height"}}}
  }
})";

class PlsTest : public oriv::test::stack::StackFixture {
protected:
    void SetUp() override
    {
        StackFixture::SetUp();
        settings = std::make_unique<QSettings>(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
        UIPlatform::Shutdown();
        UIPlatform::Initialize(oriv::test::panels::shippedResources(), settings.get(), true, false);
        feature = std::make_shared<StackFeature>(root);
        ASSERT_TRUE(UIPlatform::Instance().registerFeature(feature));
        UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::ModelUIState>());

        const QString path = dir.filePath(QStringLiteral("BuildingPanelSchema.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kPlsTestSchema);
        file.close();
        client = feature->registerStackClient(0);
        helper = std::make_unique<kvon::PanelLayoutHelper>(client, path.toStdWString());
        helper->enableDefaultValidators();
        helper->initPanels();
    }
    void TearDown() override
    {
        helper.reset();
        if (client)
            feature->unregisterStackClient(client);
        client.reset();
        UIPlatform::Instance().unregisterFeature(StackFeature::FEATURE_NAME);
        feature.reset();
        StackFixture::TearDown();
        settings.reset();
    }

    static std::vector<std::string> plsShownNames(const kvon::SharedPanel& panel)
    {
        std::vector<std::string> names;
        for (const auto& child : panel.getPanelView()->panel().getLastSection()->getChildren()) {
            auto* row = dynamic_cast<kvon::uiplatform::panel::Row*>(child.get());
            names.push_back(row && row->getLastChild() ? row->getLastChild()->getName() : std::string());
        }
        return names;
    }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::shared_ptr<StackFeature> feature;
    std::shared_ptr<kvon::StackClient> client;
    std::unique_ptr<kvon::PanelLayoutHelper> helper;
};

TEST_F(PlsTest, TemplatesShowTheirRowsInSchemaOrder)
{
    const auto building = (*helper)["Building"];
    ASSERT_NE(building, nullptr);
    // A panel the stack does not know yet gets a shared panel with a view.
    const auto custom = feature->getSharedPanel("roof_data");
    ASSERT_NE(custom, nullptr);
    ASSERT_NE(custom->getPanelView(), nullptr);

    kvon::test::PanelTestViewModel model;
    const Dom yes(true);
    auto height = model.add("Height", Dom(12.5), &yes);
    model.add("Floors", Dom(4), &yes);
    int shown = 0;
    const auto geometry = building->getPanel("geometry");
    geometry->getProperty("Floors")->onShown(
        [&](const std::string& tag, kvon::IViewModelHelper&, const kvon::RowConfig*) {
            EXPECT_EQ(tag, "geometry");
            ++shown;
        });

    ASSERT_TRUE(geometry->show(*client, model));
    const auto shared = geometry->sharedPanel();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getRows().size(), 2u);
    ASSERT_NE(shared->getPanelView(), nullptr);
    // "Missing" has no view-model property: it is left out.
    EXPECT_EQ(plsShownNames(*shared), (std::vector<std::string>{"Height", "Floors"}));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(geometry->getProperty("Height")->rowConfig()->value()->getValue(), Dom(12.5));

    // A disabled template leaves the shared panel's rows as they were.
    geometry->setEnabled(false);
    EXPECT_FALSE(geometry->show(*client, model));
    EXPECT_EQ(shared->getRows().size(), 2u);
    (void)height;
}

TEST_F(PlsTest, PanelAndRowChoicesAreStoredPerAsset)
{
    kvon::test::PanelTestViewModel model;
    auto building = std::make_shared<kvon::PanelLayoutTemplatesCollection>(*(*helper)["Building"]);
    building->showPanelsAsync(model, nullptr);
    EXPECT_EQ(building->key(), "TestAsset");

    building->getPanel("attributes")->setEnabled(false);
    building->getPanel("geometry")->getProperty("Floors")->setIgnored(true);
    building->storeSettings();

    // Another collection of the same asset, as after a restart.
    auto again = std::make_shared<kvon::PanelLayoutTemplatesCollection>(*(*helper)["Building"]);
    again->showPanelsAsync(model, nullptr);
    ASSERT_TRUE(again->loadSettings());
    EXPECT_FALSE(again->getPanel("attributes")->isEnabled());
    EXPECT_TRUE(again->getPanel("geometry")->isEnabled());
    EXPECT_TRUE(again->getPanel("geometry")->getProperty("Floors")->isIgnored());
    EXPECT_FALSE(again->getPanel("geometry")->getProperty("Height")->isIgnored());

    again->resetSettings();
    EXPECT_TRUE(again->getPanel("attributes")->isEnabled());
    EXPECT_FALSE(again->getPanel("geometry")->getProperty("Floors")->isIgnored());
    EXPECT_FALSE(again->loadSettings());
}

} // namespace
