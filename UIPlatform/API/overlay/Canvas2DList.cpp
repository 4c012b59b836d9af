#include "Canvas2DList.h"

#include "Canvas2D.h"

#include <algorithm>

namespace kvon::uiplatform::overlay {

Canvas2DList::Canvas2DList(service::UIPlatformFeature* feature)
    : UIContext(feature)
{
}

Canvas2DList::~Canvas2DList() = default;

std::string Canvas2DList::getType() const
{
    return "Canvas2DList";
}

std::shared_ptr<Canvas2D> Canvas2DList::createCanvas(QWidget* view, bool transparentForInput)
{
    if (!view)
        return {};
    auto canvas = std::make_shared<Canvas2D>(view, transparentForInput);
    m_canvases.push_back(canvas);
    return canvas;
}

bool Canvas2DList::removeCanvas(const std::shared_ptr<Canvas2D>& canvas)
{
    const auto found = std::find(m_canvases.begin(), m_canvases.end(), canvas);
    if (!canvas || found == m_canvases.end())
        return false;
    m_canvases.erase(found);
    return true;
}

} // namespace kvon::uiplatform::overlay
