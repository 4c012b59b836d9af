#pragma once

// One focus area of a theme engine: an outline in a local edit frame,
// shown by `highlight`, taken off by `clearHighlight` or `hide`, and gone
// with the highlighter.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <memory>
#include <vector>

namespace kvon {

class LocalCS;
class VisualThemeEngine;

namespace theme {

class FocusAreaHighlighter {
public:
    // Neither is owned; the engine is shared.
    FocusAreaHighlighter(std::shared_ptr<VisualThemeEngine> engine, const LocalCS* localCS);
    ~FocusAreaHighlighter();
    FocusAreaHighlighter(const FocusAreaHighlighter&) = delete;
    FocusAreaHighlighter& operator=(const FocusAreaHighlighter&) = delete;

    // What lies outside the area, and the area itself.
    Color outsideColor{0x33, 0x33, 0x33, 0xC8};
    Color insideColor{0xFF, 0xFF, 0xFF, 0x01};

    void highlight(const std::vector<Vec3d>& outline);
    void clearHighlight();
    void hide();
    bool isShown() const { return m_shown; }
    const std::vector<Vec3d>& outline() const { return m_outline; }

private:
    std::shared_ptr<VisualThemeEngine> m_engine;
    const LocalCS* m_localCS;
    std::vector<Vec3d> m_outline;
    bool m_shown = false;
};

} // namespace theme
} // namespace kvon
