#pragma once

// The Qt forms of the girder-line card's sections in the heads-up display,
// each control named after the binding it shows.

namespace kvon {

class GirderLineCardForms {
public:
    GirderLineCardForms() = delete;
    // Registers the forms once.
    static void Register();
};

} // namespace kvon
