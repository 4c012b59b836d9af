#include "ClueUiHandler.h"

namespace kvon {
namespace DesignGeometry {

ClueUiHandler::ClueUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

ClueUiHandler::~ClueUiHandler() = default;

void ClueUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void ClueUiHandler::clearAll() {}

void ClueUiHandler::removeUi(const std::vector<std::string>&) {}

void ClueUiHandler::hideAll() {}

void ClueUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
