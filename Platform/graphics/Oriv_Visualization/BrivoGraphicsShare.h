#pragma once

#include <Oriv_Visualization/VisOptions.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvon {

// What the graphics device of the process offers, shared by every view.
// Made on first use, deleted at application shut-down. GUI thread.
class BrivoGraphicsShare {
public:
    static BrivoGraphicsShare* Instance();
    static void DeleteInstance();

    // Starts the graphics device for the window with the native handle
    // `window`. False, with the reason logged, when there is no device: no
    // Qt GUI platform (the offscreen platform counts as one), not on the GUI
    // thread, or no window handle. The folders are kept for the views.
    static bool Initialize(std::uintptr_t window, const std::wstring& resourceDataPath,
                           const std::wstring& dataPath, const std::wstring& applicationDirectory);
    static bool IsInitialized();

    // How Initialize learns whether a device exists: empty when there is
    // one, else why not. SetDeviceProbe installs another probe (an empty one
    // restores the built-in) and returns the previous; tests use it to see
    // the failure path on a machine that has a device.
    using DeviceProbe = std::function<std::string(std::uintptr_t window)>;
    static DeviceProbe SetDeviceProbe(DeviceProbe probe);

    const std::wstring& resourceDataPath() const { return m_resourceDataPath; }
    const std::wstring& dataPath() const { return m_dataPath; }
    const std::wstring& applicationDirectory() const { return m_applicationDirectory; }

    // The multisample anti-aliasing modes of the OpenGL device, fewest
    // samples first; none where there is no OpenGL (as on the offscreen
    // platform). The device is asked once.
    void GetAvailableAAModes(std::vector<VisOptions::AntiAliasingMode>& modes);

    // Graphics resource failures, reported by the views from what the
    // OpenGL driver said during a frame: it ran out of memory
    // (GL_OUT_OF_MEMORY), or the context was lost, after which nothing more
    // can be drawn in this run. Any thread.
    enum class ResourceFailure { OutOfMemory, ContextLost };
    static void ReportResourceFailure(ResourceFailure failure);
    // True once for the failures reported since the last call.
    static bool ResourceFailureOccured();
    // True from a lost context on: the program has to end.
    static bool ResourceFailurePending();

    BrivoGraphicsShare(const BrivoGraphicsShare&) = delete;
    BrivoGraphicsShare& operator=(const BrivoGraphicsShare&) = delete;

private:
    BrivoGraphicsShare() = default;
    ~BrivoGraphicsShare() = default;

    bool m_initialized = false;
    std::wstring m_resourceDataPath;
    std::wstring m_dataPath;
    std::wstring m_applicationDirectory;
    bool m_aaModesKnown = false;
    std::vector<VisOptions::AntiAliasingMode> m_aaModes;
};

} // namespace kvon
