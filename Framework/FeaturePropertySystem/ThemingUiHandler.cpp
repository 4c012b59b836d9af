#include "ThemingUiHandler.h"

namespace kvon {
namespace DesignGeometry {

ThemingUiHandler::ThemingUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

ThemingUiHandler::~ThemingUiHandler() = default;

void ThemingUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void ThemingUiHandler::clearAll() {}

void ThemingUiHandler::removeUi(const std::vector<std::string>&) {}

void ThemingUiHandler::hideAll() {}

void ThemingUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
