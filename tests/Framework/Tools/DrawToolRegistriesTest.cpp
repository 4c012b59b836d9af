// The draw-tool creator and edit-tool handler registries: empty at load,
// first registration wins, unregistering frees a class again.

#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/DrawToolFactory.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <memory>

using kvon::DrawToolBase;
using kvon::DrawToolFactory;
using kvon::EditToolHandler;

namespace {

// Class numbers no other test registers.
constexpr kvon::ClassType drawRegClassA = 9101;
constexpr kvon::ClassType drawRegClassB = 9102;

} // namespace

TEST(DrawToolFactory, FirstCreatorStaysUntilUnregistered)
{
    oriv::test::app();
    EXPECT_FALSE(DrawToolFactory::IsDrawToolCreatorRegistered(drawRegClassA));
    EXPECT_EQ(DrawToolFactory::CreateDrawTool(drawRegClassA, nullptr), nullptr);

    int firstCalls = 0;
    int secondCalls = 0;
    EXPECT_TRUE(DrawToolFactory::RegisterDrawToolCreator(drawRegClassA, [&](const auto&) -> DrawToolBase* {
        ++firstCalls;
        return new DrawToolBase;
    }));
    EXPECT_FALSE(DrawToolFactory::RegisterDrawToolCreator(drawRegClassA, [&](const auto&) -> DrawToolBase* {
        ++secondCalls;
        return nullptr;
    }));
    EXPECT_TRUE(DrawToolFactory::IsDrawToolCreatorRegistered(drawRegClassA));
    std::unique_ptr<DrawToolBase> tool(DrawToolFactory::CreateDrawTool(drawRegClassA, nullptr));
    EXPECT_NE(tool, nullptr);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);

    DrawToolFactory::UnRegisterDrawToolCreator(drawRegClassA);
    EXPECT_FALSE(DrawToolFactory::IsDrawToolCreatorRegistered(drawRegClassA));
    EXPECT_TRUE(DrawToolFactory::RegisterDrawToolCreator(drawRegClassA, [](const auto&) { return nullptr; }));
    EXPECT_EQ(DrawToolFactory::CreateDrawTool(drawRegClassA, nullptr), nullptr);
    DrawToolFactory::UnRegisterDrawToolCreator(drawRegClassA);
}

TEST(EditToolHandler, FirstCreatorStays)
{
    EXPECT_EQ(EditToolHandler::Creators.count(drawRegClassB), 0u);
    EXPECT_TRUE(EditToolHandler::RegisterCreator(drawRegClassB, [](kvon::EditTool* tool) {
        return std::make_shared<EditToolHandler>(tool);
    }));
    EXPECT_FALSE(EditToolHandler::RegisterCreator(drawRegClassB, [](kvon::EditTool*) {
        return std::shared_ptr<EditToolHandler>();
    }));
    const auto handler = EditToolHandler::Creators.at(drawRegClassB)(nullptr);
    EXPECT_NE(handler, nullptr);
    EditToolHandler::Creators.erase(drawRegClassB);
}
