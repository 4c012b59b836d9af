#pragma once

// The sun and sky of one storyboard, shown in the storyboard dock's details:
// the sun's date and hour before any date/time item, and the clouds of the
// view's sky while the storyboard plays; each only when switched on.

#include "StoryboardEditStep.h"

#include <Oriv_Chronell/StoryboardQt.h>

#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QSpinBox;

namespace kvon {

class DayAndHourEdit;
class StoryboardQt;
class TimelineModelQt;

class StoryboardSunSkySettings : public QWidget {
    Q_OBJECT

public:
    explicit StoryboardSunSkySettings(QWidget* parent = nullptr);
    ~StoryboardSunSkySettings() override;

    // The timeline whose undo steps record the edits; null: edits are not recorded.
    void setModel(TimelineModelQt* model);
    void setStoryboard(StoryboardQt* storyboard);
    StoryboardQt* storyboard() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void showSettings();
    void onEdited(bool finished);

    QPointer<TimelineModelQt> m_model;
    QPointer<StoryboardQt> m_storyboard;
    QLabel* m_title;
    QGroupBox* m_sun;
    QSpinBox* m_year;
    DayAndHourEdit* m_moment;
    QGroupBox* m_sky;
    QSpinBox* m_cloudCover;
    QSpinBox* m_windDirection;
    QSpinBox* m_windSpeed;
    bool m_showing = false;
    StoryboardEditStep m_step{L"Edit storyboard sun and sky"};
};

} // namespace kvon
