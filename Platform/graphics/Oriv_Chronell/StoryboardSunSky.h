#pragma once

// The sun and sky a storyboard plays with beside its date/time items, kept
// in its stored content ("sunSky"). Each part acts only when switched on:
// the sun stands at its date and hour until a date/time item starts; the
// sky values (the clouds of the view's dynamic sky) hold for the whole play.

namespace kvon {

struct Storyboard;

struct StoryboardSunSky {
    bool sunEnabled = false;
    int year = 2000;
    int dayOfYear = 172; // from 1
    double hours = 12.0; // 0 to 24

    bool skyEnabled = false;
    float cloudiness = 0.12f; // 0 clear to 1 overcast
    float cloudAngle = 0.0f;  // degrees the clouds drift towards, 0 to 360
    float cloudSpeed = 0.05f; // 0 still to 1 fastest

    // The stored settings; missing or unusable values keep their defaults.
    static StoryboardSunSky Of(const Storyboard& board);
    // Stores them, each value held within its range, and tells the storyboard.
    static void Store(Storyboard& board, const StoryboardSunSky& settings);

    bool operator==(const StoryboardSunSky& other) const;
    bool operator!=(const StoryboardSunSky& other) const { return !(*this == other); }
};

} // namespace kvon
