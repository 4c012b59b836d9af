#pragma once

// The details area's page while no storyboard item is selected.

#include "StoryboardItemSettings.h"

namespace kvon {

class NullItemSettings : public StoryboardItemSettings {
    Q_OBJECT

public:
    explicit NullItemSettings(TimelineView* view, QWidget* parent = nullptr,
                              Qt::WindowFlags flags = Qt::WindowFlags());
    ~NullItemSettings() override;
};

} // namespace kvon
