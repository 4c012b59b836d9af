/*
 * Draws dimension labels on the canvas and in the frame of another handler, asking that handler
 * anew on each call.
 */
#include "OwnedDimensionUiHandler.h"

namespace kvon {
namespace DesignGeometry {

// The owner is kept by reference, so it must outlive this object.
OwnedDimensionUiHandler::OwnedDimensionUiHandler(const FeaturePropertyUiHandlerBase& owner, NavToolBase* tool,
                                                 std::shared_ptr<Journal> journal, std::shared_ptr<Dom> style)
    : DimensionUiHandler(tool, std::move(journal), std::move(style)), m_owner(owner)
{
}

OwnedDimensionUiHandler::~OwnedDimensionUiHandler() = default;

ICanvas* OwnedDimensionUiHandler::canvas() const
{
    return m_owner.canvas();
}

const LocalCSTransforms* OwnedDimensionUiHandler::localEditCS() const
{
    return m_owner.localEditCS();
}

} // namespace DesignGeometry
} // namespace kvon
