#pragma once

namespace kvon {

class BrivoGraphicsContext;
struct VisOptions;

// Applies the user's stored generator and 3-D view preferences. Each
// operation does nothing before the user settings exist.
class SettingUtil {
public:
    // Hands the stored generator options to the model generator.
    static void ApplyGlobalSettings();
    // Sets the stored view options on the context; its other options stay.
    static void ApplyViewSettings(BrivoGraphicsContext* context);
    // Fills the options with the current quality preset and the view switches.
    static void LoadUserVisSettings(VisOptions& options);

    SettingUtil() = delete;
};

} // namespace kvon
