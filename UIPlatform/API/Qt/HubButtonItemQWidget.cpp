#include <UIPlatform/API/Qt/HubButtonItemQWidget.h>

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kvon {

HubButtonItemQWidget::HubButtonItemQWidget(QWidget* parent)
    : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    setCheckable(true);
}

HubButtonItemQWidget::~HubButtonItemQWidget() = default;

// Hover is reported only while the item can be used; the base class is
// left out on purpose, so a disabled item keeps its look.
void HubButtonItemQWidget::enterEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    Q_EMIT mouseEnter();
    event->accept();
}

void HubButtonItemQWidget::leaveEvent(QEvent* event)
{
    if (!isEnabled())
        return;
    Q_EMIT mouseLeave();
    event->accept();
}

void HubButtonItemQWidget::paintEvent(QPaintEvent* event)
{
    paintBackground(event);
    QPushButton::paintEvent(event);
    paintForeground(event);
}

void HubButtonItemQWidget::paintBackground(QPaintEvent*)
{
}

void HubButtonItemQWidget::paintForeground(QPaintEvent*)
{
}

IconPrimaryHubItemQWidget::IconPrimaryHubItemQWidget(QWidget* parent)
    : HubButtonItemQWidget(parent)
    , m_paintOptions(std::make_unique<HubItemPaintOptions>())
{
}

IconPrimaryHubItemQWidget::~IconPrimaryHubItemQWidget() = default;

void IconPrimaryHubItemQWidget::setBackgroundColor(const QColor& color)
{
    m_paintOptions->backgroundColor = color;
    update();
}

void IconPrimaryHubItemQWidget::paintBackground(QPaintEvent*)
{
    const HubItemPaintOptions& o = *m_paintOptions;
    if (o.backgroundColor == QColor(Qt::transparent))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(o.backgroundColor);
    painter.setBrush(QBrush(o.backgroundColor, Qt::SolidPattern));
    const int side = sizeHint().height() - 2 * o.margin - o.topOffset;
    painter.drawEllipse(QRect(o.margin, o.margin + o.topOffset, side, side));
}

void IconPrimaryHubItemQWidget::paintForeground(QPaintEvent*)
{
    const HubItemPaintOptions& o = *m_paintOptions;
    if (!o.showCheckedMarker || !isCheckable() || !isChecked())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(o.markerColor);
    painter.setBrush(QBrush(o.markerColor, Qt::SolidPattern));
    const int x = sizeHint().width() / 2 - o.markerRadius;
    painter.drawEllipse(QRect(x, o.markerTop, 2 * o.markerRadius, 2 * o.markerRadius));
}

IconSecondaryHubItemQWidget::IconSecondaryHubItemQWidget(QWidget* parent)
    : HubButtonItemQWidget(parent)
{
}

IconSecondaryHubItemQWidget::~IconSecondaryHubItemQWidget() = default;

DelimiterHubItemQWidget::DelimiterHubItemQWidget(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::VLine);
    setFrameShadow(QFrame::Raised);
    setLineWidth(0);
    setMidLineWidth(1);
}

DelimiterHubItemQWidget::~DelimiterHubItemQWidget() = default;

} // namespace kvon
