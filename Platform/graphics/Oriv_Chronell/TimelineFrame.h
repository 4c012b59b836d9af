#pragma once

// What a timeline produces for one frame of a playing storyboard, and the
// records that pass between the timeline and the view it plays in. Each part
// of a frame takes effect only when both switches of its pair are on (the
// first says the part is present, the second that it is enabled).

#include <Oriv_Platform/Math/Vec.h>

#include <string>
#include <vector>

namespace kvon {

// A camera as the timeline keeps it.
struct TimelineCamera {
    Vec3d eye;
    Vec3d target{0.0, 10.0, 0.0};
    Vec3d up{0.0, 0.0, 1.0};
};

// The view's camera and the axes of its local coordinate system in world
// coordinates, for a storyboard's camera keys.
struct TimelineViewInfo {
    TimelineViewInfo() = default;
    // The axes of the world: no local coordinate system.
    explicit TimelineViewInfo(const TimelineCamera& camera) : camera(camera) {}

    TimelineCamera camera;
    Vec3d zAxis{0.0, 0.0, 1.0};
    Vec3d yAxis{0.0, 1.0, 0.0};
    Vec3d xAxis{1.0, 0.0, 0.0};
};

// A caption shown over the view.
struct TextContent {
    std::string key;  // identifies the caption across frames
    std::string text; // UTF-8; lines separated by '\n'
    int anchor = 0;   // as a watermark's: 0 top left ... 8 bottom right
    double position[2] = {0.0, 0.0}; // offset from the anchor, fractions of the canvas
    double opacity = 1.0;
    int fontPixels = 32; // at a canvas 1080 pixels high; scaled with the canvas
    float color[3] = {1.0f, 1.0f, 1.0f};
    bool display = true; // shown
    bool changed = false; // text or look changed since the last frame
};

struct TimelineFrame {
    // Every switch off: a frame that does nothing.
    void reset();
    // Whether any part is present.
    bool operationsAvailable() const;
    bool isTextAvailable() const { return textSwitch[0]; }

    bool cameraSwitch[2] = {false, false};
    TimelineCamera camera;

    bool fadeSwitch[2] = {false, false};
    float fadeColor[3] = {0.0f, 0.0f, 0.0f};
    double fadeOpacity = 0.0;

    bool textSwitch[2] = {false, false};
    std::vector<TextContent> texts;

    bool sunSwitch[2] = {false, false};
    int year = 2000;
    int dayOfYear = 172;
    double hours = 12.0;

    bool skySwitch[2] = {false, false};
    float sky[3] = {0.0f, 0.0f, 0.0f};
};

} // namespace kvon
