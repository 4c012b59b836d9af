#include "GripUiHandler.h"

namespace kvon {
namespace DesignGeometry {

GripUiHandler::GripUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

GripUiHandler::~GripUiHandler() = default;

void GripUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void GripUiHandler::clearAll() {}

void GripUiHandler::removeUi(const std::vector<std::string>&) {}

void GripUiHandler::hideAll() {}

void GripUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
