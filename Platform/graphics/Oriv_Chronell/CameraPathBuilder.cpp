/*
 * Turns two kinds of keyframe list into one intermediate list of PlacedKeyframe, then writes that
 * to a storyboard through addPlacedPath. Point keyframes need their camera worked out from a
 * geocentric position and two angles, and their speeds turned into times; station keyframes
 * already carry a view and need only time differences. Both entry points also sum the path's total
 * duration. The storyboard is touched only after the whole list is ready.
 */
#include "CameraPathBuilder.h"

#include "CameraPathAnimation.h"
#include "KeyframeModel.h"

#include <Oriv_Platform/Geo/GlobeMath.h>

#include <cmath>

namespace kvon {

namespace {

// How far ahead of a point keyframe's camera its target is put.
const double kPointKeyframeTargetMetres = 100.0;

// Views are already in world coordinates here, and the times are already 0 or more.
struct PlacedKeyframe {
    std::string name;
    TimelineViewInfo view;
    double duration = 0.0; // to the next keyframe
    double waiting = 0.0;
    double speed = 0.0;
    int speedControl = 0; // 0 the duration sets the speed, 1 the speed sets the duration
};

// toWorld converts points, not directions, so a second point is converted a short way along the
// direction and the converted start is subtracted. Fails when that point has no place in the world
// or falls on the start.
bool worldDirection(const CameraPathBuilder::GeocentricToWorld& toWorld, const Vec3d& from, const Vec3d& fromWorld,
                    const Vec3d& direction, Vec3d& out)
{
    Vec3d to = from + direction * kPointKeyframeTargetMetres;
    if (!toWorld(to))
        return false;
    out = (to - fromWorld).normalized();
    return out.lengthSquared() > 0.0;
}

// The camera of a point keyframe in the view's world, with the east, north
// and up directions at it as the view's local axes.
bool pointKeyframeView(const PointKeyframe& keyframe, const CameraPathBuilder::GeocentricToWorld& toWorld,
                       TimelineViewInfo& view)
{
    const Vec3d position = keyframe.position;
    // The centre of the globe is refused as well, because it has no longitude or latitude to build
    // axes from.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        !std::isfinite(keyframe.tilt) || !std::isfinite(keyframe.rotation) || position.lengthSquared() == 0.0)
        return false;
    Vec3d geodetic = position;
    GlobeMath::Geocentric2LL(geodetic);
    const double pi = std::acos(-1.0);
    const double lon = geodetic.x * pi / 180.0;
    const double lat = geodetic.y * pi / 180.0;
    const Vec3d east(-std::sin(lon), std::cos(lon), 0.0);
    const Vec3d north(-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat));
    const Vec3d up(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat));
    const double tilt = keyframe.tilt * pi / 180.0;
    const double heading = keyframe.rotation * pi / 180.0;
    // Heading turns in the horizontal plane, then tilt lowers the result. Heading 90 with tilt 0
    // gives east; tilt 90 gives straight down at any heading.
    const Vec3d forward = (east * std::sin(heading) + north * std::cos(heading)) * std::cos(tilt) - up * std::sin(tilt);
    // Right depends on heading alone, so the camera's up stays defined even when it looks straight
    // down: with heading 0 and tilt 90, right is east and up becomes north.
    const Vec3d right = east * std::cos(heading) - north * std::sin(heading);
    const Vec3d cameraUp = right.cross(forward);

    Vec3d eye = position;
    if (!toWorld(eye))
        return false;
    Vec3d forwardWorld, upWorld;
    // A failure here can leave some axes of `view` already written; the caller must drop the view
    // when this returns false.
    if (!worldDirection(toWorld, position, eye, forward, forwardWorld) ||
        !worldDirection(toWorld, position, eye, cameraUp, upWorld) ||
        !worldDirection(toWorld, position, eye, east, view.xAxis) ||
        !worldDirection(toWorld, position, eye, north, view.yAxis) ||
        !worldDirection(toWorld, position, eye, up, view.zAxis))
        return false;
    view.camera.eye = eye;
    view.camera.target = eye + forwardWorld * kPointKeyframeTargetMetres;
    view.camera.up = upWorld;
    return true;
}

double nonNegative(double seconds)
{
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

// Expects the list in flying order. An empty list returns before addItem, so no item is created.
StoryboardItem* addPlacedPath(Storyboard& storyboard, const TimelineID& afterItemId, double startTime,
                              const std::vector<PlacedKeyframe>& keyframes, double duration)
{
    if (keyframes.empty())
        return nullptr;
    StoryboardItem* item = storyboard.addItem(StoryboardItem::CameraPath, afterItemId, startTime, keyframes.front().view);
    auto* path = dynamic_cast<CameraPathAnimation*>(item);
    if (!path)
        return item;
    // The new path already holds a keyframe at the first view, so index 0 fills that one in and
    // later ones are inserted after their predecessor.
    TimelineID keyframeId = path->getFirstKeyframeId();
    for (size_t i = 0; i < keyframes.size(); ++i) {
        const PlacedKeyframe& placed = keyframes[i];
        if (i > 0)
            keyframeId = path->insertKeyframeAfter(keyframeId, placed.view);
        KeyframeModel* keyframe = path->getKeyframe(keyframeId);
        if (!keyframe)
            continue;
        keyframe->setName(placed.name);
        keyframe->setDuration(placed.duration);
        keyframe->setWaitingTime(placed.waiting);
        keyframe->setSpeed(placed.speed);
        keyframe->setSpeedControl(placed.speedControl);
    }
    // With a total of 0 the path keeps the duration it was created with.
    if (duration > 0.0)
        path->setDuration(duration);
    return path;
}

} // namespace

StoryboardItem* CameraPathBuilder::fromPointKeyframes(Storyboard& storyboard, const TimelineID& afterItemId,
                                                      double startTime, const std::vector<PointKeyframe>& keyframes,
                                                      const GeocentricToWorld& toWorld)
{
    std::vector<PlacedKeyframe> placed;
    // Runs in step with `placed`, so that after unusable keyframes are dropped each placed entry
    // still finds its source. The pointers refer to the caller's list, which is not changed here.
    std::vector<const PointKeyframe*> sources;
    for (const PointKeyframe& keyframe : keyframes) {
        PlacedKeyframe view;
        if (!toWorld || !pointKeyframeView(keyframe, toWorld, view.view))
            continue;
        view.name = keyframe.name;
        view.waiting = nonNegative(keyframe.pause);
        placed.push_back(std::move(view));
        sources.push_back(&keyframe);
    }
    // A second pass, because a speed needs the distance to the next keyframe that was really
    // placed. Two keyframes 200 apart, the first at speed 10 with pause 2 and the last with pause
    // 3, give a duration of 20 and a total of 2 + 20 + 3 = 25.
    double total = 0.0;
    for (size_t i = 0; i < placed.size(); ++i) {
        const PointKeyframe& source = *sources[i];
        PlacedKeyframe& at = placed[i];
        if (source.isDuration) {
            at.duration = nonNegative(source.speedOrDuration);
        } else {
            at.speed = nonNegative(source.speedOrDuration);
            at.speedControl = 1;
            // The last keyframe has no next one to measure to, and a speed of 0 cannot be divided
            // by; both leave the duration at 0.
            if (i + 1 < placed.size() && at.speed > 0.0)
                at.duration = (placed[i + 1].view.camera.eye - at.view.camera.eye).length() / at.speed;
        }
        // The last keyframe ends the path: only its pause counts, unless it is the only one.
        total += at.waiting + (i + 1 < placed.size() || placed.size() == 1 ? at.duration : 0.0);
    }
    return addPlacedPath(storyboard, afterItemId, startTime, placed, total);
}

StoryboardItem* CameraPathBuilder::fromStationKeyframes(Storyboard& storyboard, const TimelineID& afterItemId,
                                                        double startTime,
                                                        const std::vector<StationKeyframe>& keyframes)
{
    std::vector<PlacedKeyframe> placed;
    double total = 0.0;
    for (size_t i = 0; i < keyframes.size(); ++i) {
        PlacedKeyframe at;
        at.name = keyframes[i].name;
        at.view = keyframes[i].view;
        // Times 0, 4, 3 give durations 4, 0, 0 and a total of 4: the step back counts as no time,
        // and the last keyframe leads nowhere.
        if (i + 1 < keyframes.size())
            at.duration = nonNegative(keyframes[i + 1].time - keyframes[i].time);
        total += at.duration;
        placed.push_back(std::move(at));
    }
    return addPlacedPath(storyboard, afterItemId, startTime, placed, total);
}

} // namespace kvon
