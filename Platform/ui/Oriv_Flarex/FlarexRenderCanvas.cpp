#include "FlarexRenderCanvas.h"

#include "BrivoViewBase.h"

namespace kvon {

FlarexRenderCanvas::FlarexRenderCanvas(BrivoViewBase* view)
    : m_view(view)
    , m_size(view ? view->size() : QSize())
{
}

FlarexRenderCanvas::~FlarexRenderCanvas() = default;

BrivoViewBase* FlarexRenderCanvas::GetGraphicsCanvas() const
{
    return m_view.data();
}

void FlarexRenderCanvas::ResetTargets(int width, int height)
{
    m_size = QSize(width, height);
}

void FlarexRenderCanvas::setLogicalDPI(double dpi)
{
    // A screen that reports nothing usable draws at the standard resolution.
    m_dpi = dpi > 0.0 ? dpi : 96.0;
}

double FlarexRenderCanvas::getDPIScale() const
{
    return m_dpi / 96.0;
}

} // namespace kvon
