// The stack feature's context makes the stack and takes it down with it.

#include <UIPlatform/API/impl/Stack/StackContext.h>

#include "StackTestSupport.h"

#include <UIPlatform/Qt/QtDockChildLayout.h>

#include <gtest/gtest.h>

namespace {

using oriv::test::stack::Stack;
using StackContextTest = oriv::test::stack::StackFixture;

TEST_F(StackContextTest, MakesTheStackAndDestroysItWithItself)
{
    {
        // Each context lives in its own block. Its end is the closing brace, so the check after
        // the block sees what its destructor did.
        kvon::StackContext context(nullptr, nullptr);
        ASSERT_NE(Stack::Instance(), nullptr);
        EXPECT_FALSE(Stack::Instance()->getDocked()) << "no root: the column floats";
    }
    EXPECT_EQ(Stack::Instance(), nullptr);

    // A root with a layout keeps it; the column docks into it.
    {
        kvon::StackContext context(nullptr, root);
        ASSERT_NE(Stack::Instance(), nullptr);
        EXPECT_TRUE(Stack::Instance()->getDocked());
        // indexOf() gives -1 for a widget that is not in the layout, so 0 or more means docked.
        EXPECT_GE(host->layout()->indexOf(Stack::Instance()->getQWidget()), 0);
        // The cast gives null because the host keeps the layout it came with.
        EXPECT_EQ(dynamic_cast<kvon::QtDockChildLayout*>(host->layout()), nullptr);
    }
    EXPECT_EQ(Stack::Instance(), nullptr);
}

TEST_F(StackContextTest, RootWithoutLayoutGetsTheDockLayout)
{
    auto* bare = new QWidget;
    // The root owns the bare widget from here on; the plain pointer stays usable because bareRoot
    // outlives both uses.
    auto bareRoot = std::make_shared<kvon::uiplatform::qt::QtHostWidget>(std::unique_ptr<QWidget>(bare),
                                                                         std::wstring(), "bare");
    {
        kvon::StackContext context(nullptr, bareRoot);
        EXPECT_NE(dynamic_cast<kvon::QtDockChildLayout*>(bare->layout()), nullptr);
        EXPECT_GE(bare->layout()->indexOf(Stack::Instance()->getQWidget()), 0);
    }
    EXPECT_EQ(Stack::Instance(), nullptr);
}

} // namespace
