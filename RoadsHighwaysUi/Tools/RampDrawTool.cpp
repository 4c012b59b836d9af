#include "RampDrawTool.h"

namespace kvon {

RampDrawTool::RampDrawTool(std::shared_ptr<DrawToolSettings> settings, QObject* parent)
    : ComponentRoadDrawTool(std::move(settings), parent)
{
}

RampDrawTool::~RampDrawTool() = default;

} // namespace kvon
