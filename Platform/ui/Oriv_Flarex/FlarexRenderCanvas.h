#pragma once

// The movie layer's side of one view's canvas: the view widget that movies
// are placed over, its size and its screen resolution.
//
// Main thread only.

#include <QPointer>
#include <QSize>

namespace kvon {

class BrivoViewBase;

class FlarexRenderCanvas {
public:
    // On the view whose canvas it serves; may be null (nothing to draw on).
    explicit FlarexRenderCanvas(BrivoViewBase* view);
    ~FlarexRenderCanvas();
    FlarexRenderCanvas(const FlarexRenderCanvas&) = delete;
    FlarexRenderCanvas& operator=(const FlarexRenderCanvas&) = delete;

    // The view that takes render callbacks; null once it is gone.
    BrivoViewBase* GetGraphicsCanvas() const;

    void ResetTargets(int width, int height);
    QSize size() const { return m_size; }

    // The logical resolution of the screen, in dots per inch (96 by default).
    void setLogicalDPI(double dpi);
    double logicalDPI() const { return m_dpi; }
    // The scale of a movie drawn at 96 dpi: logical DPI / 96.
    double getDPIScale() const;

private:
    QPointer<BrivoViewBase> m_view;
    QSize m_size;
    double m_dpi = 96.0;
};

} // namespace kvon
