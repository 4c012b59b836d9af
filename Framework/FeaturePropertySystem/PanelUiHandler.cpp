#include "PanelUiHandler.h"

namespace kvon {
namespace DesignGeometry {

PanelUiHandler::PanelUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

PanelUiHandler::~PanelUiHandler() = default;

void PanelUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void PanelUiHandler::clearAll() {}

void PanelUiHandler::removeUi(const std::vector<std::string>&) {}

void PanelUiHandler::hideAll() {}

void PanelUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
