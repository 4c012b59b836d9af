#include "HelperGizmoUiHandler.h"

namespace kvon {
namespace DesignGeometry {

HelperGizmoUiHandler::HelperGizmoUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

HelperGizmoUiHandler::~HelperGizmoUiHandler() = default;

void HelperGizmoUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void HelperGizmoUiHandler::clearAll() {}

void HelperGizmoUiHandler::removeUi(const std::vector<std::string>&) {}

void HelperGizmoUiHandler::hideAll() {}

void HelperGizmoUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
