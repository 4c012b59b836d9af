#include "SynchronizedOfflineRenderCallback.h"

#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QCoreApplication>
#include <QThread>

namespace kvon {

SynchronizedOfflineRenderCallback::SynchronizedOfflineRenderCallback(ICanvasOfflineRenderCallback* callback,
                                                                     BrivoGraphicsContext* graphicsContext)
    : callback(callback), graphicsContext(graphicsContext)
{
}

SynchronizedOfflineRenderCallback::~SynchronizedOfflineRenderCallback() = default;

bool SynchronizedOfflineRenderCallback::hasAnnotations() const
{
    return !graphicsContext || !graphicsContext->visibleAnnotationLists().empty();
}

void SynchronizedOfflineRenderCallback::PostprocessFrame(IImage& frame, double time)
{
    if (!callback)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread()) {
        // Frames made on the main thread are painted at once.
        if (hasAnnotations())
            callback->PostprocessFrame(frame, time);
        return;
    }
    // The annotations belong to the main thread: they are looked at there.
    // A functor call needs no registered argument types; the frame is passed
    // by reference and the rendering thread waits until it is painted.
    QMetaObject::invokeMethod(
        this,
        [this, &frame, time]() {
            if (hasAnnotations())
                runCallback(frame, time);
        },
        Qt::BlockingQueuedConnection);
}

void SynchronizedOfflineRenderCallback::runCallback(IImage& frame, double time)
{
    if (callback)
        callback->PostprocessFrame(frame, time);
}

} // namespace kvon
