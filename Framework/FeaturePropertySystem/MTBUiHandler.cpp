#include "MTBUiHandler.h"

namespace kvon {
namespace DesignGeometry {

MTBUiHandler::MTBUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

MTBUiHandler::~MTBUiHandler() = default;

void MTBUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void MTBUiHandler::clearAll() {}

void MTBUiHandler::removeUi(const std::vector<std::string>&) {}

void MTBUiHandler::hideAll() {}

void MTBUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
