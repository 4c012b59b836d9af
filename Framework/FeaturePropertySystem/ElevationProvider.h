#pragma once

// The world point under a pixel: what the canvas hits there, else where the
// pixel's view ray meets the horizontal plane at elevation 0. Does not own
// the canvas. The design-geometry UI-handler manager keeps one in a
// process-wide slot while it lives.

#include <Framework/FeaturePropertySystem/IElevationProvider.h>

#include <memory>

namespace kvon {

class ICanvas;

class ElevationProvider : public IElevationProvider {
public:
    explicit ElevationProvider(ICanvas* canvas);
    ElevationProvider(const ElevationProvider&) = default;
    ElevationProvider& operator=(const ElevationProvider&) = default;
    ~ElevationProvider() override;

    bool hitTestTerrain(float x, float y, Vec3d& result) override;

    // The slot filled by the manager; empty when none is current.
    static std::shared_ptr<IElevationProvider> current();
    static void setCurrent(std::shared_ptr<IElevationProvider> provider);
    // Empties the slot only when it still holds `provider`.
    static void clearCurrent(const IElevationProvider* provider);

protected:
    bool hitTestHorizontalPlane(float x, float y, double elevation, Vec3d& result) const;

private:
    ICanvas* m_canvas;
};

} // namespace kvon
