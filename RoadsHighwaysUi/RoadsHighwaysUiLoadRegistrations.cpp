// What the plug-in registers when its library is loaded, before the entry
// point runs. The resource set registers itself (its own initialiser).

#include "RoadEditToolHandler.h"

#include <Oriv_Data/ClassTypes.h>

#include <memory>

namespace {

// The library is never unloaded (the loader keeps it), so the registry may
// keep this creator for the life of the process.
[[maybe_unused]] const bool roadsEditToolHandlerRegistered = kvon::EditToolHandler::RegisterCreator(
    kvon::ClassType_ConstrainedDefinition,
    [](kvon::EditTool* tool) -> std::shared_ptr<kvon::EditToolHandler> {
        return std::make_shared<kvon::RoadEditToolHandler>(tool);
    });

} // namespace

namespace {

// A design road is a road row whose definition holds its geometry: the
// edit tool asks the handler of the row's class.
[[maybe_unused]] const bool roadsRoadRowEditToolHandlerRegistered = kvon::EditToolHandler::RegisterCreator(
    kvon::ClassType_Road, [](kvon::EditTool* tool) -> std::shared_ptr<kvon::EditToolHandler> {
        return std::make_shared<kvon::RoadEditToolHandler>(tool);
    });

} // namespace
