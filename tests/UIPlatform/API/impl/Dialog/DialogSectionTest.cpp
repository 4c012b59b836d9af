/*
 * Checks a dialog section on its own, without a dialog around it. One test drives validators by
 * hand through setState and reads the outcome back as the section's marker and the hasErrors
 * property of its status bar. The other follows a wrapped widget into the section's layout and out
 * again, where it must end with no parent on either the Qt or the wrapper side.
 */
#include <UIPlatform/API/impl/Dialog/DialogSection.h>

#include "DialogTestValidator.h"
#include "UIPlatform/API/UiTestWidgets.h"
#include "common/TestSupport.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using kvon::uiplatform::dialog::DialogSection;
using oriv::test::TestInput;
using oriv::test::dialogs::DialogTestValidator;
using DialogSectionTestState = kvon::Platform::Properties::IValidator::State;

namespace {

class DialogSectionTest : public ::testing::Test {
protected:
    void SetUp() override { oriv::test::app(); }
    static QWidget* statusBar(const DialogSection& section)
    {
        // Looked up by object name, so the bar must keep the name m_statusBar.
        return section.getQWidget()->findChild<QWidget*>(QStringLiteral("m_statusBar"));
    }
};

TEST_F(DialogSectionTest, FollowsOnlyItsCurrentValidatorFromItsNextChangeOn)
{
    auto first = DialogTestValidator::Create();
    first->setState(DialogSectionTestState::Error);
    DialogSection section(std::make_shared<TestInput>("a"), first, "section");
    EXPECT_EQ(section.getMarker(), 0) << "the state at subscription is not read";

    // Passing through Valid makes the next Error a real change, since the validator already stood
    // at Error when the section subscribed.
    first->setState(DialogSectionTestState::Valid);
    first->setState(DialogSectionTestState::Error);
    EXPECT_EQ(section.getMarker(), 4);
    EXPECT_TRUE(statusBar(section)->property("hasErrors").toBool());

    auto second = DialogTestValidator::Create();
    section.setValidator(second);
    EXPECT_EQ(section.getValidator(), second);
    second->setState(DialogSectionTestState::Warning);
    EXPECT_EQ(section.getMarker(), 0);
    EXPECT_FALSE(statusBar(section)->property("hasErrors").toBool());

    // With no validator set, both earlier ones go to Error; the marker would leave 0 if either
    // were still connected.
    section.setValidator(nullptr);
    first->setState(DialogSectionTestState::Valid);
    first->setState(DialogSectionTestState::Error);
    second->setState(DialogSectionTestState::Error);
    EXPECT_EQ(section.getMarker(), 0);
}

TEST_F(DialogSectionTest, HostsTheWrappedWidgetAndGivesItBack)
{
    auto input = std::make_shared<TestInput>("a");
    DialogSection section(input);
    EXPECT_TRUE(section.contains(input));
    EXPECT_FALSE(section.contains(std::make_shared<TestInput>("b")));
    auto* layout = section.getQWidget()->findChild<QHBoxLayout*>(QStringLiteral("m_childrenHorizontalLayout"));
    ASSERT_NE(layout, nullptr);
    // indexOf gives -1 for a widget the layout does not hold.
    EXPECT_GE(layout->indexOf(input->getQWidget()), 0);

    section.removeWidget(input);
    EXPECT_FALSE(section.contains(input));
    EXPECT_EQ(input->getQWidget()->parentWidget(), nullptr);
    EXPECT_EQ(input->getParent(), nullptr);
    section.addWidget(nullptr);
    EXPECT_FALSE(section.hasChildren());
}

} // namespace
