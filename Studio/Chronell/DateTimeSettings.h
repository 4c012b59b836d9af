#pragma once

// The details of a date/time item: the year, and the day and hour the sun
// moves from and to over the item's duration.

#include "StoryboardItemSettings.h"

class QSpinBox;

namespace kvon {

class DateTimeAnimation;
class DayAndHourEdit;

class DateTimeSettings : public StoryboardItemSettings {
    Q_OBJECT

public:
    explicit DateTimeSettings(TimelineView* view, QWidget* parent = nullptr,
                              Qt::WindowFlags flags = Qt::WindowFlags());
    ~DateTimeSettings() override;

protected:
    void showItem(StoryboardItem* item) override;

private:
    DateTimeAnimation* dateTime() const;
    void onEdited();

    QSpinBox* m_year;
    DayAndHourEdit* m_start;
    DayAndHourEdit* m_end;
};

} // namespace kvon
