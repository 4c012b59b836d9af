#pragma once

#include <signals.h>

namespace kvon {

class KvonView;
struct VisOptions;

// The user's trade-off between drawing quality and speed, as one of two
// presets stored in the application's user settings ("View/SpeedMode/...",
// "View/QualityMode/..."). A short-lived value: make one, load it, read it.
// Without the application or its settings the defaults stand.
class PerformanceOptions {
public:
    // 0 speed, 1 quality.
    using Preset = int;

    // The quality defaults, preset 1.
    PerformanceOptions();

    // The preset in use ("View/CurrentPerfMode", default 1).
    static Preset GetCurrentPreset();
    // Stores the preset in use; the values of the presets stay.
    static void SetCurrentPreset(Preset preset);

    // Takes the preset and its defaults.
    void setDefaults(Preset preset);
    // Takes the preset and its defaults, then the stored values of that
    // preset over them.
    void loadFromSettings(Preset preset);
    // loadFromSettings with the current preset.
    void loadCurrentFromSettings();
    // Writes the six values under this object's preset; the preset in use
    // stays.
    void saveToSettings() const;

    // The largest sample count the graphics device offers that is not above
    // msaaCount; 0 when none is.
    int getBestMatchingMSAACount() const;
    // Writes the values into the record, the sample count matched to the
    // device, then announces the current preset. Other members stay.
    void apply(VisOptions& options) const;
    // The same for the options of the view's canvas: announces the current
    // preset, hands the canvas its new options, and announces it again.
    // Without a canvas only the announcements happen.
    void apply(KvonView* view) const;

    // Every apply announces the current preset.
    static signals::signal<void(Preset)> PerformanceOptionChanged;

    double lodQuality;
    int msaaCount;
    bool waterReflections;
    bool realisticWater;
    bool shadows;
    int aoQuality;
    Preset preset;

private:
    void writeInto(VisOptions& options) const;
};

} // namespace kvon
