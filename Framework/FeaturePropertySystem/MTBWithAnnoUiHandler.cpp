#include "MTBWithAnnoUiHandler.h"

namespace kvon {
namespace DesignGeometry {

MTBWithAnnoUiHandler::MTBWithAnnoUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

MTBWithAnnoUiHandler::~MTBWithAnnoUiHandler() = default;

void MTBWithAnnoUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void MTBWithAnnoUiHandler::clearAll() {}

void MTBWithAnnoUiHandler::removeUi(const std::vector<std::string>&) {}

void MTBWithAnnoUiHandler::hideAll() {}

void MTBWithAnnoUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
