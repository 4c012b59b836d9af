#include "ProfileViewMarkupUiHandler.h"

namespace kvon {
namespace DesignGeometry {

ProfileViewMarkupUiHandler::ProfileViewMarkupUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : MarkupUiHandler(tool, std::move(journal), std::move(style))
{
}

ProfileViewMarkupUiHandler::~ProfileViewMarkupUiHandler() = default;

} // namespace DesignGeometry
} // namespace kvon
