#pragma once

// The details of a camera path, which also follow its selected keyframe.

#include "StoryboardItemSettings.h"

namespace kvon {

class CameraPathSettings : public StoryboardItemSettings {
    Q_OBJECT

public:
    explicit CameraPathSettings(TimelineView* view, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~CameraPathSettings() override;

    void setCurrentItem(const TimelineID& itemId, TimelineModelQt* model) override;
    void setCurrentKeyframe(const TimelineID& keyframeId);
    const TimelineID& currentKeyframeId() const { return m_keyframeId; }

private:
    TimelineID m_keyframeId;
};

} // namespace kvon
