#pragma once

// The "Camera Snapshot" dialog's remembered choices, kept for the whole
// process across dialogs. The dialog itself (file name, resolution, saving)
// comes with the snapshot command.
//
// Main thread only.

#include <QString>

#include <cstdint>

namespace kvon {

class ScreenShotDialog {
public:
    // Back to the defaults: 800 x 600, set resolution, keep aspect, no
    // recent folder. Every new document starts with them.
    static void ResetDefaultValues();

    static uint64_t Width();
    static uint64_t Height();
    static bool SetResolution();
    static bool KeepAspect();
    static QString RecentShotDir();
    // What an accepted dialog remembers.
    static void Remember(uint64_t width, uint64_t height, bool setResolution, bool keepAspect,
                         const QString& recentShotDir);

    ScreenShotDialog() = delete;

private:
    static uint64_t s_Width;
    static uint64_t s_Heigth;
    static bool s_SetResolution;
    static bool s_KeepAspect;
    static QString s_RecentShotDir;
};

} // namespace kvon
