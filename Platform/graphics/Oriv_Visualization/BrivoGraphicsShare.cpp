#include "BrivoGraphicsShare.h"

#include <Oriv_Platform/Log.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>

#include <mutex>

#ifndef GL_MAX_SAMPLES
#define GL_MAX_SAMPLES 0x8D57
#endif

namespace kvon {

namespace {

std::mutex s_graphicsShareMutex;
BrivoGraphicsShare* s_graphicsShare = nullptr;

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

} // namespace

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
