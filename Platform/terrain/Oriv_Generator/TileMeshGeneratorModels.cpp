// TileMeshGenerator's model files and point clouds: the models a tile places and the points of its clouds.

#include "TileMeshGeneratorImpl.h"

#include "TileModelPlacements.h"

#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Files/File.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/ModelMesh.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QString>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

namespace kvon {

namespace {

// One model file drawn once at a placement, baked into the tile's mesh: a
// 3-D model file feature, which places its own file once. Models placed
// many times (styled points, a road's decorations) are instances instead
// (TileModelPlacements).
bool addPlacedModel(SceneMesh& mesh, const ObjectInfo& object, const std::wstring& path,
                           const ModelMeshOptions& options, const Mat4d& placement)
{
    std::wstring error;
    const std::shared_ptr<const ModelMesh> model = ModelMeshReader::Cached(path, options, error);
    if (!model) {
        KVON_LOG(Log::Warning, error);
        return false;
    }
    ModelMeshReader::AddToSceneMesh(mesh, object, *model, placement);
    return true;
}

// The repairs its data source asks for, read from the source's stored
// settings, whether it is drawn by Direct Display (in full at every level of
// detail) and, for Use LOD, the distance its coarser form takes over from
// (0 otherwise: the other handlings coarsen it with its tile).
ModelMeshOptions meshModelOptions(Database* db, const std::wstring& sourceGuid, const std::wstring& file,
                                         bool& direct, double& lodDistance)
{
    ModelMeshOptions options;
    direct = false;
    lodDistance = 0.0;
    fdo::DbHandle reader = db->GetPooledConnection();
    if (sourceGuid.empty() || !reader || !reader->HasTable(L"kvon_datasource"))
        return options;
    fdo::Statement st = reader->Prepare("SELECT mapping FROM kvon_datasource WHERE guid = ?");
    if (!st.isValid() || !st.bind(1, fdo::Value(sourceGuid)) || !st.step())
        return options;
    const QJsonObject model = QJsonDocument::fromJson(QString::fromStdWString(st.text(0)).toUtf8())
                                  .object()
                                  .value(QStringLiteral("model"))
                                  .toObject();
    options.flipYZ = ModelMeshOptions::StoredFlipYZ(model.value(QStringLiteral("flipYZ")).toBool(false),
                                                    model.value(QStringLiteral("upAxisFromFile")).toBool(false), file);
    options.invertUpAxis = model.value(QStringLiteral("invertUpAxis")).toBool(false);
    options.invertOrientation = model.value(QStringLiteral("invertOrientation")).toBool(false);
    options.overrideColorOn = model.value(QStringLiteral("overrideColorOn")).toBool(false);
    options.invertTransparency = model.value(QStringLiteral("invertTransparency")).toBool(false);
    // ModelRenderFlags::DirectDisplay.
    direct = model.value(QStringLiteral("modelHandling")).toInt() == 1;
    // ModelRenderFlags::UseLod.
    if (model.value(QStringLiteral("modelHandling")).toInt() == 2) {
        const double distance = model.value(QStringLiteral("lodDistance")).toDouble(100.0);
        lodDistance = std::isfinite(distance) && distance > 0.0 ? distance : 0.0;
    }
    // Hand-made levels of detail (the largest int) are drawn as they were made.
    if (model.value(QStringLiteral("modelHandling")).toInt() != 2147483647)
        options.simplification = std::clamp(model.value(QStringLiteral("simplification")).toInt(100), 1, 100);
    const QJsonArray color = model.value(QStringLiteral("overrideColor")).toArray();
    if (color.size() == 4)
        options.overrideColor = Color(uint8_t(std::clamp(color.at(0).toInt(), 0, 255)),
                                      uint8_t(std::clamp(color.at(1).toInt(), 0, 255)),
                                      uint8_t(std::clamp(color.at(2).toInt(), 0, 255)),
                                      uint8_t(std::clamp(color.at(3).toInt(), 0, 255)));
    return options;
}

// A model file drawn with its coarser form from `lodDistance` on, made once
// for the model as it is read now (a few kept): every tile that places it
// shares it.
std::shared_ptr<const InstanceModel> lodModelOf(const std::shared_ptr<const ModelMesh>& model,
                                                       double lodDistance)
{
    struct Entry {
        std::weak_ptr<const ModelMesh> mesh;
        double distance = 0.0;
        std::shared_ptr<const InstanceModel> model;
    };
    static std::mutex mutex;
    static std::list<Entry> entries;
    constexpr size_t kKept = 8;
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->distance == lodDistance && it->mesh.lock() == model) {
            entries.splice(entries.begin(), entries, it);
            return it->model;
        }
    entries.push_front({model, lodDistance, InstanceModel::FromModelMesh(*model, lodDistance, 1)});
    if (entries.size() > kKept)
        entries.pop_back();
    return entries.front().model;
}

} // namespace

void TileMeshGenerator::Impl::addPointClouds(SceneMesh& mesh, const MeshGround& g, ClassID cls,
                                             const BBox2d& tileBox, const TileCoords& tile) const
{
    PointCloud table(db, cls);
    if (!table.isValid() || table.getTableDef()->IndexOf(CityObject::_Uri()) < 0 || !table.querySequential())
        return;
    const bool sourced = table.getTableDef()->IndexOf(CityObject::_DataSourceID()) >= 0;
    struct CloudRow {
        int64_t id;
        std::wstring uri;
        Mat4d placement;
    };
    std::vector<CloudRow> rows;
    while (table.readNext()) {
        if (table.isNull(CityObject::_Uri()))
            continue;
        const bool sketched = !sourced || table.isNull(CityObject::_DataSourceID());
        if (sketched ? g.hiddenSketched.count(cls) > 0
                     : g.hiddenSources.count(table.get(CityObject::_DataSourceID()).AsString()) > 0)
            continue;
        rows.push_back({table.getID(), table.getUri(), table.getBaseXForm()});
    }
    table.endQuery();
    std::shared_ptr<const PointColorProvider> colors;
    PointDisplay display;
    {
        std::lock_guard<std::mutex> lock(mutex);
        colors = pointColorProvider;
        display = pointDisplay;
    }
    mesh.markerThinning = display.reduction;
    // The tile's box in model coordinates is a little off where the model is
    // projected: the points near it are tried against the tile itself.
    const Vec2d margin = (tileBox.max - tileBox.min) * 0.01;
    const BBox2d near(tileBox.min - margin, tileBox.max + margin);
    for (const auto& [id, uri, placement] : rows) {
        if (!File::IsPathInsideFolder(uri)) {
            KVON_LOG(Log::Warning, L"The point cloud \"" << uri << L"\" of " << db->GetDBClassName(cls) << L" " << id
                                                        << L" is not drawn: its path leaves the model's files folder");
            continue;
        }
        std::shared_ptr<const PointCloudMesher::Cloud> cloud
            = clouds.cloud(File::ConcatPaths(db->FilesPath(), uri), db->GetCoordinateSystem());
        if (!cloud)
            continue;
        // A moved cloud: its points where the view put them.
        if (!(placement == Mat4d::identity()))
            cloud = PointCloudMesher::placed(*cloud, placement);
        std::vector<size_t> candidates;
        std::vector<double> xs, ys;
        for (size_t i = 0; i < cloud->points.size(); ++i) {
            const auto& p = cloud->points[i];
            if (near.contains(Vec2d(p.x, p.y))) {
                candidates.push_back(i);
                xs.push_back(p.x);
                ys.push_back(p.y);
            }
        }
        const std::vector<bool> inside = inTile(std::move(xs), std::move(ys), tile);
        std::vector<size_t> which;
        for (size_t k = 0; k < candidates.size(); ++k)
            if (inside[k])
                which.push_back(candidates[k]);
        PointCloudMesher::addPoints(mesh, ObjectInfo(cls, id), *cloud, which, colors.get(),
                                    ClassColor(ClassType_PlatformPointCloud), display.pointSize);
    }
}

void TileMeshGenerator::Impl::addModels(SceneMesh& mesh, SceneMesh& whole, TileModelPlacements* placements,
                                        const MeshGround& g, ClassID cls, const TileCoords& tile) const
{
    PointCloud table(db, cls);
    if (!table.isValid() || table.getTableDef()->IndexOf(CityObject::_Uri()) < 0 || !table.querySequential())
        return;
    const bool sourced = table.getTableDef()->IndexOf(CityObject::_DataSourceID()) >= 0;
    struct ModelRow {
        int64_t id;
        std::wstring uri;
        std::wstring source;
        Mat4d placement;
    };
    std::vector<ModelRow> rows;
    while (table.readNext()) {
        if (table.isNull(CityObject::_Uri()))
            continue;
        const bool sketched = !sourced || table.isNull(CityObject::_DataSourceID());
        const std::wstring source = sketched ? std::wstring() : table.get(CityObject::_DataSourceID()).AsString();
        if (sketched ? g.hiddenSketched.count(cls) > 0 : g.hiddenSources.count(source) > 0)
            continue;
        rows.push_back({table.getID(), table.getUri(), source, table.getBaseXForm()});
    }
    table.endQuery();
    // A model is drawn whole by the one tile that holds its placed origin.
    std::vector<double> xs, ys;
    for (const ModelRow& row : rows) {
        xs.push_back(row.placement(0, 3));
        ys.push_back(row.placement(1, 3));
    }
    const std::vector<bool> inside = inTile(std::move(xs), std::move(ys), tile);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!inside[i])
            continue;
        const ModelRow& row = rows[i];
        if (!File::IsPathInsideFolder(row.uri)) {
            KVON_LOG(Log::Warning, L"The 3-D model \"" << row.uri << L"\" of " << db->GetDBClassName(cls) << L" "
                                                       << row.id << L" is not drawn: its path leaves the model's files folder");
            continue;
        }
        bool direct = false;
        double lodDistance = 0.0;
        const ModelMeshOptions options = meshModelOptions(db, row.source, row.uri, direct, lodDistance);
        const std::wstring path = File::ConcatPaths(db->FilesPath(), row.uri);
        // Use LOD: placed once, its coarser form taking over at the distance
        // the source gives, as every placed model does; without a caller
        // taking placed models it coarsens with its tile.
        if (lodDistance > 0.0 && placements) {
            std::wstring error;
            const std::shared_ptr<const ModelMesh> model = ModelMeshReader::Cached(path, options, error);
            if (!model) {
                KVON_LOG(Log::Warning, error);
                continue;
            }
            if (!model->positions.empty()) {
                placements->addModel(ObjectInfo(cls, row.id), lodModelOf(model, lodDistance), row.placement);
                continue;
            }
        }
        addPlacedModel(direct ? whole : mesh, ObjectInfo(cls, row.id), path, options, row.placement);
    }
}

} // namespace kvon
