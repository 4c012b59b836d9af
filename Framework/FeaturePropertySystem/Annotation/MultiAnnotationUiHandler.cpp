#include "MultiAnnotationUiHandler.h"

namespace kvon {
namespace DesignGeometry {

MultiAnnotationUiHandler::MultiAnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

MultiAnnotationUiHandler::~MultiAnnotationUiHandler() = default;

void MultiAnnotationUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void MultiAnnotationUiHandler::clearAll() {}

void MultiAnnotationUiHandler::removeUi(const std::vector<std::string>&) {}

void MultiAnnotationUiHandler::hideAll() {}

void MultiAnnotationUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
