#pragma once

// A picture laid over a view at an anchored, canvas-relative rectangle: a
// watermark of the model, or a storyboard caption. It copies the layout it
// is built from; the setters change the copy for the next layout. Laid out
// for the canvas each frame (position and size of the gizmo), and again for
// the size of each painted overlay, so a screenshot of another size shows it
// in the same place relative to the image.
//
// Main thread only.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_VisAPI/AGizmo2D.h>

#include <QImage>
#include <QPointer>
#include <QRect>

#include <memory>

namespace kvon {

class BrivoView;
class IImage;

class WatermarkGizmo : public AGizmo2D {
public:
    // 0 top left, 1 top centre, 2 top right, 3 middle left, 4 centre,
    // 5 middle right, 6 bottom left, 7 bottom centre, 8 bottom right.
    using Anchor = int;

    struct Layout {
        std::shared_ptr<const IImage> image;
        Anchor anchor = 0;
        // 0: the height follows the width by the picture's aspect ratio;
        // 1: the width follows the height; other: both from the size.
        int sizeMode = 0;
        Vec2f position; // offset from the anchor, fractions of the canvas
        Vec2f size;     // fractions of the canvas
        double opacity = 1.0;
    };

    // The view gives the canvas size; the gizmo notices when it is gone.
    WatermarkGizmo(BrivoView* view, const Layout& layout);
    ~WatermarkGizmo() override;

    // Lays the gizmo out for the canvas; a watermark always stays.
    bool onGizmoUpdate(float mouseX, float mouseY, double time) override;
    bool IsGUI() const override;
    void paint(QPainter& painter, int width, int height) const override;

    void setAnchor(Anchor anchor) { m_layout.anchor = anchor; }
    void setOffset(const Vec2f& position) { m_layout.position = position; }
    void setRelativeSize(const Vec2f& size) { m_layout.size = size; }
    void setSizeMode(int sizeMode) { m_layout.sizeMode = sizeMode; }
    // Over the picture's own opacity, at once.
    void setNodeOpacity(float opacity) { m_nodeOpacity = opacity; }
    float nodeOpacity() const { return m_nodeOpacity; }
    const Layout& layout() const { return m_layout; }

    // The rectangle of the picture on a canvas of width x height pixels (y
    // downwards). An empty canvas or an empty picture gives an empty
    // rectangle at the corner: nothing divides by zero. An anchor outside
    // 0 to 8 puts it at the top-left corner, without the offset.
    static QRect Place(int width, int height, int imageWidth, int imageHeight, const Layout& layout);

private:
    QPointer<BrivoView> m_view;
    Layout m_layout;
    QImage m_picture; // the image, converted once for painting
    float m_nodeOpacity = 1.0f;
};

// The image as a QImage (RGBA8, BGRA8 and grey images; null for others).
QImage WatermarkToQImage(const IImage* image);

} // namespace kvon
