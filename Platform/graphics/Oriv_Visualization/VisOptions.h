#pragma once

#include <array>

namespace kvon {

// The visualisation options of one graphics context: the whole record is read
// with getVisOptions and written back with setVisOptions.
struct VisOptions {
    // One anti-aliasing mode a graphics device offers.
    struct AntiAliasingMode {
        int samples = 0;
    };

    double lodQuality = 1.0;  // level-of-detail quality factor
    bool shadows = false;
    int ambientOcclusion = 0; // level, 0 off
    bool realisticWater = false;
    bool waterReflections = false;
    int msaaCount = 0;        // anti-aliasing samples, 0 off
    bool showBackFaces = false;
    bool deepColor = false;   // 10 bits per colour channel

    // The sun, written by the view's sun computation. The renderer casts no
    // shadows: `shadows` above is kept as a setting only.
    float sunPower = 1.5f;
    std::array<float, 3> sunColor{{1.0f, 1.0f, 1.0f}};
    float sunAltitude = 60.0f; // degrees above the horizon
    float sunAzimuth = 0.0f;   // degrees clockwise from north

    // Clouds: kept as settings; the renderer draws no clouds.
    float cloudiness = 0.12f;  // 0 clear to 1 overcast
    float cloudAngle = 0.0f;   // degrees the clouds drift towards
    float cloudSpeed = 0.05f;  // 0 still to 1 fastest

    bool operator==(const VisOptions& other) const;
    bool operator!=(const VisOptions& other) const { return !(*this == other); }
};

} // namespace kvon
