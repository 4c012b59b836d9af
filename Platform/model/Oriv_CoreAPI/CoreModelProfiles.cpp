// Profiles of the core model: heights of the model's terrain along lines in
// plan, read through the same ground the tile generator draws.

#include "CoreModel.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Tin/SamplePointData.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kvon {
namespace api {

namespace {

// No profile grows past this many points, however long its line: a line
// from data must not make the answer (and the plot) as large as it likes.
constexpr double kCoreProfileMaxSamples = 100000.0;

bool coreProfileIsLine(const SamplePointData& line)
{
    if (line.size() < 2)
        return false;
    for (const SamplePointData::Sample& s : line.samples)
        if (!std::isfinite(s.point.x) || !std::isfinite(s.point.y))
            return false;
    return true;
}

// The spacing of the profile's points: the finest the ground mesh ever has
// over the model's extent, coarser for a line so long it would pass the cap.
double coreProfileSpacing(const BBox2d& extent, double length)
{
    double spacing = 1.0;
    if (!extent.isEmpty()) {
        const double longer = std::max(extent.max[0] - extent.min[0], extent.max[1] - extent.min[1]);
        if (longer > 0.0)
            spacing = longer / TileMeshGenerator::MaxGroundCells;
    }
    return std::max(spacing, length / kCoreProfileMaxSamples);
}

// The height of a surface at a plan point; false where it has none.
using CoreProfileSurface = std::function<bool(double x, double y, double& z)>;

void coreProfileAlong(const CoreProfileSurface& surface, double spacing, const SamplePointData& line,
                      SamplePointData& profile)
{
    profile.clear();
    double station = 0.0;
    auto add = [&](double x, double y) {
        SamplePointData::Sample s;
        double z = 0.0;
        if (!surface(x, y, z))
            return;
        s.point = Vec3d(x, y, z);
        s.station = station;
        profile.samples.push_back(s);
    };
    const Vec3d& first = line.samples.front().point;
    add(first.x, first.y);
    for (size_t i = 1; i < line.size(); ++i) {
        const Vec3d& a = line.samples[i - 1].point;
        const Vec3d& b = line.samples[i].point;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        const double start = station;
        const int steps = std::max(1, int(std::ceil(length / spacing)));
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps;
            // The vertex itself ends the segment exactly, without rounding.
            station = k == steps ? start + length : start + t * length;
            if (k == steps)
                add(b.x, b.y);
            else
                add(a.x + t * dx, a.y + t * dy);
        }
    }
}

double coreProfileLength(const SamplePointData& line)
{
    double length = 0.0;
    for (size_t i = 1; i < line.size(); ++i)
        length += std::hypot(line.samples[i].point.x - line.samples[i - 1].point.x,
                             line.samples[i].point.y - line.samples[i - 1].point.y);
    return length;
}

// The profile of each line over the surface and spacing `sampling` gives
// for the model's ground; false, and none, as the profile queries say.
template <typename Sampling>
bool coreProfilesOver(Database* db, const std::vector<std::shared_ptr<SamplePointData>>& lines,
                      std::vector<std::shared_ptr<SamplePointData>>& profiles, const Sampling& sampling)
{
    profiles.clear();
    if (!db || lines.empty() || db->GetClassIDs(TileMeshGenerator::ElevationGridType).empty())
        return false;
    for (const auto& line : lines)
        if (!line || !coreProfileIsLine(*line) || !std::isfinite(coreProfileLength(*line)))
            return false;
    const TileMeshGenerator ground(db);
    const auto [surface, spacing] = sampling(ground);
    std::vector<std::shared_ptr<SamplePointData>> answer;
    answer.reserve(lines.size());
    for (const auto& line : lines) {
        auto profile = std::make_shared<SamplePointData>();
        coreProfileAlong(surface, spacing(coreProfileLength(*line)), *line, *profile);
        answer.push_back(std::move(profile));
    }
    profiles = std::move(answer);
    return true;
}

} // namespace

bool CoreModel::computeProfile(ClassType type, const SamplePointData& line, SamplePointData& profile) const
{
    std::vector<std::shared_ptr<SamplePointData>> profiles;
    if (type != TileMeshGenerator::ElevationGridType
        || !computeEGProfiles({std::make_shared<SamplePointData>(line)}, profiles)) {
        profile.clear();
        return false;
    }
    profile = std::move(*profiles.front());
    return true;
}

bool CoreModel::computeEGProfiles(const std::vector<std::shared_ptr<SamplePointData>>& lines,
                                  std::vector<std::shared_ptr<SamplePointData>>& profiles) const
{
    const BBox2d extent = getExtent();
    return coreProfilesOver(Db(), lines, profiles, [&extent](const TileMeshGenerator& ground) {
        return std::make_pair(
            [&ground](double x, double y, double& z) {
                z = ground.surveyedGroundElevation(x, y);
                return true;
            },
            [&extent](double length) { return coreProfileSpacing(extent, length); });
    });
}

bool CoreModel::computePGProfiles(const std::vector<std::shared_ptr<SamplePointData>>& lines,
                                  std::vector<std::shared_ptr<SamplePointData>>& profiles,
                                  const std::vector<ClassType>&) const
{
    return coreProfilesOver(Db(), lines, profiles, [](const TileMeshGenerator& ground) {
        return std::make_pair(
            [&ground](double x, double y, double& z) { return ground.terrainElevation(x, y, z); },
            [](double length) { return std::max(0.5, length / kCoreProfileMaxSamples); });
    });
}

} // namespace api
} // namespace kvon
