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

inline int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Pixels of the square within `half` of `at` whose colour passes the test.
template <class Test>
int countNear(const QImage& frame, const QPointF& at, int half, Test test)
{
    int n = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const QPoint p(int(std::lround(at.x())) + dx, int(std::lround(at.y())) + dy);
            if (frame.rect().contains(p))
                n += test(frame.pixelColor(p)) ? 1 : 0;
        }
    return n;
}

// Pixels of the 9 x 9 square round `at` that differ clearly from `ground`.
inline int marked(const QImage& frame, const QPointF& at, const QColor& ground)
{
    return countNear(frame, at, 4, [&ground](const QColor& c) { return colourDistance(c, ground) > 60; });
}

// Pixels within `half` of `at` (a square) of about the colour.
inline int coloured(const QImage& frame, const QPointF& at, const QColor& colour, int half)
{
    return countNear(frame, at, half, [&colour](const QColor& c) { return colourDistance(c, colour) < 40; });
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
