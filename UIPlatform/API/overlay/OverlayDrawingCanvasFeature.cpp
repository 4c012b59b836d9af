#include "OverlayDrawingCanvasFeature.h"

#include "Canvas2DList.h"

#include <Oriv_Flarex/CalloutsMovie.h>

namespace kvon::uiplatform::overlay {

OverlayDrawingCanvasFeature::OverlayDrawingCanvasFeature()
    : UIPlatformFeature(FEATURE_NAME)
    , m_root(std::make_shared<Canvas2DList>(this))
{
    CalloutsMovie::Register();
}

OverlayDrawingCanvasFeature::~OverlayDrawingCanvasFeature() = default;

std::shared_ptr<widget::UIContext> OverlayDrawingCanvasFeature::getRoot() const
{
    return m_root;
}

} // namespace kvon::uiplatform::overlay
