#pragma once

// The details of a crane move: how far the camera rises or sinks, moves
// sideways and forward, and whether it keeps looking at the same point.

#include "CameraMoveSettings.h"

namespace kvon {

class CraneSettings : public CameraMoveSettings {
    Q_OBJECT

public:
    explicit CraneSettings(TimelineView* view, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CraneSettings() override;

protected:
    void showItem(StoryboardItem* item) override;
    void applySettings(StoryboardItem* item) override;

private:
    QComboBox* m_direction;
    KvonSpinBox* m_upDown;
    KvonSpinBox* m_leftRight;
    KvonSpinBox* m_inOut;
    QCheckBox* m_lookAtCenter;
};

} // namespace kvon
