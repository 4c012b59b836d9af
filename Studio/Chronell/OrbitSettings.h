#pragma once

// The details of an orbit: how far the camera circles the point it looks
// at, around it and over it.

#include "CameraMoveSettings.h"

namespace kvon {

class OrbitSettings : public CameraMoveSettings {
    Q_OBJECT

public:
    explicit OrbitSettings(TimelineView* view, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OrbitSettings() override;

protected:
    void showItem(StoryboardItem* item) override;
    void applySettings(StoryboardItem* item) override;

private:
    KvonSpinBox* m_around;
    KvonSpinBox* m_over;
};

} // namespace kvon
