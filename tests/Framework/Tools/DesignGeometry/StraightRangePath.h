#pragma once

// A component range grip's path for tests: stations 0 to 100 along x from
// `origin`; its commits are recorded and accepted or refused as the
// test says.

#include <Framework/Tools/DrawTools/DesignGeometry/IComponentRangeGrip.h>

#include <string>
#include <utility>
#include <vector>

namespace crgtest {

using Location = kvon::IComponentRangeGrip::PathLocationData;

// The range starts at 0, so a location's length is its station.
class StraightPath : public kvon::IComponentRangeGrip {
public:
    bool locatePoint(void*, const kvon::Vec3d& p, Location& l) override
    {
        return locateStation(nullptr, p.x - origin.x, 0, l);
    }
    bool locateStation(void*, double station, double side, Location& l) override
    {
        if (station < 0.0 || station > 100.0)
            return false;
        l.x = origin.x + station;
        l.y = origin.y;
        l.z = origin.z;
        l.dx = 1.0;
        l.dy = 0.0;
        l.station = l.length = station;
        l.sideOffset = side;
        return true;
    }
    bool snapLocation(void*, Location&) override { return true; }
    bool applyLocation(void*, const Location&) override { return true; }
    bool commitLocation(void*, const Location& l, bool typed) override
    {
        commits.push_back(l.station);
        lastTyped = typed;
        return accept;
    }
    bool gripMatrix(void*, const Location& l, kvon::Mat4f& m) override
    {
        m = kvon::Mat4f::translation(kvon::Vec3f(float(l.x), float(l.y), float(l.z)));
        return true;
    }
    bool setSelected(void*, bool) override { return true; }
    bool setDragging(void*, bool) override { return true; }
    bool stationForLength(void*, double length, Location& l) override { return locateStation(nullptr, length, 0, l); }
    bool lengthForStation(void*, double station, Location& l) override { return locateStation(nullptr, station, 0, l); }
    bool alignTargets(void*, std::vector<std::pair<std::wstring, double>>& out) override
    {
        out = targets;
        return !targets.empty();
    }

    // Where station 0 lies in the tool's local frame.
    kvon::Vec3d origin{0, 0, 0};
    std::vector<std::pair<std::wstring, double>> targets;
    bool accept = true;
    bool lastTyped = false;
    std::vector<double> commits;
};

} // namespace crgtest
