#pragma once

#include <UIPlatform/Resources/UIPlatformStyle.h>

#include <QColor>

// The application's widget style: its palette and a handful of redrawn
// elements (check boxes, tooltips, slider grooves and handles, dock titles,
// focus and box frames, active icons) over the UI platform style; everything
// else is the base's. It needs no application object, so a program can
// install it before it creates its QApplication.
class RozuzDarkStyle : public kvon::uiplatform::UIPlatformStyle {
    Q_OBJECT
public:
    static const QColor CHECK_MARK_COLOR;      // the mark of a ticked check box; the palette's link colour
    static const QColor HIGHLIGHT_COLOR;       // the palette's highlight, translucent
    static const QColor FOCUS_FRAME_COLOR;     // the one-pixel focus frame
    static const QColor FRAME_HIGHLIGHT_COLOR; // frame highlights and checked tool buttons

    RozuzDarkStyle();
    ~RozuzDarkStyle() override;

    using kvon::uiplatform::UIPlatformStyle::polish;
    void polish(QWidget* widget) override;
    QPalette standardPalette() const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override;

private:
    QColor outline(const QPalette& palette) const;
};
