// The profile view's lines read from the model: ground, designed ground and water along the road.

#include "RoadProfileWidget.h"

#include "RoadProfileWidgetHelpers.h"
#include "RpwElevations.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryGround.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/WaterBodies.h>
#include <Oriv_DesignGeometryCore/Kernel/DesignGeomTypes.h>
#include <Oriv_Tessaly/TerrainAPI.h>
#include <Oriv_Tin/SamplePointData.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IRoadModel.h>

#include <algorithm>
#include <limits>
#include <cmath>

namespace kvon {

namespace {

// The stations a line along the road is sampled at: about a metre apart,
// at most 4097, so a long road stays cheap.
std::vector<double> rpwStations(double from, double to)
{
    const int pieces = std::clamp(int(std::ceil(to - from)), 1, 4096);
    std::vector<double> stations;
    for (int i = 0; i <= pieces; ++i)
        stations.push_back(i == pieces ? to : from + (to - from) * i / pieces);
    return stations;
}

} // namespace

std::vector<std::vector<Vec2d>> RoadProfileWidget::sampleGround(double from, double to,
                                                                 std::vector<std::vector<Vec2d>>* designed) const
{
    std::vector<std::vector<Vec2d>> lines;
    if (designed)
        designed->clear();
    const auto road = getMyRoadModel();
    const auto horizontal = getMyHorizInfo();
    if (!road || !horizontal || !(to > from))
        return lines;
    // The surveyed ground: the view's ground is graded to the road itself.
    const DesignGeometryFeaturizerBase::GroundElevation ground = DesignGeometryGround::SurveyedOfActiveView();
    const double base = rpwBase(*road);
    const RpwElevations elevations(road.get());
    std::vector<std::vector<Vec3d>> plans; // each line's plan points
    std::vector<Vec2d> line;
    std::vector<Vec3d> plan;
    for (const double station : rpwStations(from, to)) {
        Vec3d point;
        double z = 0.0;
        if (horizontal->getPointAtStation(station, point) && ground(point.x, point.y, z)) {
            line.emplace_back(station, elevations.toPlot(station, z - base));
            plan.push_back(point);
        } else if (!line.empty()) {
            lines.push_back(std::move(line));
            plans.push_back(std::move(plan));
            line.clear();
            plan.clear();
        }
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
        plans.push_back(std::move(plan));
    }
    KvonApplication* app = KvonApplication::Instance();
    const KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (designed && view && view->Db())
        *designed = designedStretches(const_cast<Database*>(view->Db()), lines, plans);
    return lines;
}

// The model's terrain read now (the view's ground follows an edit only once
// its tiles are made again): surveyed and graded, at the same points, so
// their difference is the design's alone; it is drawn on the surveyed line.
std::vector<std::vector<Vec2d>> RoadProfileWidget::designedStretches(Database* db,
                                                                     const std::vector<std::vector<Vec2d>>& lines,
                                                                     const std::vector<std::vector<Vec3d>>& plans)
{
    std::vector<std::vector<Vec2d>> stretches;
    SamplePointData points;
    for (const auto& plan : plans)
        for (const Vec3d& p : plan)
            points.addPoint(Vec3d(p.x, p.y, 0.0));
    const TerrainAPI terrain(db);
    SamplePointData surveyed, graded;
    if (points.empty() || !terrain.sampleElevations(points, surveyed, TerrainType_Surveyed)
        || !terrain.sampleElevations(points, graded, TerrainType_Graded))
        return stretches;
    // Both answers keep the input order but only the points with terrain.
    const auto heights = [&points](const SamplePointData& answer) {
        std::vector<double> z(points.size(), std::numeric_limits<double>::quiet_NaN());
        size_t k = 0;
        for (size_t i = 0; i < points.size() && k < answer.size(); ++i) {
            const Vec3d& a = answer.samples[k].point;
            if (a.x == points.samples[i].point.x && a.y == points.samples[i].point.y) {
                if (answer.samples[k].isSet)
                    z[i] = a.z;
                ++k;
            }
        }
        return z;
    };
    const std::vector<double> survey = heights(surveyed), grade = heights(graded);
    size_t index = 0;
    for (const auto& line : lines) {
        std::vector<bool> changed(line.size(), false);
        for (size_t i = 0; i < line.size(); ++i, ++index)
            changed[i] = std::isfinite(survey[index]) && std::isfinite(grade[index])
                         && std::abs(grade[index] - survey[index]) > DesignedGroundTolerance;
        // A changed stretch with one unchanged sample either side, so it
        // joins the surveyed line there.
        std::vector<Vec2d> stretch;
        const size_t first = index - line.size();
        for (size_t i = 0; i < line.size(); ++i) {
            if (changed[i] || (i > 0 && changed[i - 1]) || (i + 1 < line.size() && changed[i + 1])) {
                const double lift = changed[i] ? grade[first + i] - survey[first + i] : 0.0;
                stretch.emplace_back(line[i].x, line[i].y + lift);
            } else if (!stretch.empty()) {
                if (stretch.size() > 1)
                    stretches.push_back(std::move(stretch));
                stretch.clear();
            }
        }
        if (stretch.size() > 1)
            stretches.push_back(std::move(stretch));
    }
    return stretches;
}

std::vector<std::vector<Vec2d>> RoadProfileWidget::sampleWater(double from, double to) const
{
    std::vector<std::vector<Vec2d>> lines;
    const auto road = getMyRoadModel();
    const auto horizontal = getMyHorizInfo();
    KvonApplication* app = KvonApplication::Instance();
    const KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    if (!road || !horizontal || !db || !(to > from))
        return lines;
    const std::vector<WaterBody> waters = WaterBody::Read(db);
    if (waters.empty())
        return lines;
    const DesignGeometryFeaturizerBase::GroundElevation ground = DesignGeometryGround::SurveyedOfActiveView();
    const double base = rpwBase(*road);
    const RpwElevations elevations(road.get());
    // Per station: the water it lies in, and the ground there.
    struct Sample {
        double station, groundZ;
        int water;
    };
    std::vector<Sample> samples;
    for (const double station : rpwStations(from, to)) {
        Vec3d point;
        double z = std::nan("");
        int in = -1;
        if (horizontal->getPointAtStation(station, point)) {
            if (!ground || !ground(point.x, point.y, z))
                z = std::nan("");
            for (size_t w = 0; w < waters.size() && in < 0; ++w)
                if (waters[w].covers(point.x, point.y))
                    in = int(w);
        }
        samples.push_back({station, z, in});
    }
    // A stretch in one water: its surface height, or the lowest ground over it.
    for (size_t i = 0; i < samples.size();) {
        if (samples[i].water < 0) {
            ++i;
            continue;
        }
        size_t end = i;
        double lowest = std::numeric_limits<double>::infinity();
        while (end < samples.size() && samples[end].water == samples[i].water) {
            if (std::isfinite(samples[end].groundZ))
                lowest = std::min(lowest, samples[end].groundZ);
            ++end;
        }
        const double height = std::isfinite(waters[size_t(samples[i].water)].level)
                                  ? waters[size_t(samples[i].water)].level
                                  : lowest;
        if (std::isfinite(height) && end - i >= 2) {
            std::vector<Vec2d> line;
            for (size_t k = i; k < end; ++k)
                line.emplace_back(samples[k].station, elevations.toPlot(samples[k].station, height - base));
            lines.push_back(std::move(line));
        }
        i = end;
    }
    return lines;
}

} // namespace kvon
