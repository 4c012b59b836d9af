#pragma once

// The details of a title: laid out as a caption is.

#include "CaptionSettings.h"

namespace kvon {

class TitleSettings : public CaptionSettings {
    Q_OBJECT

public:
    explicit TitleSettings(TimelineView* view, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TitleSettings() override;
};

} // namespace kvon
