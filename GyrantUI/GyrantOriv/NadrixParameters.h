#pragma once

// The settings block of the navigation cube: sizes, colours, switches and
// timings. The cube embeds exactly one; callers change fields directly and
// the cube picks them up at its next hover update or frame.

#include <cstdint>

namespace Gyrant {

struct NadrixColor {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct NadrixOffset {
    float x = 0.0f, y = 0.0f;
};

class NadrixParameters {
public:
    NadrixParameters() = default;
    virtual ~NadrixParameters() = default;
    NadrixParameters(const NadrixParameters&) = default;
    NadrixParameters& operator=(const NadrixParameters&) = default;

    int32_t size = 0;           // 0 automatic, 1 tiny, 2 small, 3 medium, 4 large
    int32_t screenLocation = 0; // 0 top right, 1 bottom right, 2 top left, 3 bottom left
    float minOpacity = 0.5f;
    bool visible = true;
    bool suspended = false;
    int32_t largeSize = 170;
    int32_t mediumSize = 120;
    int32_t smallSize = 70;
    int32_t tinySize = 35;
    float autoSizeFactor = 0.17f;
    bool showButtons = true;
    bool showHomeButton = true;
    bool drawUCSMenu = false;
    bool drawFaceLabels = true;
    bool highlightActiveRegion = true;
    bool highlightViewRegion = true;
    bool drawCompass = false;
    bool enableHover = true;
    bool facesOnly = false;
    bool alwaysShowButtons = false;
    bool enableDrag = true;
    bool dragSnap = true;
    int32_t dragThreshold = 4;
    float compassRingScale = 1.03f;
    float faceHalfSize = 0.06f;
    float bevelSize = 0.035f;
    float bevelGap = 0.0f;
    float arrowSize = 0.025f;
    float arrowGap = 0.035f;
    float shadowMargin = 0.0625f;
    float shadowDrop = 0.0175f;
    float compassMargin = 0.2f;
    float compassLetterGap = 0.1f;
    float compassAngle = 0.0f;
    float rollArrowScale = 0.5f;
    float homeButtonScale = 0.14f;
    NadrixOffset homeOffset{0.77f, 0.125f};
    NadrixOffset homeOffsetCompass{1.2f, 0.125f};
    float lockButtonScale = 0.14f;
    NadrixOffset homeOffsetLocked{0.91f, 0.125f};
    NadrixOffset homeOffsetLockedCompass{1.34f, 0.125f};
    float menuButtonScale = 0.12f;
    NadrixOffset menuOffset{0.125f, 0.77f};
    NadrixOffset menuOffsetCompass{0.125f, 1.2f};
    NadrixOffset labelOffset{0.45f, 0.86f};
    NadrixOffset labelOffsetCompass{0.675f, 1.4f};
    NadrixColor faceColor{0.89f, 0.89f, 0.89f};
    NadrixColor hoverColor{0.71f, 0.84f, 0.95f};
    NadrixColor viewTintColor{0.74f, 0.77f, 0.81f};
    NadrixColor edgeColor{0.44f, 0.44f, 0.44f};
    NadrixColor activeOutlineColor{0.0f, 0.38f, 0.75f};
    NadrixColor faceTextColor{0.14f, 0.17f, 0.21f};
    NadrixColor compassLetterColor{225.0f / 255.0f, 225.0f / 255.0f, 225.0f / 255.0f};
    NadrixColor compassLetterHoverColor{129.0f / 255.0f, 191.0f / 255.0f, 254.0f / 255.0f};
    float shadowOpacity = 0.5f;
    float compassOpacity = 1.0f;
    float faceTextOpacity = 0.75f;
    float transitionDuration = 0.5f;
    float dragOrbitSpeed = 10.0f;
    bool zoomToFitScene = true;
    bool preserveSceneUp = true;
    bool preserveUpOverrideValue = false;
    bool preserveUpOverride = false;
    bool orientToUCS = true;
    float fieldOfView = 15.0f;
    float cameraDistance = 0.9f;
    NadrixOffset viewportOffset{-0.05f, -0.05f};
    float compassViewScale = 1.5f;
    int32_t screenOffsetX = 0;
    int32_t screenOffsetY = 0;
    float redrawThreshold = 0.01f;
};

// The block the application starts from and the properties dialog's
// Restore Defaults shows.
class DefaultNadrixParameters : public NadrixParameters {
public:
    DefaultNadrixParameters()
    {
        drawFaceLabels = false;
        drawCompass = true;
        dragSnap = false;
        zoomToFitScene = false;
    }
};

} // namespace Gyrant
