#include "StatusLineUiHandler.h"

namespace kvon {
namespace DesignGeometry {

StatusLineUiHandler::StatusLineUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

StatusLineUiHandler::~StatusLineUiHandler() = default;

void StatusLineUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void StatusLineUiHandler::clearAll() {}

void StatusLineUiHandler::removeUi(const std::vector<std::string>&) {}

void StatusLineUiHandler::hideAll() {}

void StatusLineUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
