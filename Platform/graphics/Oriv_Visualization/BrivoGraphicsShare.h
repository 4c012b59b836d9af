#pragma once

#include <Oriv_Visualization/VisOptions.h>

#include <vector>

namespace kvon {

// What the graphics device of the process offers, shared by every view.
// Made on first use, deleted at application shut-down. GUI thread.
class BrivoGraphicsShare {
public:
    static BrivoGraphicsShare* Instance();
    static void DeleteInstance();

    // The multisample anti-aliasing modes of the OpenGL device, fewest
    // samples first; none where there is no OpenGL (as on the offscreen
    // platform). The device is asked once.
    void GetAvailableAAModes(std::vector<VisOptions::AntiAliasingMode>& modes);

    BrivoGraphicsShare(const BrivoGraphicsShare&) = delete;
    BrivoGraphicsShare& operator=(const BrivoGraphicsShare&) = delete;

private:
    BrivoGraphicsShare() = default;
    ~BrivoGraphicsShare() = default;

    bool m_aaModesKnown = false;
    std::vector<VisOptions::AntiAliasingMode> m_aaModes;
};

} // namespace kvon
