#pragma once

// How a camera move leads into the next item: a cut, a fade or a dissolve,
// and how long it takes. Shown inside the camera moves' editors.

#include "StoryboardItemSettings.h"

namespace kvon {

class TransitionSettings : public StoryboardItemSettings {
    Q_OBJECT

public:
    explicit TransitionSettings(TimelineView* view, QWidget* parent = nullptr,
                                Qt::WindowFlags flags = Qt::WindowFlags());
    ~TransitionSettings() override;

protected:
    void showItem(StoryboardItem* item) override;
    void applySettings(StoryboardItem* item) override;

private:
    QComboBox* m_kind;
    QDoubleSpinBox* m_length;
};

} // namespace kvon
