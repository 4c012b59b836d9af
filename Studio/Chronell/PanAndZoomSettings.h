#pragma once

// The details of a pan and zoom: how far the camera slides sideways, up
// and forward.

#include "CameraMoveSettings.h"

namespace kvon {

class PanAndZoomSettings : public CameraMoveSettings {
    Q_OBJECT

public:
    explicit PanAndZoomSettings(TimelineView* view, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~PanAndZoomSettings() override;

protected:
    void showItem(StoryboardItem* item) override;
    void applySettings(StoryboardItem* item) override;

private:
    KvonSpinBox* m_leftRight;
    KvonSpinBox* m_upDown;
    KvonSpinBox* m_inOut;
};

} // namespace kvon
