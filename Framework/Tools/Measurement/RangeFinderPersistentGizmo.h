#pragma once

// A stored range-finder reading: the sight line from the eye to the target
// with an arrowhead at the target and one label listing distance, altitude,
// heading and inclination.
//
// Main thread only.

#include <Framework/Tools/Measurement/PathGizmo.h>

namespace kvon {

class RangeData;

class RangeFinderPersistentGizmo : public PathGizmo {
public:
    RangeFinderPersistentGizmo(ICanvas* canvas, const LocalCS* localCS, const std::shared_ptr<const RangeData>& data,
                               const SymbolConfig& endSymbol);
    ~RangeFinderPersistentGizmo() override;

    // The four lines of a reading, each "Name: value".
    static std::wstring ReadingText(const RangeData& data);

protected:
    void updateSegmentLabelText(int segment) override;
    // The sight line narrows to a point at the viewer: a tube around the eye
    // would fill the whole view and catch the next reading.
    std::shared_ptr<SceneGraph> segmentScene(const Vec3f& from, const Vec3f& to) const override;
};

} // namespace kvon
