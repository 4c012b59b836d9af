#include <UIPlatform/API/Qt/TwoElementsDonutHubItemQWidget.h>

#include <UIPlatform/API/service/UIPlatform.h>

#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Units/LocaleSettings.h>

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTextOption>

#include <cmath>
#include <sstream>

namespace kvon {

namespace {

QString donutAnimationPath()
{
    using UIPlatformService = uiplatform::service::UIPlatform;
    const std::wstring root = UIPlatformService::IsInitialized() ? UIPlatformService::Instance().getResourceDataPath() : std::wstring();
    return QString::fromStdWString(File::ConcatPaths(root, L"Visual_Assets/Icons/progress2.gif"));
}

} // namespace

DonutPaintOptions::DonutPaintOptions()
    : busyAnimation(donutAnimationPath(), QByteArray(), nullptr)
{
}

TwoElementsDonutHubItemQWidget::TwoElementsDonutHubItemQWidget(QWidget* parent)
    : IconPrimaryHubItemQWidget(parent)
    , m_options(std::make_unique<DonutPaintOptions>())
{
    setFixedSize(2 * m_options->radius, 2 * m_options->radius);
    connect(&m_options->busyAnimation, &QMovie::frameChanged, this, &TwoElementsDonutHubItemQWidget::paintNewFrame,
            Qt::DirectConnection);
    setProperty("donutPersentage", -1.0);
    setProperty("isRunning", false);
    m_options->busyAnimation.stop();
    setProperty("topTitle", QString());
    setProperty("topValue", QString());
    setProperty("bottomTitle", QString());
    setProperty("bottomValue", QString());
}

TwoElementsDonutHubItemQWidget::~TwoElementsDonutHubItemQWidget() = default;

void TwoElementsDonutHubItemQWidget::paintNewFrame(int)
{
    update();
}

bool TwoElementsDonutHubItemQWidget::drawText(QPainter& painter, const QString& text, const QRect& box, int size,
                                              int lowerBound) const
{
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::NoWrap);
    while (true) {
        QFont font(m_options->fontFamily, size, 75, false);
        painter.setFont(font);
        const QRectF measured = painter.boundingRect(QRectF(box), text, option);
        if (measured.width() < box.width()) {
            painter.drawText(QRectF(box), text, option);
            return true;
        }
        --size;
        if (size > lowerBound)
            continue;
        if (lowerBound == 0)
            painter.drawText(QRectF(box), text, option);
        return false;
    }
}

void TwoElementsDonutHubItemQWidget::drawTitle(QPainter& painter, const QString& text, const QRect& box) const
{
    drawText(painter, text, box, m_options->titleFontSize, m_options->minFontSize);
}

void TwoElementsDonutHubItemQWidget::drawValue(QPainter& painter, const QString& text, const QRect& box) const
{
    if (drawText(painter, text, box, m_options->valueFontSize, m_options->minFontSize))
        return;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (!isNumber)
        return;
    std::wostringstream stream;
    stream.imbue(LocaleSettings::AppLocale());
    stream.precision(2);
    stream << std::scientific << number;
    drawText(painter, QString::fromStdWString(stream.str()), box, m_options->valueFontSize, 0);
}

void TwoElementsDonutHubItemQWidget::paintForeground(QPaintEvent* event)
{
    IconPrimaryHubItemQWidget::paintForeground(event);

    const DonutPaintOptions& o = *m_options;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const int centre = o.radius + o.topOffset;
    const int textLeft = o.outerMargin + 2 * o.ringWidth;
    const int textWidth = 2 * (o.radius - o.outerMargin - 2 * o.ringWidth);
    const int topTitleY = centre - o.textGap - o.valueHeight - o.titleHeight;
    const int bottomValueY = centre + o.textGap;

    if (property("isRunning").toBool()) {
        const QPixmap frame = m_options->busyAnimation.currentPixmap();
        QRect frameRect = frame.rect();
        frameRect.moveCenter(QPoint(rect().center().x(), rect().center().y() + o.topOffset / 2));
        if (!frame.isNull() && frameRect.intersects(event->rect()))
            painter.drawPixmap(frameRect.topLeft(), frame);
        painter.setPen(o.firstColor);
        drawTitle(painter, property("topTitle").toString(),
                  QRect(textLeft, topTitleY, textWidth, o.titleHeight + o.valueHeight));
        painter.setPen(o.secondColor);
        drawTitle(painter, property("bottomTitle").toString(),
                  QRect(textLeft, bottomValueY, textWidth, o.valueHeight + 2 * o.titleHeight));
    } else {
        const int fullCircle = 360 * o.angleUnitsPerDegree;
        const QRect ring(o.outerMargin, o.outerMargin + o.topOffset, 2 * (o.radius - o.outerMargin),
                         2 * (o.radius - o.outerMargin));
        bool valid = false;
        const double p = property("donutPersentage").toDouble(&valid);
        if (!valid || std::isnan(p) || p < 0.0 || p > 1.0) {
            painter.setPen(o.neutralColor);
            painter.setBrush(QBrush(o.neutralColor, Qt::SolidPattern));
            painter.drawPie(ring, o.startAngle, fullCircle);
        } else {
            painter.setPen(o.firstColor);
            painter.setBrush(QBrush(o.firstColor, Qt::SolidPattern));
            painter.drawPie(ring, o.startAngle, static_cast<int>(std::trunc(fullCircle * p)));
            painter.setPen(o.secondColor);
            painter.setBrush(QBrush(o.secondColor, Qt::SolidPattern));
            painter.drawPie(ring, static_cast<int>(std::trunc(fullCircle * p + o.startAngle)),
                            static_cast<int>(std::trunc(fullCircle * (1.0 - p))));
        }
        const int innerX = o.outerMargin + o.ringWidth;
        const int innerSide = 2 * (o.radius - o.outerMargin - o.ringWidth);
        painter.setPen(o.innerColor);
        painter.setBrush(QBrush(o.innerColor, Qt::SolidPattern));
        painter.drawEllipse(QRect(innerX, innerX + o.topOffset, innerSide, innerSide));

        painter.setPen(o.firstColor);
        drawTitle(painter, property("topTitle").toString(), QRect(textLeft, topTitleY, textWidth, o.titleHeight));
        drawValue(painter, property("topValue").toString(),
                  QRect(textLeft, centre - o.textGap - o.valueHeight, textWidth, o.valueHeight));
        painter.setPen(o.secondColor);
        drawValue(painter, property("bottomValue").toString(),
                  QRect(textLeft, bottomValueY, textWidth, o.valueHeight));
        drawTitle(painter, property("bottomTitle").toString(),
                  QRect(textLeft, bottomValueY + o.valueHeight, textWidth, o.titleHeight));
    }

    painter.setPen(o.neutralColor);
    painter.drawLine(textLeft, centre, 2 * (o.radius - o.ringWidth) - o.outerMargin, centre);
}

} // namespace kvon
