#pragma once

#include <Oriv_VisAPI/ICanvasOfflineRenderCallback.h>

#include <QObject>

namespace kvon {

class BrivoGraphicsContext;

// Carries the per-frame overlay painting of an off-screen frame (the view's
// tooltips, which are Qt widgets) to the main thread: a frame rendered on
// another thread waits there until the painting is done. Made on the main
// thread.
class SynchronizedOfflineRenderCallback : public QObject, public ICanvasOfflineRenderCallback {
    Q_OBJECT
public:
    // Neither is owned; either may be null.
    SynchronizedOfflineRenderCallback(ICanvasOfflineRenderCallback* callback, BrivoGraphicsContext* graphicsContext);
    ~SynchronizedOfflineRenderCallback() override;

    // Nothing without a callback, or when the context shows no annotations.
    void PostprocessFrame(IImage& frame, double time) override;

public Q_SLOTS:
    virtual void runCallback(IImage& frame, double time);

private:
    bool hasAnnotations() const;

    ICanvasOfflineRenderCallback* callback;
    BrivoGraphicsContext* graphicsContext;
};

} // namespace kvon
