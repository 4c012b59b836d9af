/*
 * Turns a local outline into world points and registers them with the engine under this object's
 * address, the key by which hiding takes the same area off again.
 */
#include "FocusAreaHighlighter.h"

#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Visualization/VisualThemeEngine.h>

#include <cmath>

namespace kvon::theme {

FocusAreaHighlighter::FocusAreaHighlighter(std::shared_ptr<VisualThemeEngine> engine, const LocalCS* localCS)
    : m_engine(std::move(engine)), m_localCS(localCS)
{
}

FocusAreaHighlighter::~FocusAreaHighlighter()
{
    // The shared engine may outlive this object, so the area keyed by its address must go first.
    hide();
}

void FocusAreaHighlighter::highlight(const std::vector<Vec3d>& outline)
{
    // Kept even when nothing can be shown; hide leaves it in place too.
    m_outline = outline;
    if (!m_engine || !m_localCS)
        return;
    VisualThemeEngine::FocusArea area;
    area.outside = outsideColor;
    area.inside = insideColor;
    for (const Vec3d& p : outline) {
        // A point still off the terrain has no place: nothing is shown.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            hide();
            return;
        }
        area.world.push_back(m_localCS->local2WorldPoint(p));
    }
    m_engine->setFocusArea(this, std::move(area));
    // Read back from the engine rather than assumed.
    m_shown = m_engine->focusAreas().count(this) > 0;
}

void FocusAreaHighlighter::clearHighlight()
{
    m_outline.clear();
    hide();
}

void FocusAreaHighlighter::hide()
{
    if (m_engine)
        m_engine->removeFocusArea(this);
    m_shown = false;
}

} // namespace kvon::theme
