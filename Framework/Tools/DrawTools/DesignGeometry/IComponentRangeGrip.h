#pragma once

// The path a component range grip moves along (a lane zone's, a grading
// zone's or a transition's end on a component road): where a point or a
// station lies on it, which stations it snaps to and what a committed move
// changes are the path's. Every call gets the grip's item data first.

#include <Oriv_Platform/Math/Mat.h>
#include <Oriv_Platform/Math/Vec.h>

#include <string>
#include <utility>
#include <vector>

namespace kvon {

class IComponentRangeGrip {
public:
    struct PathLocationData {
        double x = 0.0, y = 0.0, z = 0.0;
        double reserved = 0.0;
        // Plan direction of the path.
        double dx = 0.0, dy = 0.0;
        double station = 0.0;
        // The range length this location gives.
        double length = 0.0;
        // Distance of the grip from the path, right of the direction.
        double sideOffset = 0.0;
    };
    struct MTBOptions {
        bool trackGrip = false;
        bool showStation = false;
        bool showLength = false;
        bool showTransitionLength = false;
        bool showAlignTo = false;
    };

    virtual ~IComponentRangeGrip() = default;
    virtual bool locatePoint(void* item, const Vec3d& local, PathLocationData& location) = 0;
    virtual bool locateStation(void* item, double station, double sideOffset, PathLocationData& location) = 0;
    // Snaps the station; whether it lies in the allowed range.
    virtual bool snapLocation(void* item, PathLocationData& location) = 0;
    virtual bool applyLocation(void* item, const PathLocationData& location) = 0;
    // `typed`: set by a typed or picked station rather than a drag.
    virtual bool commitLocation(void* item, const PathLocationData& location, bool typed) = 0;
    virtual bool gripMatrix(void* item, const PathLocationData& location, Mat4f& matrix) = 0;
    virtual bool setSelected(void* item, bool selected) = 0;
    virtual bool setDragging(void* item, bool dragging) = 0;
    virtual bool stationForLength(void* item, double length, PathLocationData& location) = 0;
    virtual bool lengthForStation(void* item, double station, PathLocationData& location) = 0;
    virtual bool alignTargets(void* item, std::vector<std::pair<std::wstring, double>>& targets) = 0;
};

} // namespace kvon
