#include "BrivoGraphicsShare.h"

#include <Oriv_Platform/Log.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>

#include <atomic>
#include <mutex>

#ifndef GL_MAX_SAMPLES
#define GL_MAX_SAMPLES 0x8D57
#endif

namespace kvon {

namespace {

std::mutex s_graphicsShareMutex;
BrivoGraphicsShare* s_graphicsShare = nullptr;
BrivoGraphicsShare::DeviceProbe s_graphicsShareProbe;

bool graphicsShareOnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<const QGuiApplication*>(app) && QThread::currentThread() == app->thread();
}

// Power-of-two sample counts up to what the device allows; none when no
// OpenGL context can be made.
std::vector<VisOptions::AntiAliasingMode> graphicsShareProbeAAModes()
{
    std::vector<VisOptions::AntiAliasingMode> modes;
    QOpenGLContext context;
    if (!context.create())
        return modes;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return modes;

    QOpenGLFunctions* gl = context.functions();
    GLint maxSamples = 0;
    gl->glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (gl->glGetError() != GL_NO_ERROR)
        maxSamples = 0; // a device without multisampling
    context.doneCurrent();

    for (int samples = 2; samples <= maxSamples; samples *= 2)
        modes.push_back(VisOptions::AntiAliasingMode{samples});
    return modes;
}

// The device is what the Qt GUI platform offers the window.
std::string graphicsShareProbeDevice(std::uintptr_t window)
{
    if (!graphicsShareOnGuiThread())
        return "no Qt GUI application on this thread";
    if (QGuiApplication::platformName().isEmpty())
        return "no Qt GUI platform";
    if (window == 0)
        return "no native window";
    return {};
}

std::atomic<bool> s_resourceFailureOccured{false};
std::atomic<bool> s_resourceFailurePending{false};

} // namespace

void BrivoGraphicsShare::ReportResourceFailure(ResourceFailure failure)
{
    s_resourceFailureOccured = true;
    if (failure == ResourceFailure::ContextLost)
        s_resourceFailurePending = true;
}

bool BrivoGraphicsShare::ResourceFailureOccured()
{
    return s_resourceFailureOccured.exchange(false);
}

bool BrivoGraphicsShare::ResourceFailurePending()
{
    return s_resourceFailurePending.load();
}

bool BrivoGraphicsShare::Initialize(std::uintptr_t window, const std::wstring& resourceDataPath,
                                    const std::wstring& dataPath, const std::wstring& applicationDirectory)
{
    DeviceProbe probe;
    {
        std::lock_guard<std::mutex> lock(s_graphicsShareMutex);
        probe = s_graphicsShareProbe;
    }
    const std::string failure = probe ? probe(window) : graphicsShareProbeDevice(window);
    if (!failure.empty()) {
        KVON_LOG(Log::Error, "graphics device unavailable: " << failure);
        return false;
    }
    BrivoGraphicsShare* share = Instance();
    std::lock_guard<std::mutex> lock(s_graphicsShareMutex);
    share->m_resourceDataPath = resourceDataPath;
    share->m_dataPath = dataPath;
    share->m_applicationDirectory = applicationDirectory;
    share->m_initialized = true;
    return true;
}

bool BrivoGraphicsShare::IsInitialized()
{
    std::lock_guard<std::mutex> lock(s_graphicsShareMutex);
    return s_graphicsShare && s_graphicsShare->m_initialized;
}

BrivoGraphicsShare::DeviceProbe BrivoGraphicsShare::SetDeviceProbe(DeviceProbe probe)
{
    std::lock_guard<std::mutex> lock(s_graphicsShareMutex);
    DeviceProbe previous = std::move(s_graphicsShareProbe);
    s_graphicsShareProbe = std::move(probe);
    return previous;
}

BrivoGraphicsShare* BrivoGraphicsShare::Instance()
{
    std::lock_guard<std::mutex> lock(s_graphicsShareMutex);
    if (!s_graphicsShare)
        s_graphicsShare = new BrivoGraphicsShare;
    return s_graphicsShare;
}

void BrivoGraphicsShare::DeleteInstance()
{
    std::lock_guard<std::mutex> lock(s_graphicsShareMutex);
    delete s_graphicsShare;
    s_graphicsShare = nullptr;
}

void BrivoGraphicsShare::GetAvailableAAModes(std::vector<VisOptions::AntiAliasingMode>& modes)
{
    if (!m_aaModesKnown && graphicsShareOnGuiThread()) {
        m_aaModes = graphicsShareProbeAAModes();
        m_aaModesKnown = true;
        KVON_LOG(Log::Debug, "graphics device offers " << m_aaModes.size()
                                                       << " anti-aliasing modes");
    }
    modes = m_aaModes;
}

} // namespace kvon
