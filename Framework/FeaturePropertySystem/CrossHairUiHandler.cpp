#include "CrossHairUiHandler.h"

namespace kvon {
namespace DesignGeometry {

CrossHairUiHandler::CrossHairUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : HelperGizmoUiHandler(tool, std::move(journal), std::move(style))
{
}

CrossHairUiHandler::~CrossHairUiHandler() = default;

} // namespace DesignGeometry
} // namespace kvon
