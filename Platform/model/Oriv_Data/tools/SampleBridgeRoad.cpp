#include "SampleBridgeRoad.h"

#include "SampleModelParts.h"

#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>
#include <Oriv_FeatureUpdater/StructureFeatures.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_ModelCore/BridgeSlices.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Files/SideFile.h>
#include <Oriv_Platform/ModelPaths.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>


#include <QDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace kvon {

namespace {

constexpr double kBridgeRoadLength = 300.0;
// How high the deck stands over the lowest ground under its piers, so the
// piers have columns to see.
constexpr double kBridgeClearance = 14.0;
constexpr double kBridgeCurve = 120.0;

// The bookmark's file as the bookmark panel writes one.
// The deck sliced where each pier stands, each slice with a copy of the
// deck's own part values.
bool bridgeRoadSliceDeckAtPiers(const ModelCore::IBridgeModel& bridge)
{
    const auto deck = bridge.deck();
    if (!deck)
        return false;
    std::map<std::string, double> values;
    const Dom definition = deck->definition();
    for (const Dom::Member& member : definition["parametricValues"].objects())
        if (member.second.isNumber())
            values[member.first] = member.second.asDouble(0.0);
    std::vector<ModelCore::BridgeSlice> slices;
    const int fromStart = ModelCore::BridgeSliceKind(ModelCore::FeatureType_Deck, false, false);
    // Numbered above the model's bearings, under whose class slices are features.
    const int64_t inUse = ModelCore::NumbersInUseForBridgeSlices(deck->context());
    for (const auto& pier : bridge.piers())
        slices.push_back(ModelCore::NewBridgeSlice(slices, fromStart, pier->offset(), values, inUse));
    ModelCore::IFeatureUpdate* update = deck->getFeatureUpdate();
    return ModelCore::WriteBridgeSlices(*deck, slices) && update && update->commit();
}

bool bridgeRoadWriteBookmark(const QString& folder, const QString& name, const Vec3d& eye, const Vec3d& target,
                             QString* error)
{
    const QString dir = QDir(folder).filePath(name + QStringLiteral(".files/") + QString::fromWCharArray(UNVER_PATH)
                                              + QStringLiteral("Bookmarks"));
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("Cannot make the folder %1").arg(dir);
        return false;
    }
    const auto point = [](const Vec3d& p) {
        Dom d = Dom::Object();
        d["x"] = p.x;
        d["y"] = p.y;
        d["z"] = p.z;
        return d;
    };
    Dom b = Dom::Object();
    b["Name"] = "Bridge";
    b["ID"] = "Bridge";
    b["CameraPosition"] = point(eye);
    b["CameraTarget"] = point(target);
    b["CameraUp"] = point(Vec3d(0, 0, 1));
    b["PreviewImage"] = Dom();
    b["Panorama"] = true;
    b["CreationDate"] = "2026-01-01T00:00:00";
    Dom root = Dom::Object();
    root["BookmarkModel"]["Version"] = "2.2";
    root["BookmarkModel"]["Bookmark"] = b;
    const QString path = QDir(dir).filePath(QStringLiteral("Bridge.json"));
    std::string why;
    if (!SideFile::Write(path.toStdWString(), root.ToJson(), &why)) {
        *error = QStringLiteral("Cannot write the bookmark %1: %2").arg(path, QString::fromStdString(why));
        return false;
    }
    return true;
}

} // namespace

namespace {

// Where the bookmark stands: beside the bridge's middle, a little above the
// deck, far enough out that the view's 60 degrees across take in the whole
// bridge with some ground beyond its ends.
constexpr double kBookmarkDistance = 130.0;
constexpr double kBookmarkAbove = 15.0;


// Whether the plan triangle and the box overlap: no axis of either
// separates them. The view sees the bridge through the whole triangle of
// the eye and the bridge's ends, not only along a few lines of it.
bool bridgeRoadTriangleMeets(const Vec2d (&triangle)[3], const BBox2d& box)
{
    const Vec2d corners[4] = {box.min, Vec2d(box.max.x, box.min.y), box.max, Vec2d(box.min.x, box.max.y)};
    std::vector<Vec2d> axes = {Vec2d(1, 0), Vec2d(0, 1)};
    for (int i = 0; i < 3; ++i) {
        const Vec2d& a = triangle[i];
        const Vec2d& b = triangle[(i + 1) % 3];
        axes.emplace_back(b.y - a.y, a.x - b.x);
    }
    for (const Vec2d& axis : axes) {
        double triLow = std::numeric_limits<double>::infinity(), triHigh = -triLow;
        double boxLow = triLow, boxHigh = -triLow;
        for (const Vec2d& p : triangle) {
            const double v = p.x * axis.x + p.y * axis.y;
            triLow = std::min(triLow, v), triHigh = std::max(triHigh, v);
        }
        for (const Vec2d& p : corners) {
            const double v = p.x * axis.x + p.y * axis.y;
            boxLow = std::min(boxLow, v), boxHigh = std::max(boxHigh, v);
        }
        if (triHigh < boxLow || boxHigh < triLow)
            return false;
    }
    return true;
}

} // namespace

bool SampleSegmentMeetsBox(const Vec2d& a, const Vec2d& b, const BBox2d& box)
{
    for (int k = 0; k <= 40; ++k) {
        const double t = k / 40.0;
        if (box.contains(Vec2d(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)))
            return true;
    }
    return false;
}

SampleBridgeRoad FitSampleBridgeRoad(const SampleModelOptions& options, const std::vector<BBox2d>& obstacles)
{
    const double margin = kBridgeRoadLength / 2 + kBookmarkDistance + 20.0;
    const double step = std::max(20.0, options.size / 80.0);
    const double half = SampleBridgeLength / 2;
    SampleBridgeRoad road;
    road.name = L"Viaduct Road";
    double best = -std::numeric_limits<double>::infinity();
    for (double cx = margin; cx <= options.size - margin; cx += step)
        for (double cy = margin; cy <= options.size - margin; cy += step)
            for (int a = 0; a < 8; ++a) {
                const double angle = a * M_PI / 4;
                const Vec2d d(std::cos(angle), std::sin(angle));
                const Vec2d c(options.originX + cx, options.originY + cy);
                const auto z = [&](double along) {
                    return SampleModelElevation(options, c.x + d.x * along, c.y + d.y * along);
                };
                const double z0 = z(-kBridgeRoadLength / 2), z1 = z(kBridgeRoadLength / 2);
                // The dip under the bridge against the road's ends; ends of
                // unlike heights would make steep grades.
                double low = std::numeric_limits<double>::infinity();
                for (double s = -half; s <= half + 1e-9; s += half / 3)
                    low = std::min(low, z(s));
                const double score = std::min(z0, z1) - low - 0.5 * std::abs(z0 - z1);
                if (!(score > best))
                    continue;
                // Nothing standing on the bridge's stretch or anywhere
                // between the bookmark and the bridge.
                const Vec2d side(d.y, -d.x);
                const Vec2d eye(c.x + side.x * kBookmarkDistance, c.y + side.y * kBookmarkDistance);
                const double pviElevation = std::max(low + kBridgeClearance + 2.0, (z0 + z1) / 2 + 2.3);
                const double eyeZ = pviElevation + kBookmarkAbove;
                const Vec2d from(c.x - d.x * (half + 15), c.y - d.y * (half + 15));
                const Vec2d to(c.x + d.x * (half + 15), c.y + d.y * (half + 15));
                const Vec2d sight[3] = {eye, from, to};
                bool clear = true;
                for (const BBox2d& box : obstacles) {
                    const BBox2d wide(Vec2d(box.min.x - 12, box.min.y - 12), Vec2d(box.max.x + 12, box.max.y + 12));
                    const BBox2d near(Vec2d(box.min.x - 3, box.min.y - 3), Vec2d(box.max.x + 3, box.max.y + 3));
                    if (SampleSegmentMeetsBox(from, to, wide) || bridgeRoadTriangleMeets(sight, near)) {
                        clear = false;
                        break;
                    }
                }
                // The ground does not hide the piers nor the deck's ends.
                for (int k = 1; clear && k < 20; ++k) {
                    const double t = k / 20.0;
                    for (const double along : {-half, -half / 3, 0.0, half / 3, half}) {
                        const Vec2d p(c.x + d.x * along, c.y + d.y * along);
                        const double targetZ = std::abs(along) < half ? low + 3.0 : pviElevation - 3.0;
                        const double lineZ = eyeZ + (targetZ - eyeZ) * t;
                        if (SampleModelElevation(options, eye.x + (p.x - eye.x) * t, eye.y + (p.y - eye.y) * t)
                            > lineZ - 1.0)
                            clear = false;
                    }
                }
                if (!clear)
                    continue;
                best = score;
                road.start = Vec2d(c.x - d.x * kBridgeRoadLength / 2, c.y - d.y * kBridgeRoadLength / 2);
                road.end = Vec2d(c.x + d.x * kBridgeRoadLength / 2, c.y + d.y * kBridgeRoadLength / 2);
                road.startElevation = z0 + 0.3;
                road.endElevation = z1 + 0.3;
                road.lowestGround = low;
                // Held over the dip: the deck's middle at least the clearance up.
                road.pviElevation = pviElevation;
            }
    return road;
}

std::vector<BBox2d> SampleBridgeObstacles(const QString& folder, const QString& name)
{
    std::vector<BBox2d> boxes;
    std::unique_ptr<Database> db = OpenSampleModelFile(folder, name, nullptr);
    if (!db)
        return boxes;
    for (const ClassType type : {ClassType_Building, ClassType_Tree})
        for (const ClassID cls : db->GetClassIDs(type)) {
            DatabaseTable table(db.get(), cls);
            if (!table.isValid() || !table.querySequential())
                continue;
            while (table.readNext())
                if (const BBox2d box = table.getExtent(); box.isValid())
                    boxes.push_back(box);
            table.endQuery();
        }
    return boxes;
}

bool AddSampleBridgeRoad(const QString& folder, const QString& name, const SampleBridgeRoad& road, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    std::unique_ptr<Database> db = OpenSampleModelFile(folder, name, error);
    if (!db)
        return false;
    const ClassID roads = db->GetClassID(L"Road");
    if (roads < 0 || db->GetClassIDs(ClassType_Bridge).empty())
        return fail(QStringLiteral("The model has no Road or Bridge class"));

    // Drawn as the road tool draws a design road: a click at each end.
    auto featurizer = std::make_unique<RoadAlignmentFeaturizer>(db.get());
    featurizer->setName(road.name);
    DesignGeometry::DrawToolController controller(std::move(featurizer));
    if (!controller.initialize({Vec3d(road.start.x, road.start.y, 0.0), Vec3d()}, roads)
        || !controller.addPoint(Vec3d(road.end.x - road.start.x, road.end.y - road.start.y, 0.0)))
        return fail(QStringLiteral("Cannot draw the bridge's road"));
    const std::shared_ptr<IDesignGeometryDef> geometry = controller.designGeometry();
    if (!geometry)
        return fail(QStringLiteral("The bridge's road has no design geometry"));
    const std::shared_ptr<ConstraintManager> constraints = geometry->getConstraintManager();
    const double start = constraints->horizontal().startStation(), length = constraints->horizontal().length();
    ProfileGeomManip profile(constraints);
    if (!profile.addPVI(start, road.startElevation, 0.0) || !profile.addPVI(start + length / 2, road.pviElevation, 0.0)
        || !profile.addPVI(start + length, road.endElevation, 0.0) || !profile.addVerticalCurve(1, kBridgeCurve))
        return fail(QStringLiteral("The bridge's road's profile is refused"));

    DesignRoadModel::RegisterRoadModelFactory();
    LogicLayer::StructureFeatures::RegisterFactories();
    const int64_t ctx = ModelCore::CacheManager::GenerateContext(db.get());
    ModelCore::CacheManager::Instance()->registerSession(ctx, db.get());
    bool ok = false;
    QString why;
    const ClassFeatureID committed = controller.commitDesignGeometry();
    const ClassFeatureID definition = ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), committed);
    const auto model = definition.isValid()
                           ? ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(ctx, definition)
                           : nullptr;
    std::shared_ptr<ModelCore::IBridgeModel> bridge;
    if (!model) {
        why = QStringLiteral("Cannot write the bridge's road");
    } else {
        LogicLayer::UpdateManager::StartStateInfo state;
        const double middle = start + length / 2;
        bridge = LogicLayer::UpdateManager::createBridgeAndSave(model, std::wstring(), std::wstring(),
                                                                middle - SampleBridgeLength / 2,
                                                                middle + SampleBridgeLength / 2, state);
        // Written again now that it carries a bridge: no earthwork under it,
        // so the piers are laid out anew down to the ground left there.
        if (!bridge || !controller.commitDesignGeometry().isValid())
            why = QStringLiteral("Cannot lay the sample's bridge out");
        else if (!(bridge = LogicLayer::UpdateManager::updateBridgeGeometryAndSave(
                       model, bridge, bridge->startStation(), bridge->endStation(), state))
                 || bridge->piers().size() != 2)
            why = QStringLiteral("Cannot lay the sample's bridge out on its ground");
        else if (!bridgeRoadSliceDeckAtPiers(*bridge))
            why = QStringLiteral("Cannot slice the sample's deck at its piers");
        else
            ok = true;
    }
    Vec3d mid, eye;
    if (ok && !model->centrelinePoint(start + length / 2, mid))
        ok = false, why = QStringLiteral("The bridge's road has no middle");
    ModelCore::CacheManager::Instance()->unregisterSession(ctx);
    LogicLayer::StructureFeatures::UnregisterFactories();
    DesignRoadModel::UnregisterRoadModelFactory();
    if (!ok)
        return fail(why);
    if (!db->FlushUndoStack())
        return fail(QStringLiteral("Cannot finish the bridge's road"));

    // From the side, a little above the deck, the whole bridge in sight.
    const Vec2d along((road.end.x - road.start.x) / kBridgeRoadLength, (road.end.y - road.start.y) / kBridgeRoadLength);
    const Vec2d side(along.y, -along.x);
    const Vec3d target(mid.x, mid.y, (mid.z + road.lowestGround) / 2);
    eye = Vec3d(mid.x + side.x * kBookmarkDistance, mid.y + side.y * kBookmarkDistance, mid.z + kBookmarkAbove);
    return bridgeRoadWriteBookmark(folder, name, eye, target, error);
}

} // namespace kvon
