// The culvert benchmark: a 10 km design road due east (EPSG:32633) crossing
// 40 streams 250 m apart; Add Culverts on it as the road's menu runs it
// (placement, each culvert analysed before it is stored, committed as one
// step), then the culvert layer's tiles meshed as the view asks for them
// after the regeneration. Each run on a new model.
//   OrivCulvertBenchmark [runs]

#include <WaterAndUtility/WaterCore/Culvert/CulvertFeature.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertPlacement.h>
#include <WaterAndUtility/WaterCore/Culvert/CulvertsContentCatalog.h>

#include "../WaterCore/TestModelCoreServices.h"
#include "common/DrawnDesignRoad.h"

#include <Oriv_ContentManager/ContentLibrary.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_FlowSolver/CulvertAnalysisUtils.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_ModelEvaluationEngine/RoadDataFactory.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_TransportationModel/RoadWidthSolver.h>
#include <Oriv_Visualization/SceneMesh.h>
#include <Styles/parametric/ParametricPartMesher.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

using namespace kvon;
namespace ops = WaterModelAPI::DrainageDesignUtils::CulvertOpsUtils;

constexpr double kRoadLength = 10000.0;
constexpr int kStreams = 40;

double culvertBenchMedian(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    const std::wstring resources = QStringLiteral(ORIV_SHIPPED_RESOURCES "/").toStdWString();
    auto services = std::make_shared<water_test::ModelCoreServices>();
    services->resources = resources;
    water_test::ModelCoreServices::registerService(services);
    ContentManagement::ContentManager::Instance().setTop(std::make_shared<ContentManagement::ContentLibrary>(
        QStringLiteral(ORIV_SHIPPED_LOCAL_LIBRARY).toStdWString(), std::wstring(), nullptr));
    if (!solvane::CulvertAnalysisUtils::LoadEntranceTypes(resources)) {
        out << "the entrance table cannot be read from " << QString::fromStdWString(resources) << "\n";
        return 1;
    }
    DesignRoadModel::RegisterRoadModelFactory();
    WaterCore::CulvertFeature::RegisterFactory();
    RoadDataFactory::instance()->setWidthProvider([](const std::shared_ptr<const ModelCore::IRoadModel>& road) {
        return std::make_shared<RoadWidthSolver>(road, 8.0);
    });

    std::vector<double> placed, committed, meshed;
    int culverts = 0;
    size_t triangles = 0;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        oriv::test::DrawnDesignRoad drawn(dir, kRoadLength, {{0, 130, 0}, {kRoadLength, 130, 0}});
        QString error;
        if (!drawn.row.isValid() || !StandardClasses::AddMissing(*drawn.db, &error)) {
            out << "cannot make the benchmark model: " << drawn.error << error << "\n";
            return 1;
        }
        Database* db = drawn.db.get();
        // Streams running north across the road, the first 125 m from its start.
        for (int i = 0; i < kStreams; ++i) {
            GeometryBuffer g(2, GeometryBuffer::Dim_XY, false);
            g.SetGeometryType(GeometryBuffer::GT_LineString);
            const double x = 500100.0 + 125.0 + 250.0 * i;
            g.MoveTo(x, 5500100.0);
            g.LineTo(x, 5500300.0);
            CityObject stream(db, L"Stream");
            stream.setGeometryBuffer(g);
            if (stream.insert() < 0) {
                out << "cannot add the streams\n";
                return 1;
            }
        }
        if (!db->CommitChanges("Streams", 0)) {
            out << "cannot commit the streams\n";
            return 1;
        }
        const int64_t ctx = ModelCore::CacheManager::GenerateContext(db);
        ModelCore::CacheManager::Instance()->registerSession(ctx, db);
        CulvertsContentCatalog::Clear();
        const auto road = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(
            ctx, ConstraintUtils::getConstrainedDefIDFromRoadID(db, drawn.row));
        if (!road) {
            out << "the road has no model\n";
            return 1;
        }

        QElapsedTimer timer;
        timer.start();
        std::map<short, std::vector<BBox2d>> regions;
        culverts = 0;
        ops::placeCulvertsOnRoad(db, solvane::CulvertOpAddToRoad, road, regions, culverts);
        const double place = timer.nsecsElapsed() / 1e6;
        if (culverts != kStreams || !db->CommitChanges("Add Culverts", 0)) {
            out << "placed " << culverts << " culverts of " << kStreams << "\n";
            return 1;
        }
        const double commit = timer.nsecsElapsed() / 1e6;
        // The culverts' layer, meshed as the regeneration asks for it.
        TileMeshGenerator generator(db);
        generator.setPartMesher(std::make_shared<ParametricPartMesher>(dir.path().toStdWString(), resources,
                                                                       dir.filePath("cache").toStdWString()));
        triangles = 0;
        for (const Layer& layer : Layer::GetLayers(db)) {
            const auto& ids = layer.getClassIDs();
            if (ids.size() != 1 || db->GetClassType(ids.front()) != ClassType_Culvert)
                continue;
            const TileSetInfo set(layer.getID(), layer.getName(), ids, layer.isGround(), nullptr);
            for (const TileCoords& tile : generator.tiles(set))
                for (const auto& mesh : generator.generateTile(set, tile))
                    triangles += mesh->triangleCount();
        }
        const double mesh = timer.nsecsElapsed() / 1e6;
        ModelCore::CacheManager::Instance()->unregisterSession(ctx);
        placed.push_back(place);
        committed.push_back(commit - place);
        meshed.push_back(mesh - commit);
        out << "run " << run + 1 << ": placed and analysed " << culverts << " culverts " << place << " ms, commit "
            << commit - place << " ms, tiles " << mesh - commit << " ms (" << triangles << " triangles), total "
            << mesh << " ms\n";
        out.flush();
    }
    out << "Add Culverts on a 10 km road crossing " << kStreams << " streams to meshed culverts: median "
        << culvertBenchMedian(placed) + culvertBenchMedian(committed) + culvertBenchMedian(meshed) << " ms (place "
        << culvertBenchMedian(placed) << ", commit " << culvertBenchMedian(committed) << ", tiles "
        << culvertBenchMedian(meshed) << ") over " << runs << " runs\n";
    RoadDataFactory::instance()->setWidthProvider(nullptr);
    WaterCore::CulvertFeature::UnregisterFactory();
    DesignRoadModel::UnregisterRoadModelFactory();
    water_test::ModelCoreServices::unregisterService();
    return 0;
}
