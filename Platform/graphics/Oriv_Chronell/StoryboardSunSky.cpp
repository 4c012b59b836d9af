/*
 * Reads and writes a storyboard's sun and sky settings as the "sunSky" object of its content.
 * Reading and storing both pass the values through the same range check, so neither yields a value
 * out of range. Storing ends with itemsChanged(), through which a StoryboardQt signals the edit.
 */
#include "StoryboardSunSky.h"

#include "Storyboard.h"

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// The finite test is needed because std::clamp lets NaN through. Infinity takes the fallback too,
// not the nearer bound.
double sunSkyWithin(double value, double low, double high, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

StoryboardSunSky sunSkyHeld(StoryboardSunSky s)
{
    // A fresh object supplies the fallbacks, so the default values are written in one place only,
    // the struct. Day 366 is allowed in every year.
    const StoryboardSunSky defaults;
    s.year = std::clamp(s.year, 1, 9999);
    s.dayOfYear = std::clamp(s.dayOfYear, 1, 366);
    s.hours = sunSkyWithin(s.hours, 0.0, 24.0, defaults.hours);
    s.cloudiness = float(sunSkyWithin(s.cloudiness, 0.0, 1.0, defaults.cloudiness));
    s.cloudAngle = float(sunSkyWithin(s.cloudAngle, 0.0, 360.0, defaults.cloudAngle));
    s.cloudSpeed = float(sunSkyWithin(s.cloudSpeed, 0.0, 1.0, defaults.cloudSpeed));
    return s;
}

} // namespace

StoryboardSunSky StoryboardSunSky::Of(const Storyboard& board)
{
    StoryboardSunSky s;
    const Dom& stored = board.content["sunSky"];
    if (!stored.isObject())
        return s;
    const auto number = [&stored](const char* key, double fallback) {
        return stored[key].isNumber() ? stored[key].asDouble(fallback) : fallback;
    };
    s.sunEnabled = stored["sunEnabled"].asBool(false);
    // Clamped while still a double, because converting one too large for an int is undefined. A
    // stored 1e12 becomes 9999, and 2000.9 is cut to 2000.
    s.year = int(sunSkyWithin(number("year", s.year), 1, 9999, s.year));
    s.dayOfYear = int(sunSkyWithin(number("dayOfYear", s.dayOfYear), 1, 366, s.dayOfYear));
    s.hours = number("hours", s.hours);
    s.skyEnabled = stored["skyEnabled"].asBool(false);
    s.cloudiness = float(number("cloudiness", s.cloudiness));
    s.cloudAngle = float(number("cloudAngle", s.cloudAngle));
    s.cloudSpeed = float(number("cloudSpeed", s.cloudSpeed));
    return sunSkyHeld(s);
}

void StoryboardSunSky::Store(Storyboard& board, const StoryboardSunSky& settings)
{
    // Holds a copy, so the caller's settings stay as they were: hours of 25 are stored as 24.
    const StoryboardSunSky s = sunSkyHeld(settings);
    Dom stored = Dom::Object();
    stored["sunEnabled"] = s.sunEnabled;
    stored["year"] = s.year;
    stored["dayOfYear"] = s.dayOfYear;
    stored["hours"] = s.hours;
    stored["skyEnabled"] = s.skyEnabled;
    stored["cloudiness"] = double(s.cloudiness);
    stored["cloudAngle"] = double(s.cloudAngle);
    stored["cloudSpeed"] = double(s.cloudSpeed);
    if (!board.content.isObject())
        board.content = Dom::Object();
    // Replaces the whole object, so any other key it held is dropped.
    board.content["sunSky"] = std::move(stored);
    board.itemsChanged();
}

bool StoryboardSunSky::operator==(const StoryboardSunSky& o) const
{
    // Exact, with no tolerance: the smallest difference in an angle or hour counts as a change,
    // even in a part that is switched off.
    return sunEnabled == o.sunEnabled && year == o.year && dayOfYear == o.dayOfYear && hours == o.hours
           && skyEnabled == o.skyEnabled && cloudiness == o.cloudiness && cloudAngle == o.cloudAngle
           && cloudSpeed == o.cloudSpeed;
}

} // namespace kvon
