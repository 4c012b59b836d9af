#include "DrawToolFactory.h"

#include "DrawTool.h"

namespace kvon {

std::map<ClassType, DrawToolFactory::Creator> DrawToolFactory::DrawToolCreators;

bool DrawToolFactory::RegisterDrawToolCreator(ClassType classType, Creator creator)
{
    return DrawToolCreators.emplace(classType, std::move(creator)).second;
}

void DrawToolFactory::UnRegisterDrawToolCreator(ClassType classType)
{
    DrawToolCreators.erase(classType);
}

bool DrawToolFactory::IsDrawToolCreatorRegistered(ClassType classType)
{
    return DrawToolCreators.count(classType) != 0;
}

DrawToolBase* DrawToolFactory::CreateDrawTool(ClassType classType, const std::shared_ptr<DrawToolSettings>& settings)
{
    const auto it = DrawToolCreators.find(classType);
    if (it != DrawToolCreators.end() && it->second)
        if (DrawToolBase* tool = it->second(settings))
            return tool;
    return new DrawTool(settings);
}

} // namespace kvon
