#include "ProfileViewAnnotationUiHandler.h"

namespace kvon {
namespace DesignGeometry {

ProfileViewAnnotationUiHandler::ProfileViewAnnotationUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : AnnotationUiHandler(tool, std::move(journal), std::move(style))
{
}

ProfileViewAnnotationUiHandler::~ProfileViewAnnotationUiHandler() = default;

} // namespace DesignGeometry
} // namespace kvon
