#pragma once

// The details of a track: how far the camera travels to the right or the
// left, and whether it keeps looking at the same point.

#include "CameraMoveSettings.h"

namespace kvon {

class TrackLeftRightSettings : public CameraMoveSettings {
    Q_OBJECT

public:
    explicit TrackLeftRightSettings(TimelineView* view, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TrackLeftRightSettings() override;

protected:
    void showItem(StoryboardItem* item) override;
    void applySettings(StoryboardItem* item) override;

private:
    QComboBox* m_direction;
    KvonSpinBox* m_distance;
    QCheckBox* m_lookAtCenter;
};

} // namespace kvon
