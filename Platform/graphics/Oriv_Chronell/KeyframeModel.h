#pragma once

// One keyframe of a camera path: a view the path passes through, how long
// the camera takes to reach the next one, and how it gets there. A view onto
// the keyframe's object in the path's stored item, owned by the path.

#include <Oriv_Chronell/StoryboardItem.h>

namespace kvon {

class CameraPathAnimation;

class KeyframeModel {
public:
    KeyframeModel(CameraPathAnimation* path, const TimelineID& id);

    const TimelineID& getId() const { return m_id; }
    TimelineViewInfo getView() const;

    std::string getName() const; // UTF-8
    void setName(const std::string& name);
    // Seconds to the next keyframe; negative or not finite: 0.
    double getDuration() const;
    void setDuration(double seconds);
    // Seconds the camera stays here before it moves on; negative: 0.
    double getWaitingTime() const;
    void setWaitingTime(double seconds);
    double getSpeed() const;
    void setSpeed(double speed);
    // 0 straight, 1 smooth, 2 cut.
    int getViewTransition() const;
    void setViewTransition(int transition);
    // 0 the duration sets the speed, 1 the speed sets the duration.
    int getSpeedControl() const;
    void setSpeedControl(int control);

private:
    double number(const char* key, double defaultValue) const;
    void store(const char* key, const Dom& value);

    CameraPathAnimation* m_path;
    TimelineID m_id;
};

} // namespace kvon
