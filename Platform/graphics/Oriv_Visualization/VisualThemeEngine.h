#pragma once

// The visual themes of one canvas: focus areas that its highlighters show.
// The view outside every shown area is veiled in the area's outside colour
// and the area itself tinted in its inside colour, both painted over the
// drawn frame (the canvas's overlay, painted with every frame), so they
// show in screenshots too. Main thread only.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/Math/Vec.h>

#include <map>
#include <vector>

class QPainter;

namespace kvon {

class BrivoGraphicsContext;
class ICamera;
class ICanvas;

class VisualThemeEngine {
public:
    struct FocusArea {
        std::vector<Vec3d> world; // closed outline in world coordinates
        Color outside;
        Color inside;
    };

    // Paints over `canvas` when it is a graphics context with an overlay.
    explicit VisualThemeEngine(ICanvas* canvas);
    ~VisualThemeEngine();
    VisualThemeEngine(const VisualThemeEngine&) = delete;
    VisualThemeEngine& operator=(const VisualThemeEngine&) = delete;

    ICanvas* canvas() const { return m_canvas; }
    // Shows or replaces the area of `owner`; an outline of fewer than three
    // points removes it.
    void setFocusArea(const void* owner, FocusArea area);
    void removeFocusArea(const void* owner);
    // Clears the theming: no area shows any more.
    void clear();
    const std::map<const void*, FocusArea>& focusAreas() const { return m_areas; }

    // What the overlay paints of a frame.
    void paint(QPainter& painter, const ICamera& camera, int width, int height) const;

private:
    ICanvas* m_canvas;
    BrivoGraphicsContext* m_context = nullptr;
    int m_painter = 0;
    std::map<const void*, FocusArea> m_areas;
};

} // namespace kvon
