#include "ProfileViewGripUiHandler.h"

namespace kvon {
namespace DesignGeometry {

ProfileViewGripUiHandler::ProfileViewGripUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : GripUiHandler(tool, std::move(journal), std::move(style))
{
}

ProfileViewGripUiHandler::~ProfileViewGripUiHandler() = default;

} // namespace DesignGeometry
} // namespace kvon
