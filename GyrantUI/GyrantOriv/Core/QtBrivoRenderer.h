#pragma once

// The navigation renderer's Qt side: the text images of the widgets (HUD
// messages, tooltips, wheel and pivot labels, text labels and the cube's
// coordinate-system menu label) painted with QPainter into power-of-two
// pixmaps and registered as dynamic icons; the textures and pixel copies of
// texture ids from the images AcquireImages supplies; and dynamic icons
// read back as images. Sizes are device pixels; fonts are set by pixel
// size. The application's renderer derives from it.
//
// Main thread only (QPixmap painting).

#include <GyrantUI/GyrantOriv/Core/BrivoRenderer.h>

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QString>

namespace Gyrant {

class QtBrivoRenderer : public BrivoRenderer {
public:
    ~QtBrivoRenderer() override;

    bool Create() override;
    bool Destroy() override;

    // The first image of the texture id as blue, green, red, alpha bytes;
    // null when there is none.
    PixelIcon2D* CreateImageData(TextureID texture) override;

    using Renderer::CreateMessageHUD;
    using Renderer::CreateMiniWheelLabel;
    using Renderer::CreatePivotLabel;
    using Renderer::CreateTooltip;
    using Renderer::CreateTooltipHUD;
    DynamicIcon2D* CreateTextLabel(const wchar_t* text, float pixelSize, int width, int height) override;
    DynamicIcon2D* CreateTooltip(const wchar_t* text) override;
    DynamicIcon2D* CreateTooltipHUD(const wchar_t* text) override;
    DynamicIcon2D* CreateMessageHUD(const wchar_t* text) override;
    DynamicIcon2D* CreatePivotLabel(const wchar_t* text) override;
    DynamicIcon2D* CreateMiniWheelLabel(const wchar_t* text) override;
    // Painted at 9/10 of `width`.
    DynamicIcon2D* CreateUCSMenuLabel(const wchar_t* label, const wchar_t* tag, bool filledArrow,
                                      int width) override;

    // The painters of the text images (null pixmap: no image).
    static QPixmap PaintMessageHUD(const QString& text);
    static QPixmap PaintTooltipHUD(const QString& text);
    static QPixmap PaintTooltip(const QString& text);
    static QPixmap PaintMiniWheelLabel(const QString& text);
    static QPixmap PaintPivotLabel(const QString& text);
    static QPixmap PaintTextLabel(const QString& text, float pixelSize, int width, int height);
    static QPixmap PaintUCSMenuLabel(const QString& label, const QString& tag, bool filledArrow, int width);

    // A 0 x 0 pixmap for a null icon.
    QPixmap GeneratePixmapFromDynamicIcon(const DynamicIcon2D* icon) const;

protected:
    explicit QtBrivoRenderer(kvon::BrivoGraphicsContext* device);
    QtBrivoRenderer(const QtBrivoRenderer&) = default;
    QtBrivoRenderer& operator=(const QtBrivoRenderer&) = default;

    // The images of a texture id: the full size first, then any smaller
    // levels in order.
    virtual QList<QImage> AcquireImages(TextureID texture) = 0;
    // AcquireImages, or for the wheels' texture ids without images there
    // the picture the wheels draw themselves.
    QList<QImage> ImagesOf(TextureID texture);
    // One image a plain texture, several a texture with a level each.
    NavigationTexture* AcquireTexture(TextureID texture) override;

    NavigationTexture* GenerateTextureFromImage(const QImage& image) const;
    NavigationTexture* GenerateTextureFromImages(const QList<QImage>& images) const;
    NavigationTexture* GenerateTextureFromPixmap(const QPixmap& pixmap) const;
    DynamicIcon2D* CreateDynamicIconFromImage(const QImage& image);
    DynamicIcon2D* CreateDynamicIconFromPixmap(const QPixmap& pixmap);
    // The icon's texture in 32-bit ARGB; null on any failure.
    QImage GenerateImageFromDynamicIcon(const DynamicIcon2D* icon) const;
};

} // namespace Gyrant
