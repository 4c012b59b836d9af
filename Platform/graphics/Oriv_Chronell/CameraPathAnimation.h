#pragma once

// The camera flies along its keyframes, in order. A new path holds one
// keyframe, at the view it was added with.

#include <Oriv_Chronell/CameraPathKeyframes.h>
#include <Oriv_Chronell/CanvasItem.h>
#include <Oriv_Chronell/KeyframeModel.h>

#include <memory>
#include <vector>

namespace kvon {

class CameraPathAnimation : public CanvasItem {
public:
    ~CameraPathAnimation() override;

    // Empty when the path has no keyframe.
    TimelineID getFirstKeyframeId() const;
    TimelineID getLastKeyframeId() const;
    std::vector<TimelineID> getKeyframeIds() const;
    // Null for an id the path does not hold.
    KeyframeModel* getKeyframe(const TimelineID& keyframeId);
    // A new keyframe at `view` right after `afterKeyframeId` (empty: at the
    // end); its id, or empty for an id the path does not hold.
    TimelineID insertKeyframeAfter(const TimelineID& afterKeyframeId, const TimelineViewInfo& view);
    // The keyframes as the camera flies them, in order.
    std::vector<CameraPathKey> getPathKeys();

private:
    friend class StoryboardItem;
    friend class KeyframeModel;
    CameraPathAnimation(Storyboard* owner, const TimelineID& id);

    // The stored object of a keyframe; null when there is none.
    Dom* keyframeData(const TimelineID& keyframeId);
    void keyframeChanged();

    std::vector<std::unique_ptr<KeyframeModel>> m_keyframes;
};

} // namespace kvon
