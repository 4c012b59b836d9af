#include <Studio/RozuzDarkStyle.h>

#include <QDockWidget>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>
#include <qdrawutil.h>

#include <algorithm>

const QColor RozuzDarkStyle::CHECK_MARK_COLOR(248, 88, 10, 255);
const QColor RozuzDarkStyle::HIGHLIGHT_COLOR(5, 110, 132, 122);
const QColor RozuzDarkStyle::FOCUS_FRAME_COLOR(137, 137, 137, 255);
const QColor RozuzDarkStyle::FRAME_HIGHLIGHT_COLOR(204, 204, 204, 255);

namespace {

using RozuzBase = kvon::uiplatform::UIPlatformStyle;

const QPalette::ColorGroup kRozuzGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// `a` with its red, green and blue moved towards `b`: `factor` percent of a.
QColor rozuzMergedColors(const QColor& a, const QColor& b, int factor)
{
    QColor result = a;
    result.setRed(b.red() * (100 - factor) / 100 + a.red() * factor / 100);
    result.setGreen(b.green() * (100 - factor) / 100 + a.green() * factor / 100);
    result.setBlue(b.blue() * (100 - factor) / 100 + a.blue() * factor / 100);
    return result;
}

// Pixmap-cache key of a drawing that depends on the option's state and palette.
QString rozuzUniqueName(const QString& key, const QStyleOption* option, const QSize& size)
{
    const auto* complex = qstyleoption_cast<const QStyleOptionComplex*>(option);
    return QStringLiteral("%1-%2-%3-%4-%5x%6")
        .arg(key)
        .arg(uint(option->state))
        .arg(complex ? uint(complex->activeSubControls) : 0u)
        .arg(option->palette.cacheKey())
        .arg(size.width())
        .arg(size.height());
}

// A vertical gradient from `start` (top) to `stop` (bottom), cached by size
// and colours. The pixmap starts transparent, so translucent colours never
// show uninitialised pixels.
void rozuzGradientFill(QPainter* painter, const QRect& rect, const QColor& start, const QColor& stop)
{
    if (rect.isEmpty())
        return;
    const QString key = QString::asprintf("%dx%d-%x-%x", rect.width(), rect.height(), start.rgba(), stop.rgba());
    QPixmap cached;
    if (!QPixmapCache::find(key, &cached)) {
        cached = QPixmap(rect.size());
        cached.fill(Qt::transparent);
        const QRect area(QPoint(0, 0), rect.size());
        QLinearGradient gradient(area.center().x(), area.top(), area.center().x(), area.bottom());
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, stop);
        QPainter gradientPainter(&cached);
        gradientPainter.fillRect(area, gradient);
        gradientPainter.end();
        QPixmapCache::insert(key, cached);
    }
    painter->drawPixmap(rect.topLeft(), cached);
}

// Window and Button exchanged in every group, both read from the current group.
void rozuzSwapWindowAndButton(QPalette& palette)
{
    const QBrush window = palette.window();
    const QBrush button = palette.button();
    for (QPalette::ColorGroup group : kRozuzGroups) {
        palette.setBrush(group, QPalette::Button, window);
        palette.setBrush(group, QPalette::Window, button);
    }
}

// Lets the base draw the primitive with another palette, on a copy of the
// option of its real type.
template <typename Option>
bool rozuzPrimitiveAs(const RozuzBase* style, QStyle::PrimitiveElement element, const QStyleOption* option,
                      const QPalette& palette, QPainter* painter, const QWidget* widget)
{
    const auto* typed = qstyleoption_cast<const Option*>(option);
    if (!typed)
        return false;
    Option copy = *typed;
    copy.palette = palette;
    style->RozuzBase::drawPrimitive(element, &copy, painter, widget);
    return true;
}

void rozuzPrimitiveWithPalette(const RozuzBase* style, QStyle::PrimitiveElement element,
                               const QStyleOption* option, const QPalette& palette, QPainter* painter,
                               const QWidget* widget)
{
    if (rozuzPrimitiveAs<QStyleOptionTabWidgetFrame>(style, element, option, palette, painter, widget)
        || rozuzPrimitiveAs<QStyleOptionFrame>(style, element, option, palette, painter, widget)
        || rozuzPrimitiveAs<QStyleOptionToolButton>(style, element, option, palette, painter, widget)
        || rozuzPrimitiveAs<QStyleOptionButton>(style, element, option, palette, painter, widget))
        return;
    QStyleOption copy = *option;
    copy.palette = palette;
    style->RozuzBase::drawPrimitive(element, &copy, painter, widget);
}

// A 9 x 9 mark: "." is painted in `colour`, the rest stays transparent (the
// marks use no second colour).
QImage rozuzMarkImage(const char* const rows[9], const QColor& colour)
{
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9 && rows[y][x]; ++x)
            if (rows[y][x] == '.')
                image.setPixelColor(x, y, colour);
    return image;
}

const char* const kRozuzCheckRows[9] = {"        .", "       ..", "      ...", "     ... ", ".   ...  ",
                                        ".. ...   ", ".....    ", " ...     ", "  .      "};
const char* const kRozuzPartialRows[9] = {"         ", " .......", " .......", " .......", " .......",
                                          " .......", " .......", " .......", "         "};

void rozuzDrawCheckBox(const QStyleOptionButton* option, QPainter* painter)
{
    const QSize size = option->rect.size();
    if (size.isEmpty())
        return;
    const QString key = rozuzUniqueName(QStringLiteral("checkbox"), option, size);
    QPixmap cached;
    if (!QPixmapCache::find(key, &cached)) {
        const QPalette& pal = option->palette;
        const QColor background = pal.window().color();
        const QColor border = background.darker(200);
        const QColor corner = rozuzMergedColors(background, border, 50);
        const QColor partial = rozuzMergedColors(background.lighter(250), pal.text().color().lighter(250), 50);
        const QColor base = pal.base().color();
        const QColor innerHover1 = rozuzMergedColors(pal.button().color(), pal.highlight().color(), 35);
        const QColor innerHover2 = rozuzMergedColors(pal.button().color(), pal.highlight().color(), 58);
        const bool hover = (option->state & QStyle::State_Enabled) && (option->state & QStyle::State_MouseOver);

        cached = QPixmap(size);
        cached.fill(Qt::transparent);
        const QRect r(QPoint(0, 0), size);
        QPainter p(&cached);

        p.setPen(border);
        p.drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
        p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
        p.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
        p.drawLine(r.right(), r.top() + 1, r.right(), r.bottom() - 1);
        p.setPen(corner);
        p.drawPoint(r.topLeft());
        p.drawPoint(r.topRight());
        p.drawPoint(r.bottomLeft());
        p.drawPoint(r.bottomRight());

        const QRect inner(r.left() + 1, r.top() + 1, r.right() - r.left() - 1, r.bottom() - r.top() - 1);
        if (hover)
            rozuzGradientFill(&p, inner, base, rozuzMergedColors(base.darker(105), pal.highlight().color(), 70));
        else
            rozuzGradientFill(&p, inner, base.darker(101), base.darker(106));

        if (hover) {
            p.setPen(innerHover1);
            p.drawLine(r.left() + 1, r.bottom() - 1, r.left() + 1, r.top() + 1);
            p.drawLine(r.left() + 1, r.top() + 1, r.right() - 2, r.top() + 1);
            p.setPen(innerHover2);
            p.drawLine(r.left() + 2, r.bottom() - 2, r.left() + 2, r.top() + 2);
            p.drawLine(r.left() + 2, r.top() + 2, r.right() - 3, r.top() + 2);
            p.setPen(innerHover1.darker(110));
            p.drawLine(r.left() + 2, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
            p.drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom() - 1);
            p.setPen(innerHover2.darker(110));
            p.drawLine(r.left() + 3, r.bottom() - 2, r.right() - 2, r.bottom() - 2);
            p.drawLine(r.right() - 2, r.top() + 3, r.right() - 2, r.bottom() - 2);
        }

        if (option->state & (QStyle::State_Sunken | QStyle::State_NoChange))
            p.drawImage(r.x() + 2, r.y() + 2, rozuzMarkImage(kRozuzPartialRows, partial));
        else if (option->state & QStyle::State_On)
            p.drawImage(r.x() + 2, r.y() + 2, rozuzMarkImage(kRozuzCheckRows, RozuzDarkStyle::CHECK_MARK_COLOR));
        p.end();
        QPixmapCache::insert(key, cached);
    }
    painter->drawPixmap(option->rect.topLeft(), cached);
}

} // namespace

RozuzDarkStyle::RozuzDarkStyle() = default;

RozuzDarkStyle::~RozuzDarkStyle() = default;

void RozuzDarkStyle::polish(QWidget* widget)
{
    UIPlatformStyle::polish(widget);
    if (widget && widget->inherits("QTabBar")) {
        QPalette palette = standardPalette();
        rozuzSwapWindowAndButton(palette);
        widget->setPalette(palette);
    }
}

QPalette RozuzDarkStyle::standardPalette() const
{
    QPalette palette = UIPlatformStyle::standardPalette();
    const auto set = [&palette](QPalette::ColorRole role, const QColor& active, const QColor& inactive,
                                const QColor& disabled) {
        palette.setBrush(QPalette::Active, role, active);
        palette.setBrush(QPalette::Inactive, role, inactive);
        palette.setBrush(QPalette::Disabled, role, disabled);
    };
    const auto setAll = [&set](QPalette::ColorRole role, const QColor& colour) { set(role, colour, colour, colour); };

    setAll(QPalette::Window, QColor(235, 235, 235));
    setAll(QPalette::WindowText, QColor(0, 0, 0));
    set(QPalette::Base, QColor(226, 226, 226), QColor(226, 226, 226), QColor(235, 235, 235));
    setAll(QPalette::ToolTipBase, QColor(46, 46, 46));
    setAll(QPalette::ToolTipText, QColor(255, 255, 255));
    set(QPalette::Text, QColor(0, 0, 0), QColor(0, 0, 0), QColor(154, 154, 154));
    set(QPalette::Button, QColor(225, 225, 225), QColor(225, 225, 225), QColor(212, 212, 212));
    set(QPalette::ButtonText, QColor(0, 0, 0), QColor(0, 0, 0), QColor(207, 207, 207).darker(200));
    setAll(QPalette::BrightText, QColor(37, 37, 37));
    setAll(QPalette::Light, QColor(97, 97, 97));
    setAll(QPalette::Midlight, QColor(86, 86, 86));
    setAll(QPalette::Mid, QColor(45, 45, 45));
    setAll(QPalette::Shadow, QColor(37, 37, 37));
    setAll(QPalette::Highlight, HIGHLIGHT_COLOR);
    set(QPalette::Link, QColor(248, 88, 10), QColor(248, 88, 10), QColor(160, 160, 160));
    set(QPalette::LinkVisited, QColor(0, 0, 0), QColor(0, 0, 0), QColor(160, 160, 160));
    // Derived from the group's own Base and Button, set above.
    for (QPalette::ColorGroup group : kRozuzGroups) {
        palette.setBrush(group, QPalette::AlternateBase, palette.color(group, QPalette::Base).lighter(110));
        palette.setBrush(group, QPalette::Dark, palette.color(group, QPalette::Button).lighter(150));
    }
    return palette;
}

QColor RozuzDarkStyle::outline(const QPalette& palette) const
{
    if (palette.window().texture().isNull())
        return palette.window().color().darker(140);
    return QColor(0, 0, 0, 160);
}

void RozuzDarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    if (!option) {
        UIPlatformStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    switch (element) {
    case PE_Frame:
    case PE_FrameWindow: {
        QPalette palette = option->palette;
        palette.setBrush(QPalette::Highlight, FRAME_HIGHLIGHT_COLOR);
        rozuzPrimitiveWithPalette(this, element, option, palette, painter, widget);
        return;
    }
    case PE_FrameTabWidget: {
        QPalette palette = option->palette;
        rozuzSwapWindowAndButton(palette);
        rozuzPrimitiveWithPalette(this, element, option, palette, painter, widget);
        return;
    }
    case PE_PanelButtonTool:
        if ((option->state & State_Enabled) && (option->state & State_On)) {
            QPalette palette = option->palette;
            const QColor window = palette.highlight().color().lighter(200);
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                palette.setBrush(group, QPalette::Button, FRAME_HIGHLIGHT_COLOR);
                palette.setBrush(group, QPalette::Window, window);
            }
            rozuzPrimitiveWithPalette(this, element, option, palette, painter, widget);
            return;
        }
        break;
    case PE_IndicatorBranch: {
        QPalette palette = option->palette;
        const QColor dark = palette.color(QPalette::Active, QPalette::Light).lighter(160);
        palette.setBrush(QPalette::Active, QPalette::Dark, dark);
        palette.setBrush(QPalette::Inactive, QPalette::Dark, dark);
        rozuzPrimitiveWithPalette(this, element, option, palette, painter, widget);
        return;
    }
    case PE_IndicatorCheckBox:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            rozuzDrawCheckBox(button, painter);
            return;
        }
        break;
    case PE_PanelTipLabel: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        QPen pen = painter->pen();
        pen.setStyle(Qt::SolidLine);
        painter->setPen(pen);
        QPainterPath path;
        path.addRoundedRect(QRectF(option->rect.adjusted(2, 2, -2, -2)), 10, 10, Qt::AbsoluteSize);
        painter->setClipPath(path, Qt::ReplaceClip);
        // The mask is what makes the corners see-through; only a label (the
        // tooltip) gets one. Setting an unchanged mask again would only
        // schedule another paint.
        if (auto* label = const_cast<QLabel*>(qobject_cast<const QLabel*>(widget))) {
            const QRegion region = painter->clipRegion();
            if (label->mask() != region)
                label->setMask(region);
        }
        UIPlatformStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
        return;
    }
    default:
        break;
    }
    UIPlatformStyle::drawPrimitive(element, option, painter, widget);
}

void RozuzDarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (!option) {
        UIPlatformStyle::drawControl(element, option, painter, widget);
        return;
    }
    switch (element) {
    case CE_DockWidgetTitle: {
        painter->save();
        painter->fillRect(option->rect, option->palette.midlight());
        painter->setPen(QColor(255, 255, 255));
        QFont font = painter->font();
        font.setPointSize(QFontInfo(font).pointSize() + 2);
        font.setFamily(QStringLiteral("Segoe UI"));
        font.setCapitalization(QFont::AllUppercase);
        painter->setFont(font);
        QString title;
        if (qobject_cast<const QDockWidget*>(widget))
            title = widget->windowTitle();
        else if (const auto* dock = qstyleoption_cast<const QStyleOptionDockWidget*>(option))
            title = dock->title;
        painter->drawText(option->rect, Qt::AlignCenter, title);
        painter->restore();
        return;
    }
    case CE_FocusFrame:
        qDrawPlainRect(painter, option->rect, FOCUS_FRAME_COLOR, 1, nullptr);
        return;
    case CE_ShapedFrame:
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
            if (frame->version >= 3 && frame->frameShape == QFrame::Box) {
                qDrawPlainRect(painter, option->rect,
                               option->palette.color(QPalette::Active, QPalette::Window).lighter(150), 1, nullptr);
                return;
            }
        }
        break;
    case CE_MenuItem:
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem copy = *item;
            copy.palette.setBrush(QPalette::Window, copy.palette.button());
            copy.palette.setBrush(QPalette::WindowText, copy.palette.buttonText());
            UIPlatformStyle::drawControl(element, &copy, painter, widget);
            return;
        }
        break;
    default:
        break;
    }
    UIPlatformStyle::drawControl(element, option, painter, widget);
}

void RozuzDarkStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    switch (control) {
    case CC_Slider:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            QStyleOptionSlider rest = *slider;
            rest.subControls &= ~(SC_SliderGroove | SC_SliderHandle);
            UIPlatformStyle::drawComplexControl(control, &rest, painter, widget); // tick marks

            const QRect groove = proxy()->subControlRect(CC_Slider, option, SC_SliderGroove, widget);
            const QRect handle = proxy()->subControlRect(CC_Slider, option, SC_SliderHandle, widget);
            if (groove.isValid()) {
                const QString key = rozuzUniqueName(QStringLiteral("slider_groove"), option, groove.size());
                QPixmap cached;
                if (!QPixmapCache::find(key, &cached)) {
                    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
                    const QColor button = option->palette.button().color();
                    const QColor colour = QColor::fromHsv(button.hue(), std::min(255, button.saturation()),
                                                          std::min(255, int(button.value() * 0.9)));
                    cached = QPixmap(groove.size() * dpr);
                    cached.setDevicePixelRatio(dpr);
                    cached.fill(Qt::transparent);
                    const QRect area(QPoint(0, 0), groove.size());
                    QLinearGradient gradient;
                    if (slider->orientation == Qt::Horizontal)
                        gradient = QLinearGradient(area.center().x(), area.top(), area.center().x(), area.bottom());
                    else
                        gradient = QLinearGradient(area.left(), area.center().y(), area.right(), area.center().y());
                    gradient.setColorAt(0, colour.darker(110));
                    gradient.setColorAt(1, colour.lighter(110));
                    QPainter groovePainter(&cached);
                    groovePainter.setRenderHint(QPainter::Antialiasing, true);
                    groovePainter.translate(0.5, 0.5);
                    groovePainter.setPen(outline(option->palette));
                    groovePainter.setBrush(gradient);
                    groovePainter.drawRoundedRect(area.adjusted(1, 1, -2, -2), 1, 1);
                    groovePainter.end();
                    QPixmapCache::insert(key, cached);
                }
                painter->drawPixmap(groove.topLeft(), cached);
            }
            // The handle is an image of the resource set; without it there is
            // nothing to draw (a null texture brush would paint black).
            const QPixmap handleImage(QStringLiteral(":/Icons/Common/QT_Slider_Icon.png"));
            if (!handleImage.isNull()) {
                const QRect target(QPoint(handle.center().x() - 5, handle.center().y() - 6),
                                   handleImage.size() / handleImage.devicePixelRatioF());
                painter->save();
                painter->setBrushOrigin(target.topLeft());
                painter->fillRect(target, QBrush(handleImage));
                painter->restore();
            }
            return;
        }
        break;
    case CC_ToolButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
            QStyleOptionToolButton copy = *button;
            copy.palette.setBrush(QPalette::Window, copy.palette.button());
            UIPlatformStyle::drawComplexControl(control, &copy, painter, widget);
            return;
        }
        break;
    case CC_GroupBox:
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
            QStyleOptionGroupBox copy = *box;
            copy.textColor = copy.palette.color(QPalette::WindowText);
            UIPlatformStyle::drawComplexControl(control, &copy, painter, widget);
            return;
        }
        break;
    default:
        break;
    }
    UIPlatformStyle::drawComplexControl(control, option, painter, widget);
}

int RozuzDarkStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuBarPanelWidth:
    case PM_MenuBarHMargin:
    case PM_FocusFrameVMargin:
    case PM_FocusFrameHMargin:
        return 0;
    case PM_MenuBarVMargin:
        return 1;
    case PM_ToolTipLabelFrameWidth:
    case PM_DockWidgetTitleMargin:
    case PM_DockWidgetTitleBarButtonMargin:
        return 7;
    default:
        return UIPlatformStyle::pixelMetric(metric, option, widget);
    }
}

QSize RozuzDarkStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                       const QWidget* widget) const
{
    if (type != CT_PushButton)
        return UIPlatformStyle::sizeFromContents(type, option, contentsSize, widget);
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (!button || button->version == 0)
        return contentsSize;

    QSize size = QCommonStyle::sizeFromContents(type, option, contentsSize, widget);
    const bool autoDefault = button->features & QStyleOptionButton::AutoDefaultButton;
    const int d = autoDefault ? 2 * pixelMetric(PM_ButtonDefaultIndicator, option, widget) : 0;
    if (size.width() < d + 75 && !button->text.isEmpty() && autoDefault)
        size.setWidth(d + 75);
    size.setHeight(std::max(size.height(), d + 23));
    return size;
}

int RozuzDarkStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_EtchDisabledText:
    case SH_DockWidget_ButtonsHaveFrame:
        return 0;
    case SH_Table_GridLineColor:
        return int(standardPalette().color(QPalette::Active, QPalette::Window).rgb());
    case SH_ToolTipLabel_Opacity:
        return 200;
    case SH_Button_FocusPolicy:
        return Qt::TabFocus;
    default:
        return UIPlatformStyle::styleHint(hint, option, widget, returnData);
    }
}

QPixmap RozuzDarkStyle::standardPixmap(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const
{
    switch (pixmap) {
    case SP_TitleBarCloseButton:
        return QPixmap(QStringLiteral(":/Icons/Common/Close_QT_16x16.png"));
    case SP_TitleBarNormalButton:
        return QPixmap(QStringLiteral(":/Icons/Common/Restore_QT_16x16.png"));
    default:
        return UIPlatformStyle::standardPixmap(pixmap, option, widget);
    }
}

QPixmap RozuzDarkStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const
{
    if (mode != QIcon::Active)
        return UIPlatformStyle::generatedIconPixmap(mode, pixmap, option);

    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = QColor::fromRgba(line[x]);
            int h = 0, s = 0, v = 0;
            colour.getHsv(&h, &s, &v);
            if (v > 30)
                line[x] = QColor::fromHsv(h, s, std::min(v + 50, 255), qAlpha(line[x])).rgba();
        }
    }
    return QPixmap::fromImage(image);
}
