// Overlay painting of off-screen frames runs on the main thread, whichever
// thread rendered the frame, and only when annotations are shown.

#include <Framework/Widgets/Video/SynchronizedOfflineRenderCallback.h>

#include <Oriv_Image/ImageUtil.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>

#include <QCoreApplication>
#include <QThread>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using kvon::SynchronizedOfflineRenderCallback;

namespace {
class OfflineCallbackRecorder : public kvon::ICanvasOfflineRenderCallback {
public:
    int calls = 0;
    QThread* thread = nullptr;
    double time = -1;
    void PostprocessFrame(kvon::IImage& frame, double t) override
    {
        ++calls;
        thread = QThread::currentThread();
        time = t;
        frame.lineData(0)[0] = 77;
    }
};
} // namespace

TEST(SynchronizedOfflineRenderCallback, PaintsOnTheMainThreadOnlyWithAnnotations)
{
    oriv::test::app();
    kvon::BrivoGraphicsContext context;
    OfflineCallbackRecorder recorder;
    SynchronizedOfflineRenderCallback callback(&recorder, &context);
    auto frame = kvon::ImageUtil::CreateImage(4, 4, kvon::IImage::RGBA8);

    callback.PostprocessFrame(*frame, 0.5);
    EXPECT_EQ(recorder.calls, 0); // nothing to draw

    context.setAnnotations(1, {kvon::Annotation{}});
    callback.PostprocessFrame(*frame, 0.5);
    EXPECT_EQ(recorder.calls, 1); // on the main thread: at once
    EXPECT_EQ(recorder.thread, QCoreApplication::instance()->thread());

    frame->lineData(0)[0] = 0;
    std::atomic<bool> done{false};
    std::thread renderer([&] {
        callback.PostprocessFrame(*frame, 1.25);
        // The frame is painted before the call returns.
        EXPECT_EQ(frame->lineData(0)[0], 77);
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    renderer.join();
    EXPECT_EQ(recorder.calls, 2);
    EXPECT_EQ(recorder.thread, QCoreApplication::instance()->thread());
    EXPECT_EQ(recorder.time, 1.25);

    SynchronizedOfflineRenderCallback empty(nullptr, &context);
    empty.PostprocessFrame(*frame, 0); // no callback: nothing
}
