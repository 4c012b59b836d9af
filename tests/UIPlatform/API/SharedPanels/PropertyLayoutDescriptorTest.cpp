#include "PanelTestViewModel.h"

#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/SharedPanels/PanelLayoutTemplate.h>
#include <UIPlatform/API/SharedPanels/PropertyLayoutDescriptor.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackClient.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Properties/SimpleValidator.h>

#include "common/TestSupport.h"

#include <gtest/gtest.h>

namespace kvon {
namespace {

using Platform::Properties::IValidator;
using Platform::Properties::SimpleValidator;
using uiplatform::service::UIPlatform;

class PldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oriv::test::app();
        m_length = UIPlatform::GetUnit(UT_Length);
        UIPlatform::SetUnit(UT_Length, UOM_Meter);
    }
    void TearDown() override { UIPlatform::SetUnit(UT_Length, m_length); }

    std::shared_ptr<RowConfig> m_config = RowConfig::Textfield("Height", "Height");
    PropertyLayoutDescriptor m_descriptor{m_config};
    test::PanelTestViewModel m_model;

private:
    Unit m_length = UOM_Meter;
};

TEST_F(PldTest, UnitConvertersOnlyWhenUnitsDiffer)
{
    m_descriptor.addUnitConverters(UT_Length, UOM_None, UOM_None);
    EXPECT_TRUE(m_descriptor.toViewHandlers().empty());
    EXPECT_TRUE(m_descriptor.fromViewHandlers().empty());

    UIPlatform::SetUnit(UT_Length, UOM_Foot);
    m_descriptor.addUnitConverters(UT_Length, UOM_None, UOM_None);
    EXPECT_EQ(m_descriptor.toViewHandlers().size(), 1u);
    EXPECT_EQ(m_descriptor.fromViewHandlers().size(), 1u);

    // Bound: 3.048 m reaches the row as 10 ft, 20 ft goes back as 6.096 m.
    auto height = m_model.add("Height", Dom(3.048));
    ASSERT_TRUE(m_descriptor.bind("geometry", m_model));
    EXPECT_NEAR(m_config->value()->getValue().asDouble(), 10.0, 1e-9);
    m_config->value()->setValue(Dom(20.0));
    EXPECT_NEAR(height->getValue().asDouble(), 6.096, 1e-9);
}

TEST_F(PldTest, ValidatorPlacementAndMixedValues)
{
    auto refuseAll = SimpleValidator::Create([](const Dom&) { return false; }, "never", true);
    auto other = SimpleValidator::Create([](const Dom&) { return true; }, "", false);
    m_descriptor.addHandler(other, PropertyLayoutDescriptor::Both, false);
    EXPECT_EQ(m_descriptor.toViewHandlers().back(), m_descriptor.fromViewHandlers().back());
    m_descriptor.addValidator(refuseAll, false, true);
    ASSERT_EQ(m_descriptor.toViewHandlers().size(), 2u);
    EXPECT_EQ(m_descriptor.fromViewHandlers().front(), refuseAll);

    // A mixed selection (an array) reaches the row although the validator
    // refuses every single value.
    Dom mixed = Dom::Array();
    mixed.append(1);
    mixed.append(2);
    auto height = m_model.add("Height", mixed);
    ASSERT_TRUE(m_descriptor.bind("geometry", m_model));
    EXPECT_TRUE(m_config->value()->getValue().isArray());
    m_config->value()->setValue(Dom(4.0));
    EXPECT_TRUE(height->getValue().isArray());
}

TEST_F(PldTest, BindingRulesAndEditability)
{
    int binds = 0;
    m_descriptor.onBind([&](const std::string& tag, IViewModelHelper&, const RowConfig* c) {
        EXPECT_EQ(tag, "geometry");
        EXPECT_EQ(c, m_config.get());
        ++binds;
    });
    EXPECT_TRUE(m_descriptor.isBoundWithModel());
    EXPECT_FALSE(m_descriptor.bind("geometry", m_model));
    EXPECT_EQ(binds, 0);

    // No editable property in the model: an editable row becomes read-only.
    m_descriptor.setEditable(true, false);
    m_model.add("Height", Dom(1.0));
    EXPECT_TRUE(m_descriptor.bind("geometry", m_model));
    EXPECT_EQ(binds, 1);
    EXPECT_FALSE(m_config->editable()->getValue().asBool());
    EXPECT_EQ(m_model.recordedConnectionCount(), 1u);

    // Keep-editable leaves it alone.
    m_descriptor.setEditable(true, true);
    EXPECT_TRUE(m_descriptor.bind("geometry", m_model));
    EXPECT_TRUE(m_config->editable()->getValue().asBool());

    // The model's editable state drives the row.
    PropertyLayoutDescriptor followed(RowConfig::Textfield("Width", "Width"));
    const Dom yes(true);
    m_model.add("Width", Dom(2.0), &yes);
    followed.setEditable(true, false);
    EXPECT_TRUE(followed.bind("geometry", m_model));
    EXPECT_TRUE(followed.rowConfig()->editable()->getValue().asBool());
    m_model.getProperty("Width", "")->editable()->setValue(Dom(false));
    EXPECT_FALSE(followed.rowConfig()->editable()->getValue().asBool());

    // Not bindable: nothing bound, the callback still runs.
    m_descriptor.setNotBindabledWithModel(true);
    EXPECT_FALSE(m_descriptor.isBoundWithModel());
    const size_t recorded = m_model.recordedConnectionCount();
    EXPECT_TRUE(m_descriptor.bind("geometry", m_model));
    EXPECT_EQ(binds, 3);
    EXPECT_EQ(m_model.recordedConnectionCount(), recorded);
}

TEST_F(PldTest, CheckShownNeedsAPlacedRow)
{
    int shown = 0;
    m_descriptor.onShown([&](const std::string&, IViewModelHelper&, const RowConfig*) { ++shown; });
    EXPECT_FALSE(m_descriptor.checkShown("geometry", m_model));
    ASSERT_NE(m_config->row(), nullptr);
    EXPECT_FALSE(m_descriptor.checkShown("geometry", m_model));
    EXPECT_EQ(shown, 0);
}

TEST(PanelLayoutTemplateTest, InsertPlacesRowsAsTheExamplesShow)
{
    const auto names = [](const PanelLayoutTemplate& t) {
        std::vector<std::string> result;
        for (const auto& d : t.properties())
            result.push_back(d->rowConfig()->title()->getValue().asString());
        return result;
    };
    const auto threeRows = [] {
        PanelLayoutTemplate t("geometry");
        for (const char* n : {"a", "b", "c"})
            t.add(RowConfig::Generic([](const RowConfig&) { return nullptr; }, n));
        return t;
    };
    const auto newRow = [] { return RowConfig::Generic([](const RowConfig&) { return nullptr; }, "new"); };

    PanelLayoutTemplate byConfig = threeRows();
    byConfig.insert(newRow(), 2);
    EXPECT_EQ(names(byConfig), (std::vector<std::string>{"a", "b", "new", "c"}));

    PanelLayoutTemplate byDescriptor = threeRows();
    byDescriptor.insert(std::make_shared<PropertyLayoutDescriptor>(newRow()), 2);
    EXPECT_EQ(names(byDescriptor), (std::vector<std::string>{"a", "b", "c", "new"}));
    byDescriptor.insert(std::make_shared<PropertyLayoutDescriptor>(newRow()), 1);
    EXPECT_EQ(names(byDescriptor)[1], "new");

    PanelLayoutTemplate empty("x");
    empty.insert(newRow(), 5);
    EXPECT_EQ(empty.properties().size(), 1u);

    // A copy has its own descriptors on the same row configurations.
    PanelLayoutTemplate copy(byConfig);
    copy.properties()[0]->setIgnored(true);
    EXPECT_FALSE(byConfig.properties()[0]->isIgnored());
    EXPECT_EQ(copy.properties()[0]->rowConfig(), byConfig.properties()[0]->rowConfig());

    byConfig.properties()[1]->setConfigurable(true);
    ASSERT_EQ(byConfig.customProperties().size(), 1u);
    byConfig.removeProperties(byConfig.customProperties());
    EXPECT_EQ(names(byConfig), (std::vector<std::string>{"a", "new", "c"}));
}

TEST(PanelLayoutTemplateTest, ShowAndCreators)
{
    oriv::test::app();
    PanelLayoutTemplate panel("geometry");
    panel.setEnabled(false);
    test::PanelTestViewModel model;
    StackClient client(0);
    EXPECT_FALSE(panel.show(client, model));
    // Enabled, but no stack holds a shared panel of that tag.
    panel.setEnabled(true);
    panel.add(RowConfig::Textfield("Height", "Height"));
    model.add("Height", Dom(1.0));
    EXPECT_FALSE(panel.show(client, model));

    struct Creator : PanelLayoutTemplateCreator {
        std::shared_ptr<PanelLayoutTemplate> createLayoutTemplate() override
        {
            return std::make_shared<PanelLayoutTemplate>("contours");
        }
    };
    auto& factory = PanelLayoutTemplateCreatorFactory::Instance();
    const auto first = std::make_shared<Creator>();
    EXPECT_TRUE(factory.registerPanelLayoutTemplateCreator(1001, first));
    EXPECT_FALSE(factory.registerPanelLayoutTemplateCreator(1001, std::make_shared<Creator>()));
    EXPECT_EQ(factory.getPanelLayoutTemplateCreator(1001), first);
    EXPECT_EQ(factory.getPanelLayoutTemplateCreator(1002), nullptr);
}

} // namespace
} // namespace kvon
