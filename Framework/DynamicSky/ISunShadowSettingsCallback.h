#pragma once

// Told by SunShadow after each change made through its setters, so that a
// settings view can show the new values.

#include <array>
#include <cstdint>

namespace kvon {

class ISunShadowSettingsCallback {
public:
    virtual ~ISunShadowSettingsCallback() = default;

    virtual void onActiveChanged(bool active) = 0;
    // Month 1 to 12.
    virtual void onDateChanged(int year, int month, int day) = 0;
    virtual void onTimeChanged(int hour, int minute) = 0;
    virtual void onTimeZoneOffsetChanged(int16_t offset) = 0;
    // Longitude and latitude in degrees.
    virtual void onPositionChanged(const std::array<double, 2>& position) = 0;
};

} // namespace kvon
