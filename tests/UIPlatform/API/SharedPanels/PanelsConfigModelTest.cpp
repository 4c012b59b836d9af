// The attribute customization mode on a real stack: toggle rows per
// property, the change count behind the Reset button, the search boxes that
// move properties between panels, and Save writing the user's choice into
// the client's templates, the user settings and the custom panel file.
#include "../impl/Stack/StackTestSupport.h"
#include "PanelTestViewModel.h"

#include <UIPlatform/API/SearchComboBox.h>
#include <UIPlatform/API/SearchComboBoxItem.h>
#include <UIPlatform/API/SearchComboBoxItemList.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplatesCollection.h>
#include <UIPlatform/API/SharedPanels/PanelsConfigModel.h>
#include <UIPlatform/API/SharedPanels/PanelsConfigPropertyDefList.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/SharedPanels/SharedPanel.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QElapsedTimer>

namespace {

using kvon::Dom;
using kvon::PanelsConfigModel;
using Property = kvon::Platform::Properties::Property;
using kvon::StackFeature;
using kvon::uiplatform::service::UIPlatform;

// A client as the stack feature will drive it: the show happens later on
// the main thread, after the stored customisation was read.
class PcmTestClient : public kvon::StackClient {
public:
    PcmTestClient(std::wstring customFile, bool customizable)
        : StackClient(0), m_customFile(std::move(customFile)), m_customizable(customizable)
    {
    }
    void getAvailableProperties(std::vector<kvon::StackClientPropertyDef>& properties) override
    {
        properties.emplace_back("Material", "Material", 9, static_cast<kvon::UnitType>(0));
        properties.emplace_back("Colour", "Colour", 9, static_cast<kvon::UnitType>(0));
    }
    bool allowCustomization() const override { return m_customizable; }
    std::wstring customPanelSchemaJsonFilename() override { return m_customFile; }
    void showPanelsAsync(kvon::PanelLayoutTemplatesCollection* panels, kvon::IViewModelHelper* viewModel,
                         std::function<void()> shown) override
    {
        const int generation = ++shows;
        StackClient::showPanelsAsync(panels, viewModel, [this, generation, panels, viewModel, shown] {
            panels->loadCustomConfig();
            panels->loadSettings();
            for (const auto& panel : panels->panels())
                panel->show(*this, *viewModel);
            shownGeneration = generation;
            if (shown)
                shown();
        });
    }
    // The stack feature runs the last request in its idle pass.
    bool settled() const { return shownGeneration == shows; }
    int shows = 0;
    int shownGeneration = 0;

private:
    std::wstring m_customFile;
    bool m_customizable;
};

class PcmTest : public oriv::test::stack::StackFixture {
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
        ASSERT_NE(kvon::uiplatform::stack::Stack::Instance(), nullptr);
        const Dom yes(true);
        for (const char* name : {"Name", "Height", "Floors", "Area", "Phase"})
            model.add(name, Dom(1), &yes);
    }
    void TearDown() override
    {
        config.reset();
        panels.reset();
        if (client)
            feature->unregisterStackClient(client);
        client.reset();
        UIPlatform::Instance().unregisterFeature(StackFeature::FEATURE_NAME);
        feature.reset();
        StackFixture::TearDown();
        settings.reset();
    }

    // Two panels: "pcm_general" (Name, Height, Floors not hideable, Area
    // dynamic) and "pcm_extra" (Phase, switched off by the user before).
    void makeClient(bool customizable)
    {
        client = std::make_shared<PcmTestClient>(dir.filePath(QStringLiteral("custom/CustomPanelSchema.json"))
                                                     .toStdWString(),
                                                 customizable);
        feature->registerStackClient(client);
        panels = std::make_shared<kvon::PanelLayoutTemplatesCollection>(client);
        auto general = panels->addPanel("pcm_general", "General", "");
        general->add(kvon::RowConfig::Textfield("Name", "Name"));
        general->add(kvon::RowConfig::Textfield("Height", "Height"));
        general->add(kvon::RowConfig::Textfield("Floors", "Floors")).setHidable(false);
        general->add(kvon::RowConfig::Textfield("Area", "Area")).setDynamic(true);
        auto extra = panels->addPanel("pcm_extra", "Extra", "pcm_general");
        extra->add(kvon::RowConfig::Textfield("Phase", "Phase")).setIgnored(true);
        panels->showPanelsAsync(model, nullptr);
        settle();
    }

    void startMode()
    {
        config = std::make_unique<PanelsConfigModel>(client);
        bool done = false;
        config->showConfigPanels([&done] { done = true; });
        settle();
        ASSERT_TRUE(done);
    }

    // Until the stack feature has shown the last request (bounded).
    void settle() const
    {
        QElapsedTimer clock;
        clock.start();
        while (client && !client->settled() && clock.elapsed() < oriv::test::hangTimeout.count())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        ASSERT_TRUE(!client || client->settled());
    }

    kvon::StackPanel& panelOf(const std::string& tag) const
    {
        return feature->getSharedPanel(tag)->getPanelView()->panel();
    }
    std::vector<std::string> rowNames(const std::string& tag) const
    {
        std::vector<std::string> names;
        for (const auto& row : config->configPanels()->getPanel(tag)->properties())
            names.push_back(row->propertyName());
        return names;
    }
    std::shared_ptr<Property> toggle(const std::string& name) const
    {
        const auto property = config->getProperty(name, std::string());
        return property ? property->value() : nullptr;
    }
    kvon::uiplatform::SearchComboBoxItemList* comboList(const std::string& tag) const
    {
        const auto row = config->configPanels()->getPanel(tag)->getProperty(PanelsConfigModel::SearchBoxName);
        if (!row)
            return nullptr;
        auto box = std::dynamic_pointer_cast<kvon::uiplatform::controls::SearchComboBox>(
            row->rowConfig()->row()->getLastChild());
        return box ? box->getData().get() : nullptr;
    }
    std::vector<std::string> comboKeys(const std::string& tag) const
    {
        std::vector<std::string> keys;
        if (auto* list = comboList(tag))
            for (const auto& item : list->data())
                keys.push_back(item->id());
        return keys;
    }
    QPushButton* manageButton(const char* name) const
    {
        return column()->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void clickEnableButton(const std::string& tag) const
    {
        auto* button = panelOf(tag).getQWidget()->findChild<QPushButton*>(QStringLiteral("m_PanelEnableButton"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }

    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;
    std::shared_ptr<StackFeature> feature;
    std::shared_ptr<PcmTestClient> client;
    std::shared_ptr<kvon::PanelLayoutTemplatesCollection> panels;
    kvon::test::PanelTestViewModel model;
    std::unique_ptr<PanelsConfigModel> config;
};

TEST_F(PcmTest, ToggleRowsMirrorTheClientTemplates)
{
    makeClient(false);
    startMode();
    EXPECT_EQ(std::string(config->assetID()), "CONFIG_TestAsset");
    EXPECT_FALSE(config->hasAvailableProperties());
    EXPECT_EQ(config->propertyDefinitions(), nullptr);
    // The dynamic row gets no toggle row; no search box without customization.
    EXPECT_EQ(rowNames("pcm_general"), (std::vector<std::string>{"Name", "Height", "Floors"}));
    EXPECT_EQ(rowNames("pcm_extra"), (std::vector<std::string>{"Phase"}));
    EXPECT_TRUE(config->hasData());
    EXPECT_EQ(config->getProperty("Area", std::string()), nullptr);
    EXPECT_EQ(toggle("Name")->getValue(), Dom(true));
    EXPECT_EQ(toggle("Phase")->getValue(), Dom(false));
    // A row that is not hideable cannot be switched.
    const auto floors = config->configPanels()->getPanel("pcm_general")->getProperty("Floors");
    EXPECT_EQ(floors->rowConfig()->editable()->getValue(), Dom(false));
    EXPECT_EQ(config->configPanels()->getPanel("pcm_general")->getProperty("Name")->rowConfig()->editable()->getValue(),
              Dom(true));
    // The ignored row is one departure; the configuration panels are the
    // client's shared panels, shown with the toggle rows.
    EXPECT_EQ(config->changeCount(), 1);
    EXPECT_EQ(feature->getSharedPanel("pcm_general")->getRows().size(), 3u);
    EXPECT_TRUE(panelOf("pcm_general").isEnableButtonChecked());
    EXPECT_FALSE(config->settingsChanged());

    PanelsConfigModel empty(nullptr);
    EXPECT_FALSE(empty.hasData());
    EXPECT_FALSE(empty.settingsChanged());
}

TEST_F(PcmTest, TogglesAndEnableButtonsDriveTheChangeCount)
{
    makeClient(false);
    startMode();
    QPushButton* reset = manageButton("m_manageModeResetButton");
    QPushButton* save = manageButton("m_manageModeSaveButton");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_TRUE(reset->isEnabled());

    ASSERT_TRUE(toggle("Phase")->setValue(Dom(true)));
    EXPECT_EQ(config->changeCount(), 0);
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(config->settingsChanged());

    ASSERT_TRUE(toggle("Name")->setValue(Dom(false)));
    EXPECT_EQ(config->changeCount(), 1);
    EXPECT_TRUE(reset->isEnabled());
    ASSERT_TRUE(toggle("Name")->setValue(Dom(true)));
    ASSERT_TRUE(toggle("Phase")->setValue(Dom(false)));
    EXPECT_FALSE(config->settingsChanged());

    clickEnableButton("pcm_extra");
    EXPECT_FALSE(panelOf("pcm_extra").isEnableButtonChecked());
    EXPECT_EQ(config->changeCount(), 2);
    EXPECT_TRUE(config->settingsChanged());
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(PcmTest, SaveWritesTheChoiceAndRestoreShowsTheClientPanels)
{
    makeClient(false);
    startMode();
    ASSERT_TRUE(toggle("Height")->setValue(Dom(false)));
    ASSERT_TRUE(toggle("Phase")->setValue(Dom(true)));
    clickEnableButton("pcm_general");
    config->storeSettings();
    EXPECT_FALSE(config->settingsChanged());
    EXPECT_FALSE(panels->getPanel("pcm_general")->isEnabled());
    EXPECT_TRUE(panels->getPanel("pcm_general")->getProperty("Height")->isIgnored());
    EXPECT_FALSE(panels->getPanel("pcm_extra")->getProperty("Phase")->isIgnored());
    // The dynamic row is kept although it has no toggle row.
    EXPECT_NE(panels->getPanel("pcm_general")->getProperty("Area"), nullptr);

    config->restoreStack();
    settle();
    EXPECT_EQ(client->getPanels(), panels.get());
    EXPECT_EQ(client->getViewModelHelper(), &model);
    EXPECT_EQ(feature->getSharedPanel("pcm_extra")->getRows().size(), 1u);
    config.reset();

    // Read back from the user settings by a fresh copy of the templates.
    auto again = std::make_shared<kvon::PanelLayoutTemplatesCollection>(*panels);
    again->getPanel("pcm_general")->getProperty("Height")->setIgnored(false);
    again->showPanelsAsync(model, nullptr);
    settle();
    ASSERT_TRUE(again->loadSettings());
    EXPECT_FALSE(again->getPanel("pcm_general")->isEnabled());
    EXPECT_TRUE(again->getPanel("pcm_general")->getProperty("Height")->isIgnored());
}

TEST_F(PcmTest, SearchBoxesMovePropertiesBetweenPanels)
{
    makeClient(true);
    startMode();
    ASSERT_TRUE(config->hasAvailableProperties());
    ASSERT_NE(config->propertyDefinitions(), nullptr);
    EXPECT_EQ(rowNames("pcm_general").front(), PanelsConfigModel::SearchBoxName);
    // A panel lists its own properties (checked) and the free ones.
    EXPECT_EQ(comboKeys("pcm_general"),
              (std::vector<std::string>{"Area", "Colour", "Floors", "Height", "Material", "Name"}));
    EXPECT_EQ(comboKeys("pcm_extra"), (std::vector<std::string>{"Colour", "Material", "Phase"}));
    EXPECT_TRUE(comboList("pcm_extra")->getItem("Phase")->getChecked());
    EXPECT_FALSE(comboList("pcm_extra")->getItem("Colour")->getChecked());
    const int before = config->changeCount();
    const int showsBefore = client->shows;

    comboList("pcm_general")->getItem("Material")->setChecked(true);
    settle();
    EXPECT_EQ(rowNames("pcm_general").back(), "Material");
    EXPECT_EQ(comboKeys("pcm_extra"), (std::vector<std::string>{"Colour", "Phase"}));
    EXPECT_TRUE(comboList("pcm_general")->getItem("Material")->getChecked());
    EXPECT_EQ(config->changeCount(), before + 1);
    EXPECT_GT(client->shows, showsBefore);
    EXPECT_TRUE(config->settingsChanged());
    // Toggling a row the user added leaves the count alone; the value sticks
    // when the property is taken out and put back.
    ASSERT_TRUE(toggle("Material")->setValue(Dom(false)));
    EXPECT_EQ(config->changeCount(), before + 1);

    comboList("pcm_general")->getItem("Material")->setChecked(false);
    settle();
    EXPECT_EQ(config->configPanels()->getPanel("pcm_general")->getProperty("Material"), nullptr);
    EXPECT_EQ(config->changeCount(), before);
    EXPECT_EQ(comboKeys("pcm_extra"), (std::vector<std::string>{"Colour", "Phase", "Material"}));
    EXPECT_FALSE(comboList("pcm_general")->getItem("Material")->getChecked());

    comboList("pcm_extra")->getItem("Material")->setChecked(true);
    settle();
    EXPECT_EQ(rowNames("pcm_extra").back(), "Material");
    EXPECT_EQ(toggle("Material")->getValue(), Dom(false));
    EXPECT_EQ(comboKeys("pcm_general"), (std::vector<std::string>{"Area", "Colour", "Floors", "Height", "Name"}));

    // Unchecking a panel's own property takes its toggle row out.
    comboList("pcm_general")->getItem("Name")->setChecked(false);
    settle();
    EXPECT_EQ(config->configPanels()->getPanel("pcm_general")->getProperty("Name"), nullptr);

    // Save puts the new row into the client's template and the custom file,
    // and drops the row taken out; the dynamic row stays.
    config->storeSettings();
    EXPECT_EQ(panels->getPanel("pcm_general")->getProperty("Name"), nullptr);
    EXPECT_NE(panels->getPanel("pcm_general")->getProperty("Area"), nullptr);
    const auto added = panels->getPanel("pcm_extra")->getProperty("Material");
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isIgnored());
    QFile file(dir.filePath(QStringLiteral("custom/CustomPanelSchema.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Material")) << text.constData();
    EXPECT_TRUE(text.contains("pcm_extra")) << text.constData();
}

// Moving a property shows the panels again; the panel the user switched off
// must stay off, or Save would silently keep it on.
TEST_F(PcmTest, ShowAfterAMoveKeepsTheUsersEnableChoice)
{
    makeClient(true);
    startMode();
    clickEnableButton("pcm_extra");
    const int count = config->changeCount();
    comboList("pcm_general")->getItem("Colour")->setChecked(true);
    settle();
    EXPECT_FALSE(panelOf("pcm_extra").isEnableButtonChecked());
    EXPECT_TRUE(panelOf("pcm_general").isEnableButtonChecked());
    EXPECT_EQ(config->changeCount(), count + 1);
    config->storeSettings();
    EXPECT_FALSE(panels->getPanel("pcm_extra")->isEnabled());
    EXPECT_TRUE(panels->getPanel("pcm_general")->isEnabled());
}

} // namespace
