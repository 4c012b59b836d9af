// A frame whose OpenGL driver runs out of memory: the view's frame loop
// reports it once as the resource-failure waypoint, and the program goes on.
// Needs an X server with OpenGL (label "display").

#include <Framework/Widgets/BrivoView.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Flarex/ICanvasCallback.h>
#include <Oriv_Visualization/BrivoGraphicsShare.h>

#include <common/TestSupport.h>

#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include <variant>

namespace {

// Asks the driver for a buffer larger than any it keeps, once.
class GreedyCallback : public kvon::ICanvasCallback {
public:
    void AfterRenderWorld(double, bool) override
    {
        QOpenGLContext* gl = QOpenGLContext::currentContext();
        if (!armed || !gl)
            return;
        armed = false;
        QOpenGLFunctions* f = gl->functions();
        GLuint buffer = 0;
        f->glGenBuffers(1, &buffer);
        f->glBindBuffer(GL_ARRAY_BUFFER, buffer);
        f->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(1) << 33, nullptr, GL_STATIC_DRAW);
        f->glBindBuffer(GL_ARRAY_BUFFER, 0);
        f->glDeleteBuffers(1, &buffer);
        ++asked;
    }
    bool armed = true;
    int asked = 0;
};

int failureWaypoints()
{
    int n = 0;
    for (const kvon::Analytics::Waypoint& w : kvon::Analytics::RecordedWaypoints())
        n += w.name() == L"Pravo.DirectXResourceFailure" ? 1 : 0;
    return n;
}

} // namespace

TEST(GraphicsResourceFailure, AFrameOutOfGpuMemoryReportsTheWaypointOnceAndDrawingGoesOn)
{
    oriv::test::app();
    kvon::BrivoView view;
    view.resize(120, 90);
    ASSERT_TRUE(view.Initialize(L"/resources/", true, true));
    GreedyCallback greedy;
    view.addRenderCallback(&greedy);
    const int before = failureWaypoints();
    view.show();
    ASSERT_TRUE(oriv::test::waitFor([&] { return greedy.asked > 0 || !view.graphicsAvailable(); }));
    ASSERT_TRUE(view.graphicsAvailable()) << "no OpenGL: run under xvfb-run";
    // Asking to hear of resets keeps the view's context in the program's
    // share group.
    ASSERT_NE(QOpenGLContext::globalShareContext(), nullptr);
    EXPECT_TRUE(QOpenGLContext::areSharing(view.context(), QOpenGLContext::globalShareContext()));
    ASSERT_TRUE(oriv::test::waitFor([&] { return failureWaypoints() > before; }));

    const std::vector<kvon::Analytics::Waypoint> all = kvon::Analytics::RecordedWaypoints();
    const kvon::Analytics::Waypoint* failure = nullptr;
    for (const auto& w : all)
        if (w.name() == L"Pravo.DirectXResourceFailure")
            failure = &w;
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->state(), L"Pravo.DirectXResourceFailure_State");
    const auto* bytes = failure->attribute(L"Pravo.GpuMemoryExceededBytes");
    const auto* percent = failure->attribute(L"Pravo.GpuMemoryExceededPercent");
    ASSERT_NE(bytes, nullptr);
    ASSERT_NE(percent, nullptr);
    EXPECT_TRUE(std::holds_alternative<int64_t>(*bytes));
    EXPECT_TRUE(std::holds_alternative<double>(*percent));

    // Running out of memory is no lost device: the loop goes on drawing.
    EXPECT_FALSE(kvon::BrivoGraphicsShare::ResourceFailurePending());
    const int frames = view.renderedFrames();
    view.RenderLater();
    ASSERT_TRUE(oriv::test::waitFor([&] { return view.renderedFrames() > frames; }));
    EXPECT_EQ(failureWaypoints(), before + 1);
    view.removeRenderCallback(&greedy);
}
