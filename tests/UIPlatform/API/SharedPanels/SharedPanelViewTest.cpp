// The view of a shared panel on a real stack feature: its stack panel's
// title, defaults from the stack configuration, and the rows it shows.

#include <UIPlatform/API/SharedPanels/SharedPanelView.h>

#include "../impl/Stack/StackTestSupport.h"

#include <UIPlatform/API/Row.h>
#include <UIPlatform/API/Section.h>
#include <UIPlatform/API/SharedPanels/RowConfig.h>
#include <UIPlatform/API/impl/Stack/StackConfig.h>
#include <UIPlatform/API/impl/Stack/StackFeature.h>
#include <UIPlatform/API/impl/Stack/StackPanel.h>
#include <UIPlatform/API/service/ModelUIState.h>

#include <gtest/gtest.h>

namespace {

using kvon::SharedPanel;
using kvon::SharedPanelView;
using kvon::StackFeature;
using kvon::uiplatform::service::UIPlatform;

// Stands in for the stack feature's own call of setRows.
class SharedPanelViewTestPanel : public SharedPanel {
public:
    // Hands over the real view factory, so registering the panel with the feature builds a
    // SharedPanelView.
    SharedPanelViewTestPanel(const std::string& tag, const std::string& name)
        : SharedPanel(tag, name, &SharedPanelView::Create)
    {
    }
    using SharedPanel::setRows;
};

class SharedPanelViewTest : public oriv::test::stack::StackFixture {
protected:
    // The order matters: the base fixture provides root, the feature is built on it, and only then
    // is it registered. The UI state is set anew for each test because UIPlatform::Instance() is
    // shared between them.
    void SetUp() override
    {
        StackFixture::SetUp();
        feature = std::make_shared<StackFeature>(root);
        ASSERT_TRUE(UIPlatform::Instance().registerFeature(feature));
        UIPlatform::Instance().setUIState(std::make_shared<kvon::uiplatform::service::ModelUIState>());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The feature leaves the platform and is released before the base
        // fixture takes down what it was built on.
        UIPlatform::Instance().unregisterFeature(StackFeature::FEATURE_NAME);
        feature.reset();
        StackFixture::TearDown();
    }

    // Creates and registers a panel in one step. The position is set first because registration
    // already creates the view, which can then find it.
    std::shared_ptr<SharedPanelViewTestPanel> registered(const std::string& tag, const std::string& after = "")
    {
        auto panel = std::make_shared<SharedPanelViewTestPanel>(tag, "Lane data");
        panel->setTagDefaultPositionAfter(after);
        EXPECT_TRUE(feature->registerSharedPanel(panel));
        return panel;
    }
    // Needs a registered panel: before registration and after unregistering, getPanelView() is
    // null.
    static kvon::StackPanel& stackPanel(const SharedPanel& panel) { return panel.getPanelView()->panel(); }
    // Lists the rows in the order of the panel's last section. A child that is no Row becomes a
    // null entry, so it makes the comparison fail instead of being passed over.
    static std::vector<kvon::uiplatform::panel::Row*> shownRows(const SharedPanel& panel)
    {
        std::vector<kvon::uiplatform::panel::Row*> rows;
        for (const auto& child : stackPanel(panel).getLastSection()->getChildren())
            rows.push_back(dynamic_cast<kvon::uiplatform::panel::Row*>(child.get()));
        return rows;
    }

    std::shared_ptr<StackFeature> feature;
};

TEST_F(SharedPanelViewTest, TitleFollowsTheDisplayNameAndAnUnknownTagGetsAConfigEntry)
{
    // Makes sure that the entry found further down was added by the registration and was not there
    // from the start.
    ASSERT_EQ(feature->getConfig().findPanelConfig("lane_data"), nullptr);
    auto panel = registered("lane_data", "geometry");
    ASSERT_NE(panel->getPanelView(), nullptr);
    kvon::StackPanel& shown = stackPanel(*panel);
    EXPECT_EQ(shown.getName(), "lane_data");
    EXPECT_EQ(shown.title()->getValue(), kvon::Dom("Lane data"));
    panel->setDisplayName("Lanes");
    EXPECT_EQ(shown.title()->getValue(), kvon::Dom("Lanes"));

    const kvon::StackConfig::PanelConfig* entry = feature->getConfig().findPanelConfig("lane_data");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->collapsed);
    EXPECT_FALSE(shown.isCollapsedDefault());
    // The panel's default sort key must be the one in the new entry, so that the panel and the
    // stack configuration agree on its place.
    EXPECT_EQ(shown.getStackSortKeyDefault(), entry->stackSortKey);
}

TEST_F(SharedPanelViewTest, RowsReplaceThePanelsRowsAndDecideItsVisibility)
{
    auto panel = registered("lane_data");
    kvon::StackPanel& shown = stackPanel(*panel);
    auto width = kvon::RowConfig::Textfield("width", "Width");
    auto count = kvon::RowConfig::Textfield("count", "Count");
    auto name = kvon::RowConfig::Textfield("name", "Name");

    panel->setRows({width, count});
    EXPECT_EQ(shownRows(*panel), (std::vector<kvon::uiplatform::panel::Row*>{width->row().get(), count->row().get()}));
    EXPECT_TRUE(shown.getVisible());

    // The same rows again leave the section as it is.
    const auto before = shown.getLastSection()->getChildren();
    panel->setRows({width, count});
    EXPECT_EQ(shown.getLastSection()->getChildren(), before);
    EXPECT_TRUE(shown.getVisible());

    // Width is kept but moves from first to second place, and count goes. The section follows the
    // order of the new list, not the order in which rows were first shown.
    panel->setRows({name, width});
    EXPECT_EQ(shownRows(*panel), (std::vector<kvon::uiplatform::panel::Row*>{name->row().get(), width->row().get()}));

    // No rows hides the whole panel, and the next non-empty list shows it again without a new
    // registration.
    panel->setRows({});
    EXPECT_TRUE(shownRows(*panel).empty());
    EXPECT_FALSE(shown.getVisible());
    panel->setRows({count});
    EXPECT_TRUE(shown.getVisible());
}

TEST_F(SharedPanelViewTest, UnregisteringHidesThePanel)
{
    auto panel = registered("lane_data");
    panel->setRows({kvon::RowConfig::Textfield("width", "Width")});
    // Taken before unregistering, since the panel has no view to ask afterwards. The pointer is
    // not used once the panel is unregistered.
    kvon::StackPanel* shown = &stackPanel(*panel);
    EXPECT_TRUE(shown->getVisible());
    // Records changes from now on, so the single false shows that the panel was hidden, and only
    // once, on its way out.
    std::vector<kvon::Dom> visible;
    auto c = shown->getProperty("visible")->valueChanged.connect(
        [&](const kvon::Platform::Properties::Property*, const kvon::Dom& value) { visible.push_back(value); });
    ASSERT_TRUE(feature->unregisterSharedPanel("lane_data"));
    EXPECT_EQ(visible, std::vector<kvon::Dom>{kvon::Dom(false)});
    EXPECT_EQ(panel->getPanelView(), nullptr);
    // Rows set afterwards reach no view.
    panel->setRows({});
}

} // namespace
