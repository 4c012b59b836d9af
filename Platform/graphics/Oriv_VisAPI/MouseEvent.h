#pragma once

// The record of a mouse event, as canvas annotations, gizmos and
// gadgets receive it: plain values, no Qt event object.

namespace kvon {

struct MouseEvent {
    float x = 0.0f; // pixels in the view
    float y = 0.0f;
    int button = 0;    // the button that changed (Qt::MouseButton)
    int buttons = 0;   // the buttons held (Qt::MouseButtons)
    int modifiers = 0; // Qt::KeyboardModifiers
    float reserved = 0.0f;
};

} // namespace kvon
