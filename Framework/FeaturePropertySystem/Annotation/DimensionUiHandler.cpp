#include "DimensionUiHandler.h"

namespace kvon {
namespace DesignGeometry {

DimensionUiHandler::DimensionUiHandler(NavToolBase* tool, std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : AnnotationUiHandler(tool, std::move(journal), std::move(style))
{
    m_dimensionMode = true;
}

DimensionUiHandler::~DimensionUiHandler() = default;

} // namespace DesignGeometry
} // namespace kvon
