#include "ComponentRoadDrawTool.h"

namespace kvon {

ComponentRoadDrawTool::ComponentRoadDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : RoadDrawToolBase(std::move(settings), parent)
{
}

ComponentRoadDrawTool::~ComponentRoadDrawTool() = default;

} // namespace kvon
