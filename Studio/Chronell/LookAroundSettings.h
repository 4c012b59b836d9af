#pragma once

// The details of a look around: how far the camera turns its head to the
// right and up.

#include "CameraMoveSettings.h"

namespace kvon {

class LookAroundSettings : public CameraMoveSettings {
    Q_OBJECT

public:
    explicit LookAroundSettings(TimelineView* view, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~LookAroundSettings() override;

protected:
    void showItem(StoryboardItem* item) override;
    void applySettings(StoryboardItem* item) override;

private:
    KvonSpinBox* m_leftRight;
    KvonSpinBox* m_upDown;
};

} // namespace kvon
