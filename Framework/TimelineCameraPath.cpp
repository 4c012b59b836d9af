/*
 * Turns a storyboard's camera keys into keyframes for the camera library's path and reads the
 * camera back at the asked time. The library works with a view vector and the keys with a target
 * point, so the eye is subtracted on the way in and the interpolated position added again on the
 * way out.
 */
#include "TimelineCameraPath.h"

#include <GyrantUI/GyrantOriv/Core/CameraPath.h>

namespace kvon {

namespace {

Gyrant::Vector3 timelinePathVector(const Vec3d& v)
{
    return Gyrant::Vector3(v.x, v.y, v.z);
}

Vec3d timelinePathVec(const Gyrant::Vector3& v)
{
    return Vec3d(v.x, v.y, v.z);
}

} // namespace

bool TimelineCameraPath::Evaluate(const std::vector<CameraPathKey>& keys, double time, TimelineCamera& camera)
{
    if (keys.empty())
        return false;
    // One key leaves nothing to interpolate, so its camera holds for any `time` and no path is
    // built.
    if (keys.size() == 1) {
        camera = keys.front().camera;
        return true;
    }
    std::vector<Gyrant::CameraPathKeyframe> frames;
    frames.reserve(keys.size());
    for (const CameraPathKey& key : keys) {
        Gyrant::CameraPathKeyframe frame;
        frame.position = timelinePathVector(key.camera.eye);
        frame.view = timelinePathVector(key.camera.target - key.camera.eye);
        frame.up = timelinePathVector(key.camera.up);
        frame.duration = key.duration;
        frame.speed = key.speed;
        frame.hold = key.hold;
        frame.timingMode = key.speedSetsDuration ? Gyrant::TimingFixedSpeed : Gyrant::TimingFixedDuration;
        frames.push_back(frame);
    }
    Gyrant::CameraPath path;
    path.SetKeyframes(frames);
    Gyrant::Vector3 position, view, up;
    // On failure `camera` keeps what the caller passed in.
    if (!path.Evaluate(time, position, view, up))
        return false;
    camera.eye = timelinePathVec(position);
    camera.target = timelinePathVec(position + view);
    camera.up = timelinePathVec(up);
    return true;
}

} // namespace kvon
