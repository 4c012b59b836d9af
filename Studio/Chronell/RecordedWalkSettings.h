#pragma once

// The details of a recorded walk: what was recorded, its timing and its
// transition. The walk itself is recorded in the view, not typed in.

#include "CameraMoveSettings.h"

namespace kvon {

class RecordedWalkSettings : public CameraMoveSettings {
    Q_OBJECT

public:
    explicit RecordedWalkSettings(TimelineView* view, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~RecordedWalkSettings() override;

protected:
    void showItem(StoryboardItem* item) override;

private:
    QLabel* m_moments;
    QLabel* m_length;
};

} // namespace kvon
