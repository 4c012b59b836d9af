#pragma once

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

    bool operator==(const VisOptions& other) const;
    bool operator!=(const VisOptions& other) const { return !(*this == other); }
};

} // namespace kvon
