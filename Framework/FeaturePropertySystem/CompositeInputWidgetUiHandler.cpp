#include "CompositeInputWidgetUiHandler.h"

namespace kvon {
namespace DesignGeometry {

CompositeInputWidgetUiHandler::CompositeInputWidgetUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

CompositeInputWidgetUiHandler::~CompositeInputWidgetUiHandler() = default;

void CompositeInputWidgetUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void CompositeInputWidgetUiHandler::clearAll() {}

void CompositeInputWidgetUiHandler::removeUi(const std::vector<std::string>&) {}

void CompositeInputWidgetUiHandler::hideAll() {}

void CompositeInputWidgetUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
