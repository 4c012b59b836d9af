#pragma once

// A line of text drawn over a view's scene (the status bar, the frame-rate
// read-out): a flat gizmo of the view's canvas that paints itself into the
// overlay of each frame, docked to an edge or a corner of the view.
//
// Dock codes are sums of edges: 1 left, 2 right, 4 top, 8 bottom. A code
// naming one edge alone is a strip along that whole edge with a dark
// background (8: the status bar); two edges make a corner box (10: bottom
// right). 0 leaves the text at the gizmo's position.
//
// Main thread only.

#include <Oriv_VisAPI/AGizmo2D.h>

#include <QRect>

#include <string>

class QFont;

namespace kvon {

class ICanvas;

class TextGizmo : public AGizmo2D {
public:
    enum HAlignment { HLeft = 0, HCenter = 1, HRight = 2 };
    enum VAlignment { VTop = 0, VMiddle = 1, VBottom = 2 };

    // `margin`: pixels around the text at display scale 1. `shadow`: the
    // text gets a dark outline so it reads over a bright scene.
    TextGizmo(ICanvas* canvas, const std::string& text, int margin, HAlignment hAlign, VAlignment vAlign,
              bool shadow);
    ~TextGizmo() override;

    ICanvas* canvas() const { return m_canvas; }

    // UTF-8.
    void SetText(const std::string& text);
    const std::string& Text() const { return m_text; }

    // Scales the font and margins for the screen's resolution; kept within
    // 0.25 to 8.
    void SetDisplayScale(float scale);
    float DisplayScale() const { return m_scale; }

    // A font size in points (also scaled by the display scale); 0 keeps
    // the 12-pixel default.
    void SetPointSize(double points);
    double PointSize() const { return m_pointSize; }

    void SetDock(int dock);
    int Dock() const { return m_dock; }

    // The view changed size; the next paint lays the text out again.
    virtual void OnGeomChanged();

    // Where the gizmo paints in an overlay of that size; empty for no text
    // outside a strip.
    QRect bounds(int width, int height) const;

    bool IsGUI() const override;
    void paint(QPainter& painter, int width, int height) const override;

private:
    QFont font() const;

    ICanvas* m_canvas;
    std::string m_text;
    int m_margin;
    HAlignment m_hAlign;
    VAlignment m_vAlign;
    bool m_shadow;
    float m_scale = 1.0f;
    int m_dock = 0;
    double m_pointSize = 0.0;
};

} // namespace kvon
