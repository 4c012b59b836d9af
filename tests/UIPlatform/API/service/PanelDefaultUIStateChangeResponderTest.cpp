/*
 * Checks how a panel's visibility follows the process-wide UI state. The fixture's helpers push a
 * home or model state into the platform, and the responder attached to the panel hides it, shows
 * it or refuses a request to show it. The order of state changes matters: the first one, out of
 * the undefined state, does not hide a visible panel, so tests that expect hiding go through home
 * and model first.
 */
#include <UIPlatform/API/service/PanelDefaultUIStateChangeResponder.h>

#include "UIPlatform/API/PanelTestSupport.h"

#include <UIPlatform/API/service/HomeUIState.h>
#include <UIPlatform/API/service/ModelUIState.h>

#include <gtest/gtest.h>

using kvon::uiplatform::panel::Panel;
using kvon::uiplatform::service::HomeUIState;
using kvon::uiplatform::service::ModelUIState;
using kvon::uiplatform::service::PanelDefaultUIStateChangeResponder;
using kvon::uiplatform::service::UIPlatform;

namespace {

class PanelDefaultUIStateChangeResponderTest : public oriv::test::panels::PanelTest {
protected:
    static bool enter(const std::shared_ptr<kvon::uiplatform::service::IUIState>& state)
    {
        // A new state object on each call is fine, because states compare by name. The result
        // tells whether the platform accepted the change.
        return UIPlatform::Instance().setUIState(state);
    }
    static bool home() { return enter(std::make_shared<HomeUIState>()); }
    static bool model() { return enter(std::make_shared<ModelUIState>()); }
};

TEST_F(PanelDefaultUIStateChangeResponderTest, AFloatingPanelLeavesTheHomeScreenAndComesBack)
{
    auto panel = makePanel();
    // The flag true makes the responder bring the panel back on leaving home; the panel's default
    // responder, used in the next test, does not.
    panel->setUIStateChangeResponder(std::make_shared<PanelDefaultUIStateChangeResponder>(*panel, true));
    panel->show();
    ASSERT_TRUE(panel->getVisible());

    // The first change, out of the undefined state, leaves it alone.
    ASSERT_TRUE(home());
    EXPECT_TRUE(panel->getVisible());
    ASSERT_TRUE(model());
    EXPECT_TRUE(panel->getVisible());

    ASSERT_TRUE(home());
    EXPECT_FALSE(panel->getVisible());
    // On the home screen the responder also vetoes a direct request, so setVisible returns false
    // and the window stays hidden.
    EXPECT_FALSE(panel->setVisible(true));
    EXPECT_FALSE(panel->getVisible());
    EXPECT_FALSE(oriv::test::panels::panelWidget(*panel)->panelWindow()->isVisible());

    ASSERT_TRUE(model());
    EXPECT_TRUE(panel->getVisible());
    EXPECT_TRUE(oriv::test::panels::panelWidget(*panel)->panelWindow()->isVisible());
}

TEST_F(PanelDefaultUIStateChangeResponderTest, TheDefaultResponderDoesNotRestore)
{
    auto panel = makePanel();
    // These two changes use up the special first one while the panel is not shown yet, so the next
    // move to home really hides it.
    ASSERT_TRUE(home());
    ASSERT_TRUE(model());
    panel->show();
    ASSERT_TRUE(home());
    EXPECT_FALSE(panel->getVisible());
    ASSERT_TRUE(model());
    EXPECT_FALSE(panel->getVisible());
    // Showing is allowed again outside the home screen.
    EXPECT_TRUE(panel->setVisible(true));
}

TEST_F(PanelDefaultUIStateChangeResponderTest, PanelsInTheStackAreLeftToTheStack)
{
    auto panel = makePanel();
    panel->setUIStateChangeResponder(std::make_shared<PanelDefaultUIStateChangeResponder>(*panel, true));
    ASSERT_TRUE(home());
    ASSERT_TRUE(model());
    panel->show();
    panel->setInStack(true);
    ASSERT_TRUE(home());
    EXPECT_TRUE(panel->getVisible());

    // Leaving the stack on the home screen brings it in line: hidden.
    panel->setInStack(false);
    EXPECT_FALSE(panel->getVisible());
    // Back in the stack it is shown again, as it was visible before.
    ASSERT_TRUE(model());
    panel->hide();
    panel->setInStack(true);
    EXPECT_TRUE(panel->getVisible());
}

TEST_F(PanelDefaultUIStateChangeResponderTest, AReplacedResponderLetsGo)
{
    auto panel = makePanel();
    ASSERT_TRUE(home());
    // Home was entered as the first state here, and showing is still refused: only the hiding is
    // skipped on that change.
    EXPECT_FALSE(panel->setVisible(true));

    // A responder of the panel's subclass that allows everything.
    class Permissive : public kvon::uiplatform::service::IUIStateChangeResponder {};
    panel->setUIStateChangeResponder(std::make_shared<Permissive>());
    EXPECT_TRUE(panel->setVisible(true));
}

} // namespace
