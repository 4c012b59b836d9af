#pragma once

// The labels of a grading zone or grading: its length along its edge and
// its start and end stations on ticks, as annotations of the canvas.

#include <Oriv_Platform/Math/Vec.h>
#include <Oriv_Visualization/AnnoAPI.h>

#include <QString>

#include <vector>

namespace kvon {

class GradingAnnotations {
public:
    static AnnoConfig lengthConfig();
    static AnnoConfig stationConfig();
    // Adds a label along the world points (at least one) and keeps its id.
    static void add(AnnoAPI& anno, const AnnoConfig& config, const std::vector<Vec3d>& along, const QString& text,
                    std::vector<AnnoID>& ids);
    // The length label along `edge` and the station labels on the two
    // ticks (world points).
    static void addLengthAndStations(AnnoAPI& anno, const std::vector<Vec3d>& edge,
                                     const std::vector<Vec3d>& startTick, const std::vector<Vec3d>& endTick,
                                     double length, double startStation, double endStation, std::vector<AnnoID>& ids);
};

} // namespace kvon
