#pragma once

// Frames of a live view for tests that look at what was drawn.

#include <common/TestSupport.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace drawnframe {

// The next frame the view draws.
template <class View>
QImage nextFrame(View& view)
{
    const int before = view.renderedFrames();
    view.RenderLater();
    EXPECT_TRUE(oriv::test::waitFor([&] { return view.renderedFrames() > before; }));
    return view.grabFramebuffer();
}

// Pixels of the 9 x 9 square round `at` that differ clearly from `ground`.
inline int marked(const QImage& frame, const QPointF& at, const QColor& ground)
{
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const QPoint p(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
            if (!frame.rect().contains(p))
                continue;
            const QColor c = frame.pixelColor(p);
            n += std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                     + std::abs(c.blue() - ground.blue())
                 > 60;
        }
    return n;
}

// Pixels of the 9 x 9 square round `at` that differ clearly between two frames.
inline int changed(const QImage& before, const QImage& after, const QPointF& at)
{
    int n = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const QPoint p(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
            if (!before.rect().contains(p) || !after.rect().contains(p))
                continue;
            const QColor a = before.pixelColor(p), b = after.pixelColor(p);
            n += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
        }
    return n;
}

} // namespace drawnframe
