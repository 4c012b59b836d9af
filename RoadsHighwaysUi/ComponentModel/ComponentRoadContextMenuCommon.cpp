#include "ComponentRoadContextMenuCommon.h"

namespace kvon {

ComponentRoadContextMenuCommon::ComponentRoadContextMenuCommon(QObject* tool) : QMenu(nullptr), m_tool(tool) {}

ComponentRoadContextMenuCommon::~ComponentRoadContextMenuCommon() = default;

} // namespace kvon
