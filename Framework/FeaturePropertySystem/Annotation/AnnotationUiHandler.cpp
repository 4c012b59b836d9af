#include "AnnotationUiHandler.h"

namespace kvon {
namespace DesignGeometry {

AnnotationUiHandler::AnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : FeaturePropertyUiHandlerBase(tool, std::move(journal), std::move(style))
{
}

AnnotationUiHandler::~AnnotationUiHandler() = default;

void AnnotationUiHandler::synchronize(const std::shared_ptr<PropertyList>&) {}

void AnnotationUiHandler::clearAll() {}

void AnnotationUiHandler::removeUi(const std::vector<std::string>&) {}

void AnnotationUiHandler::hideAll() {}

void AnnotationUiHandler::showAll() {}

} // namespace DesignGeometry
} // namespace kvon
