#pragma once

// The sun moves from one day and hour of a year to another over the item's
// duration, and stays at the last until another date/time item or the end
// of the storyboard.

#include <Oriv_Chronell/StoryboardItem.h>

namespace kvon {

class DateTimeAnimation : public StoryboardItem {
public:
    // Days of the year from 1, hours from 0 to 24; held within those.
    void setSettings(int year, int startDay, double startHours, int endDay, double endHours);
    int getYear() const;
    int getStartDay() const;
    double getStartHours() const;
    int getEndDay() const;
    double getEndHours() const;
    // The year, day and hours `s` (0 to 1) of the way from start to end.
    void dateTimeAt(double s, int& year, int& dayOfYear, double& hours) const;

private:
    friend class StoryboardItem;
    using StoryboardItem::StoryboardItem;
};

} // namespace kvon
