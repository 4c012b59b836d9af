#include "SampleSizingStreet.h"

#include "SampleBridgeRoad.h"
#include "SampleDrainageStreet.h"
#include "SampleModelParts.h"

#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DrainageConnectorColumns.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>


#include <algorithm>
#include <cmath>
#include <memory>

namespace kvon {

namespace {

// The inlets lie far apart: each takes the right half of 150 m of road,
// more than a 0.3 m pipe on this grade carries.
// The profile climbs 2 % to a crest, falls at the grade to a sag before
// the end and climbs 2 % again (shares of the length).
const double kSizingInletShares[] = {0.32, 0.62, 0.92};
constexpr double kSizingManholeShare = 0.96;
constexpr double kSizingCrest = 0.04, kSizingSag = 0.98;
// The outfall lies off the road, to the right of the manhole; the curb
// line about this far from the centre line.
constexpr double kSizingOutfallOffset = 30.0;
constexpr double kSizingHalfWidth = 6.0;
constexpr double kSizingPipe = 0.3;
// Inverts lie below the cover of the standard's minimum (1.3 m) and step
// down at each structure.
constexpr double kSizingCover = 1.3;
constexpr double kSizingDrop = 0.03;
constexpr double kSizingSump = 0.3;
// The manhole stands on a six-inch floor under its sump, as the program
// lays its manholes out; the inlets have none.
constexpr double kSizingManholeFloor = 6.0 * 0.0254;
// How far the ground at the outfall lies below the road there at least, so
// the outfall pipe falls to daylight.
constexpr double kSizingOutfallBelow = 2.2;

Vec2d sizingRight(const Vec2d& d) { return Vec2d(d.y, -d.x); }

} // namespace

SampleSizingStreet FitSampleSizingStreet(const SampleModelOptions& options, const std::vector<BBox2d>& keepOff,
                                         const std::vector<BBox2d>& standing)
{
    const double length = SampleSizingStreetLength;
    std::vector<double> heights(31);
    for (size_t k = 0; k < heights.size(); ++k)
        heights[k] = -SampleSizingStreetGrade * length * double(k) / double(heights.size() - 1);
    const auto meets = [](const std::vector<BBox2d>& boxes, const Vec2d& a, const Vec2d& b, double margin) {
        return std::any_of(boxes.begin(), boxes.end(), [&](const BBox2d& box) {
            return SampleSegmentMeetsBox(
                a, b, BBox2d(Vec2d(box.min.x - margin, box.min.y - margin), Vec2d(box.max.x + margin, box.max.y + margin)));
        });
    };
    const auto accept = [&](const Vec2d& p0, const Vec2d& d, double mean) {
        const Vec2d right = sizingRight(d);
        const double atManhole = kSizingManholeShare * length;
        const Vec2d manhole(p0.x + d.x * atManhole + right.x * kSizingHalfWidth,
                            p0.y + d.y * atManhole + right.y * kSizingHalfWidth);
        const Vec2d outfall(manhole.x + right.x * kSizingOutfallOffset, manhole.y + right.y * kSizingOutfallOffset);
        if (SampleModelElevation(options, outfall.x, outfall.y)
            > mean + 0.3 - SampleSizingStreetGrade * atManhole - kSizingOutfallBelow)
            return false;
        const Vec2d p1(p0.x + d.x * length, p0.y + d.y * length);
        return !meets(keepOff, p0, p1, 25.0) && !meets(standing, manhole, outfall, 8.0);
    };
    const SampleStreetFit fit =
        FitSampleStreet(options, length, length / 2 + kSizingOutfallOffset + 20.0, heights, accept);
    SampleSizingStreet street;
    street.name = L"Canal Road";
    if (fit.found) {
        street.start = fit.start;
        street.end = Vec2d(fit.start.x + fit.direction.x * length, fit.start.y + fit.direction.y * length);
        street.startElevation = fit.mean + 0.3;
    }
    return street;
}

bool AddSampleSizingStreet(const QString& folder, const QString& name, const SampleSizingStreet& street,
                           const SampleModelOptions& options, const QString& styles, QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!(std::hypot(street.end.x - street.start.x, street.end.y - street.start.y) > 0.0))
        return fail(QStringLiteral("No place in the sample fits the sizing street"));
    std::unique_ptr<Database> db = OpenSampleModelFile(folder, name, error);
    if (!db)
        return false;
    // The standard classes: a features sample has other classes of these
    // types without the drainage columns.
    const ClassID connectors = db->GetClassID(L"PipeConnector");
    const ClassID pipelines = db->GetClassID(L"Pipeline");
    const ClassID ends = db->GetClassID(L"DrainageEndStructure");
    if (connectors < 0 || pipelines < 0 || ends < 0)
        return fail(QStringLiteral("The model has no drainage structure, pipeline or end-structure class"));
    const double startElevation = street.startElevation;
    const std::unique_ptr<SampleStreetDrawing> drawn = DrawSampleStreet(
        *db, street.name, {street.start, street.end}, [startElevation](double length) {
            // A crest near the start and a sag near the end bound the grade
            // the inlets drain, as the inlet analysis finds a road's reaches.
            const double sag = startElevation - SampleSizingStreetGrade * (kSizingSag - kSizingCrest) * length;
            return std::vector<Vec3d>{{0.0, startElevation - 0.02 * kSizingCrest * length, 0.0},
                                      {kSizingCrest * length, startElevation, 20.0},
                                      {kSizingSag * length, sag, 10.0},
                                      {length, sag + 0.02 * (1.0 - kSizingSag) * length, 0.0}};
        },
        styles, error);
    if (!drawn)
        return false;

    // Everything laid for the street names it as its parent, as the
    // program's own network does.
    const auto parent = [&](CityObject& row) {
        row.set(CityObject::_ParentTable(), ConstrainedDefinition::DbTableName());
        row.set(CityObject::_ParentGuid(), drawn->guid);
        row.set(DrainageConnectorColumns::_UtilityType(), 1);
        row.set(DrainageConnectorColumns::_NetworkName(), std::wstring(L"Drainage Network"));
    };
    const auto point = [](const Vec3d& p) {
        GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_Point);
        g.MoveTo(p.x, p.y, p.z);
        return g;
    };
    std::vector<Vec3d> rims;
    std::vector<double> headings;
    for (const double share : {kSizingInletShares[0], kSizingInletShares[1], kSizingInletShares[2], kSizingManholeShare}) {
        Vec3d at;
        double heading = 0.0;
        if (!drawn->sidePoint(share, 1, at, heading))
            return fail(QStringLiteral("No point of the street at %1 of its length").arg(share));
        rims.push_back(at);
        headings.push_back(heading);
    }
    // The pipe leaving structure k starts this far below its rim.
    const auto outInvert = [&](size_t k) { return rims[k].z - kSizingCover - kSizingPipe - kSizingDrop * k; };
    for (size_t k = 0; k < rims.size(); ++k) {
        const bool inlet = k + 1 < rims.size();
        const double floor = inlet ? 0.0 : kSizingManholeFloor;
        const double depth = rims[k].z - outInvert(k) + kSizingSump + floor;
        CityObject row(db.get(), connectors);
        row.setGeometryBuffer(point(rims[k]));
        row.set(CityObject::_Name(), street.name + (inlet ? L" Inlet " + std::to_wstring(k + 1) : L" Manhole"));
        row.set(CityFeature::_ManualStyle(), std::wstring(inlet ? L"GrateInlet" : L"RoundManhole"));
        row.set(DrainageConnectorColumns::_PartSizeId(), std::wstring(inlet ? L"GI-900" : L"MH-1200"));
        row.set(DrainageConnectorColumns::_ModelRotateZ(), headings[k] * 180.0 / M_PI);
        row.set(DrainageConnectorColumns::_Kind(), inlet ? 1 : 2);
        row.set(DrainageConnectorColumns::_Height(), depth);
        row.set(DrainageConnectorColumns::_RimElevation(), rims[k].z);
        row.set(DrainageConnectorColumns::_BottomElevation(), rims[k].z - depth);
        row.set(DrainageConnectorColumns::_SumpDepth(), kSizingSump);
        row.set(DrainageConnectorColumns::_BaseFloorThickness(), floor);
        row.set(DrainageConnectorColumns::_LongitudinalSlope(), SampleSizingStreetGrade);
        if (inlet) // the grate lies in the gutter's fall, flush with it
            row.set(DrainageConnectorColumns::_CrossSlope(), drawn->gutterSlope(1));
        parent(row);
        if (row.insert() < 0)
            return fail(QStringLiteral("Cannot add the street's inlets and manhole"));
    }

    // Off the road to the right of the manhole, where the ground has fallen.
    const Vec2d d(std::cos(headings.back()), std::sin(headings.back()));
    const Vec2d right = sizingRight(d);
    const Vec2d plan(rims.back().x + right.x * kSizingOutfallOffset, rims.back().y + right.y * kSizingOutfallOffset);
    const double lastOut = outInvert(rims.size() - 1);
    const Vec3d outfall(plan.x, plan.y,
                        std::min(SampleModelElevation(options, plan.x, plan.y), lastOut - 0.01 * kSizingOutfallOffset));
    for (size_t k = 0; k < rims.size(); ++k) {
        const bool last = k + 1 == rims.size();
        const Vec3d from(rims[k].x, rims[k].y, outInvert(k));
        // Into the next structure at the height it leaves it, plus its drop.
        const Vec3d to = last ? outfall : Vec3d(rims[k + 1].x, rims[k + 1].y, outInvert(k + 1) + kSizingDrop);
        GeometryBuffer g(2, GeometryBuffer::Dim_XYZ, false);
        g.SetGeometryType(GeometryBuffer::GT_LineString);
        g.MoveTo(from.x, from.y, from.z);
        g.LineTo(to.x, to.y, to.z);
        CityObject row(db.get(), pipelines);
        row.setGeometryBuffer(g);
        row.set(CityObject::_Name(), street.name + L" Pipe " + std::to_wstring(k + 1));
        row.set(L"Diameter", kSizingPipe);
        row.set(DrainageConnectorColumns::_Height(), kSizingPipe);
        row.set(DrainageConnectorColumns::_PipeType(), 1);
        row.set(DrainageConnectorColumns::_Material(), std::wstring(L"Concrete"));
        parent(row);
        if (row.insert() < 0)
            return fail(QStringLiteral("Cannot add the street's pipes"));
    }
    CityObject end(db.get(), ends);
    end.setGeometryBuffer(point(outfall));
    end.set(CityObject::_Name(), street.name + L" Outfall");
    end.set(CityFeature::_ManualStyle(), std::wstring(L"FlaredEndSection"));
    end.set(DrainageConnectorColumns::_PartSizeId(), std::wstring(L"FES-300"));
    // Turned up its pipe, towards the manhole.
    end.set(DrainageConnectorColumns::_ModelRotateZ(), std::atan2(-right.y, -right.x) * 180.0 / M_PI);
    end.set(DrainageConnectorColumns::_PartType(), 3); // a flared end section
    end.set(DrainageConnectorColumns::_ConnectionDiameter(), kSizingPipe);
    parent(end);
    if (end.insert() < 0)
        return fail(QStringLiteral("Cannot add the street's outfall"));
    return db->FlushUndoStack() || fail(QStringLiteral("Cannot finish the street"));
}

} // namespace kvon
