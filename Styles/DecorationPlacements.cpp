#include "DecorationPlacements.h"

#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

constexpr double kHalfTurn = 3.14159265358979323846;

// The point of the line at a plan distance along it, the plan direction of
// the segment holding it (at a vertex, the one after) and its grade.
struct LinePoint {
    Vec3d at;
    Vec2d direction;
    double grade = 0.0;
};

bool pointAlong(const std::vector<Vec3d>& line, const std::vector<double>& walked, double s, LinePoint& out)
{
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const double len = walked[i + 1] - walked[i];
        const bool last = i + 2 == line.size();
        if (len <= 0.0 || (s >= walked[i + 1] && !last))
            continue;
        const double t = std::clamp((s - walked[i]) / len, 0.0, 1.0);
        const Vec3d& a = line[i];
        const Vec3d& b = line[i + 1];
        out.at = a + (b - a) * t;
        out.direction = Vec2d((b.x - a.x) / len, (b.y - a.y) / len);
        out.grade = (b.z - a.z) / len;
        return true;
    }
    return false;
}

} // namespace

std::vector<DecorationPlacement> placeDecoration(const TransportationStyle::Decoration& decoration,
                                                 const std::vector<Vec3d>& line, double start, double end)
{
    std::vector<DecorationPlacement> placements;
    const double spacing = decoration.spacing;
    if (line.size() < 2 || !(spacing > 0.0) || !std::isfinite(spacing) || !std::isfinite(decoration.spacingOffset))
        return placements;
    std::vector<double> walked{0.0};
    for (size_t i = 0; i + 1 < line.size(); ++i)
        walked.push_back(walked.back() + std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y));
    const double first = std::max(std::min(start, end), 0.0);
    const double last = std::min(std::max(start, end), walked.back());
    if (!(first <= last))
        return placements;
    // The pattern starts at the range's start; an offset shifts it, and the
    // instances it shifts before the start are left out.
    double s0 = first + std::fmod(decoration.spacingOffset, spacing);
    if (s0 < first)
        s0 += spacing;
    const Mat4d own = decoration.transform.matrix();
    const double side = decoration.offset.x;
    // Rounding must not drop an instance that stands at the range's end.
    const double tolerance = 1e-9 * std::max(1.0, std::abs(last));
    for (size_t k = 0;; ++k) {
        const double s = s0 + double(k) * spacing;
        if (s > last + tolerance)
            break;
        if (placements.size() >= MaxDecorationPlacements) {
            KVON_LOG(Log::Warning, L"The decoration \"" << decoration.instancedModel << L"\" stands more than "
                                                        << MaxDecorationPlacements << L" times: only that many are drawn");
            break;
        }
        LinePoint p;
        if (!pointAlong(line, walked, std::min(s, last), p))
            break;
        DecorationPlacement placement;
        placement.station = std::min(s, last);
        const Vec2d right(p.direction.y, -p.direction.x);
        placement.position = Vec3d(p.at.x + right.x * side, p.at.y + right.y * side, p.at.z + decoration.offset.y);
        placement.heading = std::atan2(p.direction.y, p.direction.x) + (side < 0.0 ? kHalfTurn : 0.0);
        Mat4d turned = Mat4d::translation(placement.position) * Mat4d::rotation(Vec3d(0, 0, 1), placement.heading);
        // Leaning its x axis up the grade (about its y axis); turned half
        // round, a left-side instance leans the other way.
        if (decoration.tilting)
            turned = turned * Mat4d::rotation(Vec3d(0, 1, 0), -std::atan(side < 0.0 ? -p.grade : p.grade));
        placement.transform = turned * own;
        placement.instancedModel = decoration.instancedModel;
        placements.push_back(std::move(placement));
    }
    return placements;
}

} // namespace kvon
