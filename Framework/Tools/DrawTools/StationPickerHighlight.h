#pragma once

// The gizmo element under a station picker's cursor, shown in the picker's
// highlight colour; the element highlighted before gets its own look back.
// Main thread, like the canvas it colours.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Platform/ObjectInfo.h>

namespace kvon {

class ICanvas;

class StationPickerHighlight {
public:
    // `hit` is what the hit test found (anything that is no gizmo, or
    // nothing, only takes the highlight away).
    void update(ICanvas* canvas, const ObjectInfo& hit, const Vec<4, float>& colour);
    void clear(ICanvas* canvas);
    const ObjectInfo& current() const { return m_current; }

private:
    ObjectInfo m_current;
};

} // namespace kvon
