#pragma once

// The donut hub item: a ring split by a fraction into two colours, with a
// title and value above the centre line (first colour) and below it
// (second colour). While running, an animation and the two titles take the
// place of the ring and the values. The shown values are dynamic
// properties: "donutPersentage", "isRunning", "topTitle", "topValue",
// "bottomTitle", "bottomValue".

#include <UIPlatform/API/Qt/HubButtonItemQWidget.h>

#include <QColor>
#include <QMovie>
#include <QString>

#include <memory>

class QPainter;
class QRect;

namespace kvon {

struct DonutPaintOptions {
    DonutPaintOptions();

    int radius = 37;
    int topOffset = 12;
    int outerMargin = 1;
    int ringWidth = 4;
    int textGap = 1;
    int titleHeight = 9;
    int valueHeight = 18;
    int startAngle = 1440;
    int angleUnitsPerDegree = 16;
    QColor innerColor = QColor(Qt::white);
    QColor secondColor = QColor(0x00, 0x5e, 0x42);
    QColor firstColor = QColor(0xff, 0x4f, 0x0c);
    QColor neutralColor = QColor(0xbb, 0xbb, 0xbb);
    QString fontFamily = QStringLiteral("Segoe UI");
    int titleFontSize = 6;
    int valueFontSize = 12;
    int minFontSize = 8;
    QMovie busyAnimation;
};

class TwoElementsDonutHubItemQWidget : public IconPrimaryHubItemQWidget {
    Q_OBJECT
public:
    explicit TwoElementsDonutHubItemQWidget(QWidget* parent = nullptr);
    ~TwoElementsDonutHubItemQWidget() override;

    DonutPaintOptions& donutOptions() { return *m_options; }

public Q_SLOTS:
    void paintNewFrame(int frame);

protected:
    void paintForeground(QPaintEvent* event) override;

private:
    // Shrinks from `size` while more than `lowerBound`; a lower bound of 0
    // draws the text at the last size even when it does not fit.
    bool drawText(QPainter& painter, const QString& text, const QRect& box, int size, int lowerBound) const;
    void drawTitle(QPainter& painter, const QString& text, const QRect& box) const;
    // A number too wide for the box falls back to scientific notation.
    void drawValue(QPainter& painter, const QString& text, const QRect& box) const;

    std::unique_ptr<DonutPaintOptions> m_options;
};

} // namespace kvon
