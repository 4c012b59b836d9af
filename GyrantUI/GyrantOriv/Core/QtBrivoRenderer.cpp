#include "QtBrivoRenderer.h"

namespace Gyrant {

QtBrivoRenderer::QtBrivoRenderer(kvon::BrivoGraphicsContext* device) : BrivoRenderer(device) {}

QtBrivoRenderer::~QtBrivoRenderer() = default;

bool QtBrivoRenderer::Create()
{
    return BrivoRenderer::Create();
}

bool QtBrivoRenderer::Destroy()
{
    return BrivoRenderer::Destroy();
}

} // namespace Gyrant
