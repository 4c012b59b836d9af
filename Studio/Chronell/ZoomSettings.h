#pragma once

// The details of a zoom: how far the camera moves in or out along its view.

#include "CameraMoveSettings.h"

namespace kvon {

class ZoomSettings : public CameraMoveSettings {
    Q_OBJECT

public:
    explicit ZoomSettings(TimelineView* view, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZoomSettings() override;

protected:
    void showItem(StoryboardItem* item) override;
    void applySettings(StoryboardItem* item) override;

private:
    QComboBox* m_direction;
    KvonSpinBox* m_distance;
};

} // namespace kvon
