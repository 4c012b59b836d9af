#include "SunAndSkyViewModel.h"

#include <Framework/DynamicSky/SunAndSky.h>

#include <QDate>

namespace kvon {

SunAndSkyViewModel::SunAndSkyViewModel(SunAndSky* sunAndSky)
    : m_sunAndSky(sunAndSky)
{
    if (!m_sunAndSky)
        return;
    createTransformProperty(m_sunAndSky->time().get(), &SunAndSkyViewModel::MinutesOfHours,
                            &SunAndSkyViewModel::HoursOfMinutes);
    // The current year at the moment of each conversion.
    createTransformProperty(
        m_sunAndSky->date().get(), [](const Dom& date) { return DayOfYear(date, QDate::currentDate().year()); },
        [](const Dom& day) { return DateOfDay(day, QDate::currentDate().year()); });
    createPercentTransformProperty(m_sunAndSky->cloudSpeed().get());
    createPercentTransformProperty(m_sunAndSky->cloudiness().get());
}

SunAndSkyViewModel::~SunAndSkyViewModel() = default;

Dom SunAndSkyViewModel::MinutesOfHours(const Dom& hours)
{
    return Dom(hours.asFloat() * 60.0f);
}

Dom SunAndSkyViewModel::HoursOfMinutes(const Dom& minutes)
{
    // Slightly above 1/60, so that minutes -> hours -> minutes never lands
    // below the whole minute that a slider would then truncate.
    return Dom(minutes.asFloat() * 0.016666668f);
}

Dom SunAndSkyViewModel::DayOfYear(const Dom& date, int year)
{
    const int month = static_cast<int>(date[SunAndSky::KEY_DATE_MONTH].asInt(0));
    const int day = static_cast<int>(date[SunAndSky::KEY_DATE_DAY].asInt(0));
    const QDate exact(year, month, day);
    if (exact.isValid())
        return Dom(exact.dayOfYear());
    const QDate firstOfMonth(year, month, 1);
    if (!firstOfMonth.isValid() || day < 1)
        return Dom(0);
    const QDate counted = firstOfMonth.addDays(day - 1);
    return Dom(counted.year() == year ? counted.dayOfYear() : firstOfMonth.daysInYear());
}

Dom SunAndSkyViewModel::DateOfDay(const Dom& day, int year)
{
    const QDate date = QDate(year, 1, 1).addDays(day.asInt(1) - 1);
    Dom result;
    result[SunAndSky::KEY_DATE_MONTH] = Dom(date.month());
    result[SunAndSky::KEY_DATE_DAY] = Dom(date.day());
    return result;
}

} // namespace kvon
