#include "OverlayDrawingCanvasModule.h"

#include <Framework/KvonView.h>

#include <UIPlatform/API/overlay/Canvas2D.h>
#include <UIPlatform/API/overlay/Canvas2DList.h>
#include <UIPlatform/API/overlay/OverlayDrawingCanvasFeature.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Log.h>

namespace kvon {

namespace {

// The feature's canvas list; empty without the UI platform or the feature.
std::shared_ptr<uiplatform::overlay::Canvas2DList> overlayCanvasList()
{
    using uiplatform::overlay::OverlayDrawingCanvasFeature;
    using uiplatform::service::UIPlatform;
    if (!UIPlatform::IsInitialized())
        return {};
    const auto feature = UIPlatform::Instance().getFeature(OverlayDrawingCanvasFeature::FEATURE_NAME);
    return feature ? std::dynamic_pointer_cast<uiplatform::overlay::Canvas2DList>(feature->getRoot()) : nullptr;
}

} // namespace

OverlayDrawingCanvasModule* OverlayDrawingCanvasModule::Create()
{
    return new OverlayDrawingCanvasModule();
}

OverlayDrawingCanvasModule::OverlayDrawingCanvasModule() = default;

OverlayDrawingCanvasModule::~OverlayDrawingCanvasModule() = default;

void OverlayDrawingCanvasModule::onLoad()
{
    // A feature of that name already registered is kept.
    using uiplatform::overlay::OverlayDrawingCanvasFeature;
    uiplatform::service::UIPlatform::RegisterFeatureOnInit(std::make_shared<OverlayDrawingCanvasFeature>());
    const auto list = overlayCanvasList();
    if (!list) {
        KVON_LOG(Log::Warning, "The overlay drawing canvas is not available: the UI platform has no "
                                   << OverlayDrawingCanvasFeature::FEATURE_NAME << " feature");
        return;
    }
    m_canvas = list->createCanvas(view(), true);
    if (m_canvas)
        m_canvas->loadMovie("Callouts.swf");
}

void OverlayDrawingCanvasModule::onUnload()
{
    if (m_canvas) {
        if (const auto list = overlayCanvasList())
            list->removeCanvas(m_canvas);
    }
    m_canvas.reset();
}

} // namespace kvon
