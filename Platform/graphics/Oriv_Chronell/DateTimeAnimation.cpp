/*
 * Keeps two moments of one year in the item's stored object and interpolates between them. Days
 * and hours pass through the same limits on writing and reading, so dateTimeAt works from values
 * in range.
 */
#include "DateTimeAnimation.h"

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

int dateTimeDay(double day)
{
    // Fractions are cut off: 172.9 becomes day 172.
    return std::isfinite(day) ? std::clamp(int(day), 1, 366) : 1;
}

double dateTimeHours(double hours)
{
    return std::isfinite(hours) ? std::clamp(hours, 0.0, 24.0) : 12.0;
}

} // namespace

void DateTimeAnimation::setSettings(int year, int startDay, double startHours, int endDay, double endHours)
{
    store("year", year);
    store("startDay", dateTimeDay(startDay));
    store("startHours", dateTimeHours(startHours));
    store("endDay", dateTimeDay(endDay));
    store("endHours", dateTimeHours(endHours));
}

int DateTimeAnimation::getYear() const
{
    return int(data()["year"].asInt(2000));
}

int DateTimeAnimation::getStartDay() const
{
    return dateTimeDay(number("startDay", 172));
}

double DateTimeAnimation::getStartHours() const
{
    return dateTimeHours(number("startHours", 12.0));
}

int DateTimeAnimation::getEndDay() const
{
    return dateTimeDay(number("endDay", 172));
}

double DateTimeAnimation::getEndHours() const
{
    return dateTimeHours(number("endHours", 12.0));
}

void DateTimeAnimation::dateTimeAt(double s, int& year, int& dayOfYear, double& hours) const
{
    // Along the hours between the two moments, whichever way they lie.
    const double from = (getStartDay() - 1) * 24.0 + getStartHours();
    // Days count from 1, hence the - 1. From day 172 at 12 (4116 hours) to day 173 at 12 (4140), s
    // = 0.5 gives 4128, which is day 173 at hour 0. An end before the start runs backwards.
    const double to = (getEndDay() - 1) * 24.0 + getEndHours();
    // An `s` that is not finite counts as the end.
    const double at = from + (to - from) * std::clamp(std::isfinite(s) ? s : 1.0, 0.0, 1.0);
    year = getYear();
    // Day 366 at hour 24 would become day 367; the limit keeps day 366, and the hours below then
    // come out as 24.
    dayOfYear = std::clamp(int(std::floor(at / 24.0)) + 1, 1, 366);
    hours = std::clamp(at - (dayOfYear - 1) * 24.0, 0.0, 24.0);
}

} // namespace kvon
