#pragma once

// A timed camera flight through keyframes: the eye follows a C1 cubic
// Bezier spline through the keyframe positions at piecewise linear speeds,
// with optional rests, while view and up are interpolated per leg.
//
// Copies share one set of keyframes and derived data; every change of the
// keyframes recomputes everything. UI thread only.

#include <GyrantUI/GyrantOriv/Core/CameraParameters.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Gyrant {

// How view and up are interpolated on the leg that starts at a keyframe.
// Any other value behaves as OrientSlerp.
enum PathOrientation : int32_t {
    OrientSlerp = 0,      // spherical between the keyframe orientations
    OrientLookAt = 1,     // look at a target moving linearly between the keyframe targets
    OrientFollowPath = 2, // orientation relative to the path tangent
};

// What fixes the timing of a keyframe's leg.
enum PathTiming : int32_t {
    TimingAutomatic = 0,     // keeps the previous leg's cruise speed
    TimingFixedDuration = 1, // duration given, speed computed
    TimingFixedSpeed = 2,    // speed given, duration computed
};

struct CameraPathKeyframe {
    Vector3 position;             // the eye
    Vector3 view;                 // eye to target; its length is the viewing distance
    Vector3 up;
    int32_t orientationMode = OrientSlerp; // PathOrientation of the leg starting here
    double duration = 0.0;        // seconds to the next keyframe
    double speed = 0.0;           // cruise speed on that leg, world units per second
    double hold = 0.0;            // seconds of rest here before moving on
    int32_t timingMode = TimingAutomatic; // PathTiming
};

class CameraPath {
public:
    CameraPath();
    ~CameraPath();
    // Copies share the keyframes and the derived data.
    CameraPath(const CameraPath&) = default;
    CameraPath& operator=(const CameraPath&) = default;

    // Each of these recomputes the path; the computed durations and speeds
    // are written back into the stored keyframes.
    void SetKeyframes(const std::vector<CameraPathKeyframe>& keyframes);
    void AddKeyframe(const CameraPathKeyframe& keyframe);
    void ClearKeyframes();

    int GetKeyframeCount() const;
    // At least two keyframes.
    bool IsValid() const;
    // Seconds of the whole flight, rests included; 0 below two keyframes.
    double GetDuration() const;

    // Index arguments must name existing keyframes.
    // When the camera arrives at the keyframe (before its rest).
    double GetKeyframeTime(int index) const;
    double GetKeyframeDuration(int index, bool includeRest) const;
    double GetKeyframeSpeed(int index) const;

    // The camera at min(time, GetDuration()). False, leaving the outputs
    // untouched, below two keyframes.
    bool Evaluate(double time, Vector3& position, Vector3& view, Vector3& up) const;

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

} // namespace Gyrant
