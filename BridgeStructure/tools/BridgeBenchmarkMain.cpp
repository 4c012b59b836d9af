// The bridge benchmark: a design road 30 m over level ground, a bridge of 12
// spans of 35 m with 6 girders a span laid on it and committed, and its
// tiles meshed as the view's tile loader asks for them (the part layers and
// the bridge's own); then the girder-line analysis input of that bridge,
// read from its girder groups, generated and written out as text; last, the
// panel of a girder group of 60 girders with its quantities, as a click on
// it makes them (view models and row bindings; the widgets are not drawn).
//   OrivBridgeBenchmark [runs]

#include <BridgeStructure/analysis/BridgeAnalysisConfigurationManager.h>
#include <BridgeStructure/BridgeLibrary.h>
#include <BridgeStructure/stack/BridgeStackViewModelHelper.h>
#include <BridgeStructure/view_models/GirderGroupAttributesViewModel.h>
#include <BridgeStructure/view_models/QuantitiesViewModel.h>

#include <Oriv_Data/Bridge.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/StandardClasses.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_FeatureUpdater/StructureFeatures.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_Generator/BridgePartMesher.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_ModelCore/IBridgeExtendedServices.h>
#include <Oriv_ModelCore/IBridgeServices.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>
#include <Oriv_TransportationModel/DesignRoadModel.h>
#include <Oriv_Visualization/SceneMesh.h>

#include <Styles/parametric/CatalogManager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

using namespace kvon;

constexpr double kX0 = 500000.0, kY0 = 5500000.0; // EPSG:32633
constexpr int kSpans = 12;
constexpr double kSpan = 35.0;
constexpr int kPanelGirders = 60;

// The service the layout asks for its record: the default one, 6 girders.
class BenchmarkBridgeServices : public ModelCore::IBridgeServices {
public:
    std::wstring girderLineAnalysisName() const override { return L"Line Girder Analysis"; }
    BridgeGirderGroupSettings girderSegmentGroupSettings() const override { return {}; }
    ClearanceEnvelopeSettings clearanceEnvelopeSettings() const override { return {}; }
    GirderStyleSettings girderStyleSettings() const override { return {}; }
    GirderFamilyIconSettings girderFamilyIconSettings() const override { return {}; }
    AutoBridgeSettings splitterSettings() const override { return {}; }
    BridgeConcreteMaterialSettings concreteMaterialSettings() const override { return {}; }
    PartSizeCatalogFeatureSettings partSizeFeatureSettings() const override { return {}; }
    const BridgeStyle* bridgeStyle(const std::wstring&, bool) const override { return nullptr; }
    ModelCore::BridgeLayout bridgeLayout(const std::wstring&) const override
    {
        ModelCore::BridgeLayout layout;
        layout.girderCount = 6;
        return layout;
    }
};

// The model-core answers the extension database and the proposal need.
class BenchmarkModelCoreServices : public ModelCore::IModelCoreServices {
public:
    explicit BenchmarkModelCoreServices(std::wstring cacheFolder) : m_cache(std::move(cacheFolder)) {}
    std::wstring resourceDataPath() const override { return {}; }
    std::wstring resourceCacheFolder() const override { return m_cache; }
    std::wstring modelName() const override { return L"Bridge"; }
    std::wstring modelDataFolder() const override { return {}; }
    std::wstring databaseSchemaVersion() const override { return {}; }
    std::wstring appDataPath() const override { return {}; }
    std::wstring productDisplayName() const override { return {}; }
    std::wstring applicationVersion() const override { return {}; }
    std::wstring activeProposal() const override { return L"Master"; }
    std::wstring userSaveAsPath() const override { return {}; }
    std::wstring userDataPath() const override { return {}; }
    std::wstring localLibraryDataPath() const override { return {}; }
    api::CoreModel* activeModel() const override { return nullptr; }
    Database* activeDatabase() const override { return nullptr; }
    std::shared_ptr<IPrimitiveScheduler> primitiveScheduler() const override { return nullptr; }
    int64_t modelContext() const override { return 0; }
    UnitCulture unitCulture() const override { return UC_Metric; }
    Unit unit(UnitType) const override { return UOM_None; }
    std::wstring unitString(Unit, bool) const override { return {}; }
    StyleManager* stylePreviewManager() const override { return nullptr; }
    std::shared_ptr<ContentManagement::ContentLibrary> contentLibrary() const override { return nullptr; }
    std::shared_ptr<ParametricInstanceManager> parametricInstanceManager() override { return nullptr; }
    std::shared_ptr<ParametricPartCatalog::CatalogManager> catalogManager(const std::wstring&) override
    {
        return nullptr;
    }
    void releaseThreadCaches() override {}
    void clearCaches() override {}

private:
    std::wstring m_cache;
};

struct BenchmarkModel {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    ClassFeatureID road;
    int64_t ctx = 0;
    QString error;

    bool make()
    {
        db = Database::Create((dir.path() + QStringLiteral("/Bridge.sqlite")).toStdWString(), L"EPSG:32633", &error);
        if (!db || !StandardClasses::AddMissing(*db, &error))
            return false;
        // Level ground at 100 m, a node every 20 m over 600 m x 200 m.
        const ClassID grid = db->AddClass(L"Grid", 102, {{L"Elevation", fdo::DataType_Double}}, &error);
        if (grid < 0)
            return false;
        for (int i = 0; i <= 30; ++i)
            for (int j = 0; j <= 10; ++j) {
                GeometryBuffer g(1, GeometryBuffer::Dim_XYZ, false);
                g.SetGeometryType(GeometryBuffer::GT_Point);
                g.MoveTo(kX0 + 20 * i, kY0 + 20 * j, 0.0);
                CityObject row(db.get(), grid);
                row.setGeometryBuffer(g);
                row.set(L"Elevation", fdo::Value(100.0));
                if (row.insert() < 0)
                    return false;
            }
        DesignGeometry::DrawToolController controller(std::make_unique<DesignGeometryFeaturizerBase>(db.get()));
        if (!controller.initialize({Vec3d(kX0, kY0 + 100, 0), Vec3d()}, db->GetClassID(L"Road"))
            || !controller.addPoint(Vec3d(600, 0, 0)))
            return false;
        controller.featurizer()->designGeometry()->getConstraintManager()->vertical() =
            DesignGeom::VProfile({{0.0, 130.0, 0.0}, {600.0, 130.0, 0.0}});
        road = ConstraintUtils::getConstrainedDefIDFromRoadID(db.get(), controller.commitDesignGeometry());
        return road.isValid() && db->CommitChanges("Draw road", 0);
    }
};

// The analysis source of the bridge: its girder groups in span order, each
// girder at its segment's offset.
BridgeAnalysis::BridgeAnalysisSource benchmarkSource(const ModelCore::IBridgeModel& bridge)
{
    BridgeAnalysis::BridgeAnalysisSource source;
    source.name = L"Benchmark bridge";
    source.featureId = bridge.id().featureID;
    source.uniqueId = bridge.guid();
    source.deck = BridgeAnalysis::AnalysisDeckSource{30, 0.3, 1.5};
    source.hasPier = !bridge.piers().empty();
    for (const auto& group : bridge.girderGroups()) {
        BridgeAnalysis::AnalysisGirderGroupSource g;
        g.displayName = group->name();
        for (const auto& girder : group->girders()) {
            const auto segments = girder->segments();
            BridgeAnalysis::AnalysisGirderSource s;
            s.id = girder->id();
            s.uniqueId = girder->guid();
            s.displayName = girder->name();
            s.startOffset = s.endOffset = segments.empty() ? 0.0 : segments.front().offset;
            g.girders.push_back(s);
        }
        source.girderGroups.push_back(g);
    }
    return source;
}

double benchmarkMedian(std::vector<double> values)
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
    DynamicServiceManager::instance().registerService(std::make_shared<BenchmarkBridgeServices>(),
                                                      typeid(ModelCore::IBridgeServices));
    DesignRoadModel::RegisterRoadModelFactory();
    LogicLayer::StructureFeatures::RegisterFactories();

    std::vector<double> layouts, commits, meshes, totals, inputs, panels;
    size_t triangles = 0, parts = 0, textBytes = 0, filledRows = 0;
    bool filledQuantities = false;
    for (int run = 0; run < runs; ++run) {
        BenchmarkModel model;
        if (!model.make()) {
            out << "cannot make the benchmark model: " << model.error << "\n";
            return 1;
        }
        model.ctx = ModelCore::CacheManager::GenerateContext(model.db.get());
        ModelCore::CacheManager::Instance()->registerSession(model.ctx, model.db.get());
        const auto road =
            ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IRoadModel>(model.ctx, model.road);

        QElapsedTimer timer;
        timer.start();
        LogicLayer::UpdateManager::StartStateInfo state;
        const auto bridge = LogicLayer::UpdateManager::createBridgeAndSave(road, std::wstring(), std::wstring(), 90.0,
                                                                           90.0 + kSpans * kSpan, state);
        const double laid = timer.nsecsElapsed() / 1e6;
        if (!bridge || bridge->girderGroups().size() != size_t(kSpans)) {
            out << "the bridge was not laid out in " << kSpans << " spans\n";
            return 1;
        }
        if (!model.db->CommitChanges("Create bridge", 0)) {
            out << "cannot commit the bridge\n";
            return 1;
        }
        const double committed = timer.nsecsElapsed() / 1e6;
        // The tiles of the bridge and its parts, as the view asks for them.
        TileMeshGenerator generator(model.db.get());
        generator.setPartMesher(std::make_shared<BridgePartMesher>());
        std::vector<ClassType> types;
        Bridge::GetComponentClassTypes(types, false);
        triangles = 0;
        for (const Layer& layer : Layer::GetLayers(model.db.get())) {
            const auto& ids = layer.getClassIDs();
            if (ids.size() != 1
                || std::find(types.begin(), types.end(), model.db->GetClassType(ids.front())) == types.end())
                continue;
            const TileSetInfo set(layer.getID(), layer.getName(), ids, layer.isGround(), nullptr);
            for (const TileCoords& tile : generator.tiles(set))
                for (const auto& mesh : generator.generateTile(set, tile))
                    triangles += mesh->triangleCount();
        }
        const double meshed = timer.nsecsElapsed() / 1e6;
        layouts.push_back(laid);
        commits.push_back(committed - laid);
        meshes.push_back(meshed - committed);
        totals.push_back(meshed);
        parts = 0;
        for (const ClassType type : types)
            if (type != ClassType_Bridge)
                for (const ClassID cls : model.db->GetClassIDs(type))
                    parts += size_t(DatabaseTable(model.db.get(), cls).queryCount());

        // The analysis input of the bridge, generated and written as text.
        const auto read = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(model.ctx,
                                                                                                  bridge->id());
        QTemporaryDir catalogue;
        const std::wstring folder = catalogue.path().toStdWString();
        timer.restart();
        const BridgeAnalysis::BridgeAnalysisSource source = benchmarkSource(*read);
        BridgeAnalysis::BridgeAnalysisConfigurationManager manager(model.ctx, bridge->id(), {});
        manager.setCatalogManager(
            std::make_shared<ParametricPartCatalog::CatalogManager>(folder, folder, folder, L"BridgeStructure"));
        std::shared_ptr<BridgeAnalysis::Input::Configuration> input;
        if (!manager.generateInputAnalysisConfiguration(source, input) || !input) {
            out << "the analysis input was not generated\n";
            return 1;
        }
        textBytes = input->toJson("\t", "\r\n").size();
        inputs.push_back(timer.nsecsElapsed() / 1e6);

        // The first span with 60 girders and the bridge's quantities stored;
        // then the group's panel and quantities as a click makes them.
        const auto core = std::make_shared<BenchmarkModelCoreServices>(
            (model.dir.path() + QStringLiteral("/Bridge.files/unversioned/ResourceCache/")).toStdWString());
        // The library's extension tables and services (once; the layout above ran without them).
        registerBridgeLibrary();
        const auto extended = DynamicServiceManager::getService<ModelCore::IBridgeExtendedServices>();
        DynamicServiceManager::instance().registerService(core, typeid(ModelCore::IModelCoreServices));
        BridgeViewModels::GirderGroupAttributesViewModel first(model.ctx, read->girderGroups().front()->id(),
                                                               "Girder Group");
        first.setPropertyValue(BridgeViewModels::GirderGroupAttributesViewModel::NumberGirdersName,
                               Dom(int64_t(kPanelGirders)));
        const auto wide = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IBridgeModel>(model.ctx,
                                                                                                  bridge->id());
        const auto group = wide ? wide->girderGroups().front() : nullptr;
        if (!extended || !group || group->girders().size() != size_t(kPanelGirders)
            || !extended->regenerateVolumes(model.ctx, wide->id())) {
            out << "the span of " << kPanelGirders << " girders or its quantities were not made\n";
            return 1;
        }
        timer.restart();
        {
            auto viewModel =
                std::make_shared<BridgeViewModels::GirderGroupAttributesViewModel>(model.ctx, group->id(), "Girder Group");
            BridgeStackViewModelHelper helper(viewModel, "GirderGroup", {"Girder Group", L"Edit girder group", "B",
                                                                         "Bridge", "G", "Girder Group"},
                                              nullptr);
            helper.setQuantities(std::make_shared<BridgeViewModels::QuantitiesViewModel>(model.ctx, group->id()));
            size_t rows = 0;
            for (const auto& entry : viewModel->getProperties())
                rows += helper.getProperty(entry.first, "attributes") ? 1 : 0;
            for (const auto& entry : helper.quantities()->getProperties())
                rows += helper.getProperty(entry.first, "quantities") ? 1 : 0;
            helper.navigationItems();
            filledRows = rows;
            filledQuantities = !helper.quantities()->getPropertyValue("V-Obsolete").asBool(true);
        }
        panels.push_back(timer.nsecsElapsed() / 1e6);
        DynamicServiceManager::instance().unRegisterService(typeid(ModelCore::IModelCoreServices));
        ModelCore::CacheManager::Instance()->unregisterSession(model.ctx);
    }
    out << "bridge: " << kSpans << " spans, 6 girders a span, " << parts << " part rows, " << triangles
        << " triangles in its tiles\n";
    out << "commit to meshed tiles: median " << benchmarkMedian(totals) << " ms (lay out and write "
        << benchmarkMedian(layouts) << " ms, commit " << benchmarkMedian(commits) << " ms, tiles "
        << benchmarkMedian(meshes) << " ms) over " << runs << " runs\n";
    out << "analysis input: median " << benchmarkMedian(inputs) << " ms (" << textBytes << " bytes of text)\n";
    out << "girder group of " << kPanelGirders << " girders selected to its panel and quantities: median "
        << benchmarkMedian(panels) << " ms (" << filledRows << " rows bound, quantities "
        << (filledQuantities ? "filled" : "out of date") << ")\n";
    LogicLayer::StructureFeatures::UnregisterFactories();
    DesignRoadModel::UnregisterRoadModelFactory();
    return 0;
}
