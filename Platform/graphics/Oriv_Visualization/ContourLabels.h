#pragma once

// The elevation labels written along the major contour lines: where they go
// on screen and how they are painted (QPainter, into a view's overlay).
// The ground is sampled on a coarse screen grid; a label goes where a major
// contour crosses between two neighbouring samples, at most the configured
// number per contour line, spread over the screen and never overlapping.

#include <Oriv_Visualization/Ray.h>

#include <QColor>
#include <QPointF>
#include <QString>

#include <functional>
#include <vector>

class QPainter;

namespace kvon {

class ContourLinesConfig;
class ICamera;

// The annotation text style of the elevation labels.
struct ContourLabelStyle {
    QColor textColor{255, 255, 255};
    int pointSize = 9;
    QColor outlineColor{0, 0, 0};
    double outlineThickness = 1.0; // pixels around each glyph

    bool operator==(const ContourLabelStyle& other) const;
    bool operator!=(const ContourLabelStyle& other) const { return !(*this == other); }
};

struct ContourLabel {
    QPointF at; // the label's centre on screen
    double elevation = 0.0;
    QString text;
};

// The ground point a ray meets first (false: none).
using ContourGroundProbe = std::function<bool(const Ray& ray, Vec3d& hit)>;

// The labels of the major contours for a `width` x `height` view of the
// camera: none when contours or their labels are off, or for an empty view.
std::vector<ContourLabel> placeContourLabels(const ContourLinesConfig& config, const ContourLabelStyle& style,
                                             const ICamera& camera, int width, int height, bool geocentric,
                                             const ContourGroundProbe& ground);

// Paints the labels, each text outlined in the style's outline colour.
void paintContourLabels(QPainter& painter, const std::vector<ContourLabel>& labels, const ContourLabelStyle& style);

} // namespace kvon
