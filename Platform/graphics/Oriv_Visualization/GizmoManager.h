#pragma once

// Gizmos share the pick space of the model's features: a pick of a gizmo is
// an ObjectInfo of the reserved class GizmoClassID (no database class is
// negative), with the gizmo's id as the feature id. The gizmo manager of a
// graphics context keeps the mouse-over colour of each gizmo, which the
// drawing code blends over the gizmo.
//
// Main thread only, like the rest of the context's view state.

#include <Oriv_Platform/Math/Color.h>
#include <Oriv_Platform/ObjectInfo.h>

#include <map>

namespace kvon {

inline constexpr ClassID GizmoClassID = -2;

// Whether a pick names a gizmo rather than a feature.
inline bool IsGizmo(const ObjectInfo& object)
{
    return object.classID() == GizmoClassID && object.featureID() != -1;
}

class GizmoManager {
public:
    GizmoManager();
    ~GizmoManager();
    GizmoManager(const GizmoManager&) = delete;
    GizmoManager& operator=(const GizmoManager&) = delete;

    // Colour 0 (all channels zero) removes the highlight. Picks that are no
    // gizmos are ignored.
    void setMouseOverHighlighting(const ObjectInfo& gizmo, const Color& color);
    // The gizmo's mouse-over colour; 0 when it has none.
    Color mouseOverHighlighting(const ObjectInfo& gizmo) const;
    // The highlighted gizmos with their colours.
    const std::map<ObjectInfo, Color>& mouseOverHighlights() const;

private:
    std::map<ObjectInfo, Color> m_mouseOver;
};

} // namespace kvon
