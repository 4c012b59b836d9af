#pragma once

// The details of a still: the camera holds its view for the item's
// duration.

#include "CameraMoveSettings.h"

namespace kvon {

class StillMotionSettings : public CameraMoveSettings {
    Q_OBJECT

public:
    explicit StillMotionSettings(TimelineView* view, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~StillMotionSettings() override;
};

} // namespace kvon
