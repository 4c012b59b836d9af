#include "RoadProfileFGCurve.h"

#include "RoadProfileClip.h"

#include <Oriv_GraphPlot/GraphPlot.h>
#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <QCoreApplication>
#include <QPainter>
#include <QRadialGradient>

#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>

#include <cmath>

namespace kvon {

RoadProfileFGCurve::RoadProfileFGCurve() = default;
RoadProfileFGCurve::~RoadProfileFGCurve() = default;

void RoadProfileFGCurve::setProfileData(std::vector<ConstraintManager::ProfileElem> elements,
                                        std::vector<ModelCore::VerticalCurveProperties> curves)
{
    m_elements = std::move(elements);
    m_curves = std::move(curves);
    m_gradeLabels.clear();
    if (m_curves.size() < 2)
        return;
    QPointF previous(m_curves.front().pviStation, m_curves.front().pviElevation);
    for (size_t i = 1; i < m_curves.size(); ++i) {
        const ModelCore::VerticalCurveProperties& curve = m_curves[i];
        QPointF entry(curve.pviStation, curve.pviElevation);
        QPointF exit = entry;
        if (curve.length != 0.0) {
            entry = QPointF(curve.pvcStation, curve.pvcElevation);
            exit = QPointF(curve.pvtStation, curve.pvtElevation);
        }
        if (entry.x() > previous.x()) {
            GradeLabel label;
            label.start = previous;
            label.end = entry;
            label.length = entry.x() - previous.x();
            label.grade = (entry.y() - previous.y()) / label.length;
            formatLabel(label);
            m_gradeLabels.push_back(label);
        }
        previous = exit;
    }
}

void RoadProfileFGCurve::formatLabel(GradeLabel& label)
{
    const QString grade = PropertyFormatStringUtils::getFormattedGrade(label.grade, true, true);
    label.longText = QwtText(
        QCoreApplication::translate("kvon::RoadProfileFGCurve", "%1 @ %2")
            .arg(PropertyFormatStringUtils::getConvertedAndFormattedDistance(std::fabs(label.length), true, true),
                 grade));
    label.shortText = QwtText(grade);
}

void RoadProfileFGCurve::updateGradeLabelTexts()
{
    for (GradeLabel& label : m_gradeLabels)
        formatLabel(label);
}

int RoadProfileFGCurve::elementStyleAt(double station) const
{
    for (const ConstraintManager::ProfileElem& element : m_elements) {
        if (element.points.size() < 2)
            continue;
        const double first = element.points.front()[0];
        const double last = element.points.back()[0];
        const double d = station - first;
        if (d * d <= 1e-6 || (station > first && station < last)) {
            if (!element.flag)
                return 2;
            return element.kind == 2 ? 1 : 0;
        }
    }
    return 0;
}

void RoadProfileFGCurve::drawCurve(QPainter* painter, int, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                   const QRectF& canvasRect, int from, int to) const
{
    if (from < to && to < int(dataSize())) {
        int runStart = from;
        int runStyle = elementStyleAt(sample(size_t(from)).x());
        for (int i = from + 1; i <= to; ++i) {
            const int style = elementStyleAt(sample(size_t(i)).x());
            if (style != runStyle || i == to) {
                drawElementRun(painter, xMap, yMap, canvasRect, runStart, i, runStyle);
                runStart = i;
                runStyle = style;
            }
        }
    }
    drawCurveEndSymbols(painter, xMap, yMap, canvasRect);
    if (m_showGradeLabels)
        drawGradeLabels(painter, xMap, yMap);
}

void RoadProfileFGCurve::drawElementRun(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                        const QRectF& canvasRect, int first, int last, int style) const
{
    const QColor colour = style == 2 ? QColor(Qt::white) : style == 1 ? QColor(2, 129, 255) : QColor(Qt::black);
    painter->setPen(QPen(colour));
    QPolygonF line;
    line.reserve(last - first + 1);
    for (int i = first; i <= last; ++i) {
        const QPointF p = sample(size_t(i));
        line.append(QPointF(xMap.transform(p.x()), yMap.transform(p.y())));
    }
    roadprofile::drawClippedPolyline(painter, canvasRect, line);
}

void RoadProfileFGCurve::drawCurveEndSymbols(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                             const QRectF& canvasRect) const
{
    const double s = symbolSize() * 0.5;
    QwtSymbol symbol(QwtSymbol::Ellipse);
    symbol.setSize(int(s), int(s));
    symbol.setPen(QPen(Qt::blue));
    for (const ModelCore::VerticalCurveProperties& curve : m_curves) {
        if (curve.length == 0.0)
            continue;
        for (const QPointF& end :
             {QPointF(curve.pvcStation, curve.pvcElevation), QPointF(curve.pvtStation, curve.pvtElevation)}) {
            const QPointF at(xMap.transform(end.x()), yMap.transform(end.y()));
            if (!canvasRect.contains(at))
                continue;
            QRadialGradient shade(at, s);
            shade.setColorAt(0, Qt::white);
            shade.setColorAt(1, Qt::gray);
            symbol.setBrush(QBrush(shade));
            symbol.drawSymbols(painter, &at, 1);
        }
    }
}

void RoadProfileFGCurve::drawGradeLabels(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
{
    auto* graph = dynamic_cast<GraphPlot*>(plot());
    auto* canvas = graph ? qobject_cast<QwtPlotCanvas*>(graph->canvas()) : nullptr;
    if (!canvas)
        return;
    const double aspect = graph->getAspectRatio();
    const QFont font = graph->font();
    QBrush background = canvas->palette().brush(canvas->backgroundRole());
    QColor fill = background.color();
    fill.setAlpha(180);
    background.setColor(fill);

    painter->save();
    painter->setFont(font);
    for (const GradeLabel& label : m_gradeLabels) {
        const QPointF middle = (label.start + label.end) / 2.0;
        painter->translate(int(xMap.transform(middle.x())), int(yMap.transform(middle.y())));
        painter->rotate(-std::atan(label.grade * aspect) * 57.29577951308232);
        const double room = xMap.transform(label.end.x()) - xMap.transform(label.start.x());
        const QwtText* text = nullptr;
        if (label.longText.textSize(font).width() <= room)
            text = &label.longText;
        else if (label.shortText.textSize(font).width() <= room)
            text = &label.shortText;
        if (text) {
            const QSizeF size = text->textSize(font);
            const double top = label.grade >= 0.0 ? -1.25 * size.height() : 0.25 * size.height();
            const QRectF box(-size.width() / 2.0 - 1.0, top, size.width() + 2.0, size.height());
            painter->setPen(Qt::NoPen);
            painter->setBrush(background);
            painter->drawRoundedRect(box, 2, 2, Qt::AbsoluteSize);
            QwtText shown(*text);
            shown.setFont(font);
            shown.setColor(Qt::white);
            shown.setRenderFlags(Qt::AlignHCenter | Qt::AlignBottom);
            shown.draw(painter, box);
        }
        painter->resetTransform();
    }
    painter->restore();
}

} // namespace kvon
