#include "CityGenerator.h"
#include "ComponentRoadSections.h"
#include "FeatureStyleColors.h"
#include "DecorationPartModels.h"
#include "PlacedModelStyles.h"

#include <Oriv_CoreAPI/StylesUtils.h>
#include <Oriv_CoreAPI/TerrainOverlaySupport.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Layer.h>
#include <Oriv_Data/ModelSettings.h>
#include <Oriv_Generator/BridgePartMesher.h>
#include <Oriv_Generator/CityGenerationContext.h>
#include <Oriv_Generator/TileCacheUpdater.h>
#include <Oriv_Generator/TileMeshGenerator.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_TileCache/ITileCacheStorage.h>
#include <Oriv_TileCache/TileSetRegion.h>
#include <Oriv_TransportationModel/DesignRoadSideWidths.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Styles/FolderManager.h>
#include <Styles/parametric/ParametricPartMesher.h>

#include <QString>

#include <cstdio>
#include <exception>
#include <utility>

namespace kvon {

namespace {

// Pauses the updater's thread for a scope; resumes it on every way out.
class GeneratorUpdaterPause {
public:
    explicit GeneratorUpdaterPause(TileCacheUpdater* updater, bool wait = false) : m_updater(updater)
    {
        m_updater->pauseUpdateThread(wait);
    }
    ~GeneratorUpdaterPause() { resume(); }
    void resume()
    {
        if (m_updater)
            m_updater->resumeUpdateThread();
        m_updater = nullptr;
    }
    GeneratorUpdaterPause(const GeneratorUpdaterPause&) = delete;
    GeneratorUpdaterPause& operator=(const GeneratorUpdaterPause&) = delete;

private:
    TileCacheUpdater* m_updater;
};

// Measurement ids: whole-model generation and area refreshes.
constexpr int kGeneratorGenerateMeasurement = 0;
constexpr int kGeneratorRefreshMeasurement = 1;

} // namespace

namespace {

// A road without a style of its own is drawn in the default street's
// materials (its roadway asphalt), as its properties show it.
std::wstring cityGeneratorDrawnStyle(ClassType type, const std::wstring& styleId)
{
    return styleId.empty() && type == ClassType_Road ? StylesUtils::DefaultStyle(type) : styleId;
}

} // namespace

CityGenerator::CityGenerator(BrivoGraphicsContext* gc) : m_gc(gc) {}

CityGenerator::~CityGenerator() = default;

ClassID CityGenerator::ExcludedClass(const Database* database)
{
    if (!database)
        return -1;
    // Terrain overlays are drawn with the ground: the first such class is the
    // excluded class of regions and layer filters.
    const std::vector<ClassID> ids = database->GetClassIDs(ClassType_TerrainOverlay);
    return ids.empty() ? ClassID(-1) : ids.front();
}

bool CityGenerator::RegisterTileCache(std::shared_ptr<CityGenerationContext> context)
{
    TileCacheUpdater* updater = TileCacheUpdater::Instance();
    GeneratorUpdaterPause pause(updater);
    updater->registerView(m_gc ? m_gc->getViewSync() : nullptr);
    updater->registerTileSets(context);

    const TileCacheUpdater::TileSetList sets = updater->tileSets();
    Database* db = context ? context->database() : nullptr;
    // The meshes come from this model's features; made after the tile sets
    // are registered so they take the updater's tiling level.
    if (m_gc && db) {
        auto source = std::make_shared<TileMeshGenerator>(db);
        // Features are coloured from the model's styles; a style naming a
        // part family has no colour of its own.
        const std::wstring stylesFolder = FeatureStyleColors::ModelStylesFolder(db);
        auto mesher = std::make_shared<ParametricPartMesher>(context->CityDataPath(), context->resourceDataFolder(),
                                                             context->resourceCacheFolder(), stylesFolder);
        auto styleColors = std::make_shared<FeatureStyleColors>(stylesFolder);
        TileMeshGenerator::ColorProvider colors = FeatureStyleColors::Provider(styleColors);
        source->setColorProvider([colors, mesher](ClassType type, const std::wstring& styleId) {
            const std::wstring style = cityGeneratorDrawnStyle(type, styleId);
            return mesher->namesFamily(type, style) ? TileMeshGenerator::ClassColor(type) : colors(type, style);
        });
        // Their materials' textures, where they have them; a part family's
        // features keep their colour.
        source->setTextureProvider(
            [textures = FeatureStyleColors::TextureProvider(styleColors), mesher](
                ClassType type, const std::wstring& styleId, SceneTexture& texture) {
                const std::wstring style = cityGeneratorDrawnStyle(type, styleId);
                return !mesher->namesFamily(type, style) && textures(type, style, texture);
            });
        // Component roads are swept with their assembly's cross section, or
        // zone by zone with their own components where they keep them.
        auto roadSections = std::make_shared<ComponentRoadSections>(stylesFolder, styleColors);
        source->setRoadSectionProvider(ComponentRoadSections::Provider(roadSections));
        source->setRoadStretchProvider(ComponentRoadSections::StretchProvider(roadSections));
        source->setRoadTransitionProvider(ComponentRoadSections::TransitionProvider(roadSections));
        // ... with their decorations' models along them.
        source->setRoadModelProvider(ComponentRoadSections::ModelProvider(roadSections));
        // A design road's ribbon is as wide as its lane zones make it.
        source->setRoadSideWidthProvider(DesignRoadSideWidths::Provider());
        // Railways are drawn as wide as their styles' tracks.
        source->setRailwayWidthProvider(ComponentRoadSections::RailwayWidthProvider(roadSections));
        // Drainage structures and bridge parts are drawn from their families;
        // the parts of bridges made in the model from their own dimensions.
        source->setPartMesher(std::make_shared<BridgePartMesher>(mesher));
        // Points styled with an instanced model style stand as that model
        // (trees, street furniture), found in the model's and the libraries'
        // folders and kept as our mesh in the model's files folder.
        const FolderManager folders(db->FilesPath(), context->resourceDataFolder(), context->resourceCacheFolder());
        // Trees follow the view's realistic-trees switch; the context owns
        // the generator, so it outlives the generator's calls.
        BrivoGraphicsContext* gc = m_gc;
        // A component road's decorations of parametric part styles stand as
        // their family's generated geometry.
        source->setPlacedModelProvider(DecorationPartModels::Provider(
            std::make_shared<DecorationPartModels>(stylesFolder, std::move(mesher)),
            PlacedModelStyles::Provider(
                std::make_shared<PlacedModelStyles>(stylesFolder, folders.resourcesPathResolver(), db->FilesPath()),
                [gc] { return gc->drawsRealisticTrees(); })));
        m_gc->setTileMeshSource(std::move(source));
    }
    if (m_gc) {
        const std::wstring dataPath = context ? context->CityDataPath() : std::wstring();
        for (const auto& set : sets)
            m_gc->LoadTileCache(set, dataPath);
    }
    if (!sets.empty() && m_gc && db) {
        const int64_t markupLayer = Layer::GetMarkupLayerID(db);
        if (markupLayer != -1) {
            const ModelSettings* settings = db->GetModelSettings();
            m_gc->setLayerVisible(markupLayer, settings && settings->getSketch2DMode());
        }
    }
    updateTerrainOverlays(db);
    return true;
}

void CityGenerator::UnregisterTileCache()
{
    TileCacheUpdater* updater = TileCacheUpdater::Instance();
    GeneratorUpdaterPause pause(updater);
    if (const std::shared_ptr<CityGenerationContext> context = updater->generationContext())
        if (m_gc)
            TerrainOverlaySupport(context->database(), {}).removeAllDbTerrainOverlays(m_gc);
    updater->unregisterAllTileSets();
    if (m_gc) {
        // Waits for generation still reading the model, so the database may
        // close once this returns.
        m_gc->setTileMeshSource(nullptr);
        m_gc->UnloadAllTileCaches();
    }
    updater->registerView(nullptr);
}

bool CityGenerator::GenerateCity(std::shared_ptr<CityGenerationContext> context, bool wait, bool clearAllProposals)
{
    TileCacheUpdater* updater = TileCacheUpdater::Instance();
    GeneratorUpdaterPause pause(updater);
    const double t0 = TimingTool::UpdateElapsedTime();

    UnregisterTileCache();
    try {
        if (ITileCacheStorage* storage = context ? context->tileCacheStorage() : nullptr)
            storage->clear(clearAllProposals ? nullptr : context->proposal().c_str());
    } catch (const std::exception& e) {
        KVON_LOG(Log::Error, L"Failed to generate model\n" << QString::fromUtf8(e.what()) << L"\n");
        return false;
    }

    RegisterTileCache(context);
    const double t1 = TimingTool::UpdateElapsedTime();
    if (wait && m_gc)
        m_gc->modificationBegin();
    pause.resume();

    if (wait) {
        updater->forceUpdate({});
        if (m_gc)
            m_gc->modificationEnd();
        const double t2 = TimingTool::UpdateElapsedTime();
        std::fprintf(stderr, "Tile cache removal time %dms, ", int((t1 - t0) * 1000));
        std::fprintf(stderr, "Generate time %dms, ", int((t2 - t1) * 1000));
        std::fprintf(stderr, "Total time %dms\n", int((t2 - t0) * 1000));
        TimingTool::addMeasurement(kGeneratorGenerateMeasurement, t2 - t1);
    }
    return true;
}

void CityGenerator::RefreshCity(RefreshType kind, Database* database,
                                const std::map<short, std::vector<BBox2d>>* subs)
{
    Scoped_Timing timing(kGeneratorRefreshMeasurement);
    if (m_gc)
        m_gc->modificationBegin();

    TileCacheUpdater* updater = TileCacheUpdater::Instance();
    const ClassID excluded = ExcludedClass(database);
    const std::shared_ptr<TileSetRegion> region = TileCacheUpdater::createTileSetRegion(subs, database, excluded);
    std::unique_ptr<std::set<int64_t>> filter = createLayerFilter(subs, updater, excluded);

    std::set<TileCoords> tiles;
    const int flags = kind == RefreshType_Background ? TileCacheUpdater::Transaction_LowPriority : 0;
    const bool complete = updater->newTransaction(database, region, filter.get(), flags, tiles);
    if (kind == RefreshType_Wait || complete)
        updater->forceUpdate({});

    if (m_gc) {
        if (complete) {
            filter.reset();
            m_gc->tilesModified(region, nullptr, nullptr);
        } else {
            const std::set<TileCoords> none;
            m_gc->tilesModified(region, kind == RefreshType_CompleteOnly ? &none : &tiles, filter.get());
        }
    }
    updateTerrainOverlays(database);
    if (m_gc)
        m_gc->modificationEnd();
}

void CityGenerator::ChangeActiveProposal(const std::wstring& proposal,
                                         const std::map<short, std::vector<BBox2d>>* subs)
{
    TileCacheUpdater* updater = TileCacheUpdater::Instance();
    const std::shared_ptr<CityGenerationContext> context = updater->generationContext();
    if (!context) {
        KVON_LOG(Log::Warning, L"Changing proposals has no effect if no TileCache is registered");
        return;
    }
    ITileCacheStorage* storage = context->tileCacheStorage();

    if (subs && storage) {
        Database* db = context->database();
        const ClassID excluded = ExcludedClass(db);
        const std::shared_ptr<TileSetRegion> region = TileCacheUpdater::createTileSetRegion(subs, db, excluded);
        const std::unique_ptr<std::set<int64_t>> filter = createLayerFilter(subs, updater, excluded);
        const bool hasRegion = region && !region->isEmpty();

        ITileCache::DiffRegionTest test;
        if (hasRegion) {
            BBox2d box;
            for (const BBox2d& b : region->boxes())
                box.extend(b);
            if (!box.isEmpty())
                test = CreateRegionTest(box);
        }

        for (const auto& set : updater->tileSets()) {
            ITileCache* current = set->tileCache();
            if (!current)
                continue;
            const std::unique_ptr<ITileCache> target = storage->openTileCache(current->id(), proposal);
            if (!target)
                continue;
            const bool affected = !filter || filter->count(set->layerId()) > 0;
            if (!hasRegion && affected)
                continue;
            target->takeOver(*current, affected ? test : ITileCache::DiffRegionTest());
        }
    }

    auto next = std::make_shared<CityGenerationContext>(context->database(), context->resourceDataFolder(),
                                                        context->resourceCacheFolder(), storage, proposal);
    updater->pauseUpdateThread(true);
    updater->resumeUpdateThread();
    updater->unregisterAllTileSets();
    updater->registerTileSets(next);
    if (m_gc)
        m_gc->proposalChanged(updater->tileSets());
    updateTerrainOverlays(next->database());
}

void CityGenerator::updateTerrainOverlays(const Database* database) const
{
    if (m_gc && database)
        TerrainOverlaySupport(database, {}).updateDbTerrainOverlays(m_gc);
}

std::unique_ptr<std::set<int64_t>> CityGenerator::createLayerFilter(const std::map<short, std::vector<BBox2d>>* subs,
                                                                    const TileCacheUpdater* updater, short excludedClass)
{
    if (!subs || !updater)
        return nullptr;
    std::set<ClassID> classes;
    for (const auto& entry : *subs)
        if (entry.first != excludedClass)
            classes.insert(entry.first);
    auto layers = std::make_unique<std::set<int64_t>>();
    updater->findLayers(classes, *layers);
    if (updater->containsGround(*layers))
        return nullptr;
    return layers;
}

ITileCache::DiffRegionResult CityGenerator::ClassifyTileRegion(const BBox2d& box, const BBox2d& tileRegion)
{
    if (box.contains(tileRegion.min) && box.contains(tileRegion.max))
        return ITileCache::DiffRegion_Inside;
    if (box.intersects(tileRegion))
        return ITileCache::DiffRegion_Intersects;
    return ITileCache::DiffRegion_Outside;
}

ITileCache::DiffRegionTest CityGenerator::CreateRegionTest(const BBox2d& box)
{
    return [box](const TileCoords& tile) { return ClassifyTileRegion(box, tile.llRegion()); };
}

} // namespace kvon
