#include "ContourLabels.h"

#include <Oriv_Visualization/ContourLinesConfig.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace kvon {

namespace {

// Pixels between ground samples: 16, or more so that a large view is
// sampled at most about 1,500 times (each sample is a pick).
int contourLabelsGridStep(int width, int height)
{
    const double wide = std::sqrt(double(width) * double(height) / 1500.0);
    return std::max(16, int(std::ceil(wide)));
}

// The text of an elevation: as many decimals as the interval needs, at most 2.
QString contourLabelsText(double elevation, double interval)
{
    int decimals = 0;
    for (double step = interval; decimals < 2 && std::abs(step - std::round(step)) > 1e-6; step *= 10.0)
        ++decimals;
    const double shown = std::abs(elevation) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : elevation;
    return QString::number(shown, 'f', decimals);
}

QFont contourLabelsFont(const ContourLabelStyle& style)
{
    QFont font;
    font.setPointSize(std::clamp(style.pointSize, 1, 200));
    return font;
}

} // namespace

bool ContourLabelStyle::operator==(const ContourLabelStyle& other) const
{
    return textColor == other.textColor && pointSize == other.pointSize && outlineColor == other.outlineColor
           && outlineThickness == other.outlineThickness;
}

std::vector<ContourLabel> placeContourLabels(const ContourLinesConfig& config, const ContourLabelStyle& style,
                                             const ICamera& camera, int width, int height, bool geocentric,
                                             const ContourGroundProbe& ground)
{
    std::vector<ContourLabel> labels;
    if (!config.displayContours || !config.displayElevationText || config.elevationTextMultiplicity <= 0
        || width <= 0 || height <= 0 || !ground)
        return labels;
    const ViewPoint& vp = camera.viewPoint();
    const double interval = config.intervalsAt((vp.target - vp.eye).length()).y;
    if (!(interval > 0.0))
        return labels;

    // Elevations on the grid; unset where no ground is seen.
    const int step = contourLabelsGridStep(width, height);
    const int cols = (width + step - 1) / step;
    const int rows = (height + step - 1) / step;
    std::vector<std::optional<double>> elevations(size_t(cols) * size_t(rows));
    const auto screenOf = [step](int i) { return (i + 0.5) * step; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Ray ray = camera.screen2WorldRay(screenOf(c), screenOf(r), width, height);
            Vec3d hit;
            if (ray.isValid() && ground(ray, hit))
                elevations[size_t(r) * size_t(cols) + size_t(c)] =
                    ContourLinesConfig::verticalAt(hit, geocentric).elevation;
        }

    // Where each major contour crosses between neighbouring samples, by its
    // multiple of the interval.
    std::map<long long, std::vector<QPointF>> crossings;
    const auto cross = [&](int c0, int r0, int c1, int r1) {
        const auto& e0 = elevations[size_t(r0) * size_t(cols) + size_t(c0)];
        const auto& e1 = elevations[size_t(r1) * size_t(cols) + size_t(c1)];
        if (!e0 || !e1)
            return;
        const double lo = std::min(*e0, *e1), hi = std::max(*e0, *e1);
        // Level ground crosses no contour, even at a contour's own height:
        // what picking leaves of rounding there is no slope.
        if (hi - lo <= 1e-9 * std::max({1.0, std::abs(lo), std::abs(hi)}))
            return;
        const double first = std::ceil(lo / interval);
        // Steep ground crossing many contours between two samples is too
        // crowded for a label.
        if (first * interval > hi || (hi - lo) / interval > 2.0 || std::abs(first) > 1e12)
            return;
        const double t = (first * interval - *e0) / (*e1 - *e0);
        const QPointF p0(screenOf(c0), screenOf(r0)), p1(screenOf(c1), screenOf(r1));
        crossings[static_cast<long long>(first)].push_back(p0 + (p1 - p0) * t);
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (c + 1 < cols)
                cross(c, r, c + 1, r);
            if (r + 1 < rows)
                cross(c, r, c, r + 1);
        }

    // Per contour, the crossing nearest the centre first, then each time the
    // one farthest from the labels the contour has, so that its labels
    // spread; a label that would overlap another is left out.
    const QFontMetricsF metrics(contourLabelsFont(style));
    const double pad = std::max(0.0, style.outlineThickness) + 2.0;
    std::vector<QRectF> taken;
    const QPointF centre(width / 2.0, height / 2.0);
    const auto sq = [](const QPointF& d) { return d.x() * d.x() + d.y() * d.y(); };
    for (auto& [multiple, points] : crossings) {
        const double elevation = double(multiple) * interval;
        // Labels speak the culture's unit: feet label an imperial model.
        const double unit = config.lengthUnitMeters();
        const QString text = contourLabelsText(elevation / unit, interval / unit);
        const QSizeF size = metrics.boundingRect(text).size() + QSizeF(2 * pad, 2 * pad);
        std::vector<QPointF> placed;
        std::vector<bool> used(points.size(), false);
        while (int(placed.size()) < config.elevationTextMultiplicity) {
            int best = -1;
            double bestScore = 0.0;
            for (size_t i = 0; i < points.size(); ++i) {
                if (used[i])
                    continue;
                double score = 0.0;
                if (placed.empty()) {
                    score = -sq(points[i] - centre);
                } else {
                    score = sq(points[i] - placed.front());
                    for (const QPointF& p : placed)
                        score = std::min(score, sq(points[i] - p));
                }
                if (best < 0 || score > bestScore) {
                    best = int(i);
                    bestScore = score;
                }
            }
            if (best < 0)
                break;
            used[size_t(best)] = true;
            QRectF box(QPointF(), size);
            box.moveCenter(points[size_t(best)]);
            const QRectF view(0, 0, width, height);
            if (!view.contains(box)
                || std::any_of(taken.begin(), taken.end(), [&box](const QRectF& t) { return t.intersects(box); }))
                continue;
            taken.push_back(box);
            placed.push_back(points[size_t(best)]);
            labels.push_back({points[size_t(best)], elevation, text});
        }
    }
    return labels;
}

void paintContourLabels(QPainter& painter, const std::vector<ContourLabel>& labels, const ContourLabelStyle& style)
{
    if (labels.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QFont font = contourLabelsFont(style);
    const QFontMetricsF metrics(font);
    const double outline = std::max(0.0, style.outlineThickness);
    for (const ContourLabel& label : labels) {
        const QRectF bounds = metrics.boundingRect(label.text);
        QPainterPath path;
        path.addText(label.at - bounds.center(), font, label.text);
        if (outline > 0.0)
            painter.strokePath(path, QPen(style.outlineColor, 2.0 * outline, Qt::SolidLine, Qt::RoundCap,
                                          Qt::RoundJoin));
        painter.fillPath(path, style.textColor);
    }
    painter.restore();
}

} // namespace kvon
