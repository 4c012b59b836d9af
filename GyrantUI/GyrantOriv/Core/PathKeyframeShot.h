#pragma once

#include <GyrantUI/GyrantOriv/Core/CameraPath.h>
#include <GyrantUI/GyrantOriv/Core/Shot.h>

#include <memory>

namespace Gyrant {

// Plays one keyframe-to-keyframe leg of a shared camera path. Unlike the
// other shots it advances its time before deciding whether it has ended.
class PathKeyframeShot : public Shot {
public:
    struct Parameters {
        std::shared_ptr<CameraPath> path;
        int32_t keyframeIndex = 0;
    };

    explicit PathKeyframeShot(const Parameters& parameters) : parameters(parameters) {}
    void Begin(CameraOperations*) override {}
    bool Step(double timeStep, CameraParameters& camera) override;

    Parameters parameters;
};

} // namespace Gyrant
