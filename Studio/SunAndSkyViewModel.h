#pragma once

// The view model of the Sun & Sky panel: four properties named as the sun
// and sky settings they mirror, in the sliders' units, kept in step with
// the settings both ways:
//   "sun_time"        hours (float)        <-> minutes of the day
//   "sun_date"        {"month", "day"}     <-> day of the current year
//   "sky_cloudspeed"  fraction 0 to 1      <-> percent
//   "sky_cloudiness"  fraction 0 to 1      <-> percent
// The cloud angle needs no conversion; the panel binds to it directly.
//
// Main thread only.

#include <Framework/Utils/ViewModelPropertyList.h>

namespace kvon {

class SunAndSky;

class SunAndSkyViewModel : public ViewModelPropertyList {
public:
    // `sunAndSky` is not owned and must outlive the view model; null gives
    // an empty view model.
    explicit SunAndSkyViewModel(SunAndSky* sunAndSky);
    ~SunAndSkyViewModel() override;

    SunAndSky* sunAndSky() const { return m_sunAndSky; }

    // The conversions, with the year they work in.
    static Dom MinutesOfHours(const Dom& hours);
    static Dom HoursOfMinutes(const Dom& minutes);
    // The day of the year of the stored month and day. A day past the end
    // of its month (29 February outside a leap year) counts on into the
    // next month (up to the last day of the year); a month outside 1 to 12
    // gives 0.
    static Dom DayOfYear(const Dom& date, int year);
    // {"month", "day"} of 1 January plus (day - 1) days.
    static Dom DateOfDay(const Dom& day, int year);

private:
    SunAndSky* m_sunAndSky;
};

} // namespace kvon
