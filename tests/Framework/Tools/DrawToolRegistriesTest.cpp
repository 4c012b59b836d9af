// The draw-tool creator and edit-tool handler registries: empty at load,
// first registration wins, unregistering frees a class again; a class
// without a creator (or whose creator makes none) gets the generic tool.

#include <Framework/Services/DrawToolSettings.h>
#include <Framework/Tools/DrawTools/DrawTool.h>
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

// A record without a file behind it.
class DrawRegSettings : public kvon::DrawToolSettings {
public:
    DrawRegSettings() = default;
};

// The tool is the generic one and carries exactly the settings given.
void drawRegExpectGeneric(DrawToolBase* made, const std::shared_ptr<kvon::DrawToolSettings>& settings)
{
    std::unique_ptr<DrawToolBase> tool(made);
    ASSERT_NE(qobject_cast<kvon::DrawTool*>(tool.get()), nullptr);
    EXPECT_EQ(tool->Settings(), settings);
    EXPECT_EQ(tool->parent(), nullptr);
    EXPECT_FALSE(tool->isOneShot());
}

} // namespace

TEST(DrawToolFactory, FirstCreatorStaysUntilUnregistered)
{
    oriv::test::app();
    const std::shared_ptr<kvon::DrawToolSettings> settings = std::make_shared<DrawRegSettings>();
    EXPECT_FALSE(DrawToolFactory::IsDrawToolCreatorRegistered(drawRegClassA));
    drawRegExpectGeneric(DrawToolFactory::CreateDrawTool(drawRegClassA, settings), settings);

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
    // A creator that makes nothing for some settings: those get the generic tool.
    const std::shared_ptr<kvon::DrawToolSettings> other = std::make_shared<DrawRegSettings>();
    EXPECT_TRUE(DrawToolFactory::RegisterDrawToolCreator(
        drawRegClassA, [settings](const std::shared_ptr<kvon::DrawToolSettings>& given) -> DrawToolBase* {
            return given == settings ? new DrawToolBase(given) : nullptr;
        }));
    std::unique_ptr<DrawToolBase> own(DrawToolFactory::CreateDrawTool(drawRegClassA, settings));
    EXPECT_EQ(qobject_cast<kvon::DrawTool*>(own.get()), nullptr);
    drawRegExpectGeneric(DrawToolFactory::CreateDrawTool(drawRegClassA, other), other);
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
