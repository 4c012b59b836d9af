#include "ComponentIntersectionSubSelectionTool.h"

namespace kvon {

ComponentIntersectionSubSelectionTool::ComponentIntersectionSubSelectionTool(QObject* parent) : DrawToolBase(parent) {}

} // namespace kvon
