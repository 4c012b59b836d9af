#include "InputWidgetUiHandler.h"

namespace kvon {
namespace DesignGeometry {

InputWidgetUiHandler::InputWidgetUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

InputWidgetUiHandler::~InputWidgetUiHandler() = default;

void InputWidgetUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void InputWidgetUiHandler::clearAll() {}

void InputWidgetUiHandler::removeUi(const std::vector<std::string>&) {}

void InputWidgetUiHandler::hideAll() {}

void InputWidgetUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
