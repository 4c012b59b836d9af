#include <Oriv_CoreAPI/HighlightingManager.h>
#include <Oriv_CoreAPI/SelectionSet.h>

#include <gtest/gtest.h>

using kvon::Color;
using kvon::api::HighlightingManager;

TEST(HighlightingManager, KeepsAColourPerSelectionLevel)
{
    HighlightingManager manager(nullptr, nullptr, nullptr);
    manager.setSelectionColor(0, Color(255, 0, 0, 128));
    manager.setSelectionColor(1, Color(0, 255, 255, 112));
    manager.setSelectionColor(2, Color(1, 2, 3, 4)); // no such level
    manager.setSelectionColor(-1, Color(1, 2, 3, 4));
    EXPECT_EQ(manager.getSelectionColor(0), Color(255, 0, 0, 128));
    EXPECT_EQ(manager.getSelectionColor(1), Color(0, 255, 255, 112));
    EXPECT_EQ(manager.getSelectionColor(2), Color());
}

TEST(HighlightingManager, HoldsTheSelectionSetItIsGiven)
{
    HighlightingManager manager(nullptr, nullptr, nullptr);
    auto selection = std::make_shared<kvon::api::SelectionSet>(nullptr);
    manager.setSelectionSet(selection);
    std::weak_ptr<kvon::api::SelectionSet> watch = selection;
    selection.reset();
    EXPECT_FALSE(watch.expired()) << "the view may draw the selection after the document let go of it";
    EXPECT_EQ(manager.getSelectionSet().get(), watch.lock().get());
    manager.setSelectionSet(nullptr);
    EXPECT_TRUE(watch.expired());
}
