#include "MarkupUiHandler.h"

namespace kvon {
namespace DesignGeometry {

MarkupUiHandler::MarkupUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : HelperGizmoUiHandler(tool, std::move(journal), std::move(style))
{
}

MarkupUiHandler::~MarkupUiHandler() = default;

} // namespace DesignGeometry
} // namespace kvon
