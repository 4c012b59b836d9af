/*
 * Turns the points of a finished sketch into drainage parts by handing them to the water library's
 * part creator. The settings choose the layout mode, SaveMarkup lets a sketch with points through
 * without any markup, and CreateFeatures converts the points, runs the creator, has the touched
 * regions redrawn and composes the tip for the user. The model is written by the creator inside
 * the undo step that the water service records, so this code does no writing of its own.
 */
#include "PavementDrainageDrawTool.h"

#include <Framework/KvonView.h>
#include <Framework/Services/DrawToolSettings.h>

#include <WaterAndUtility/WaterCore/PavementDrainage/PavementDrainagePartCreator.h>

#include <Oriv_Generator/MarkupFeaturizer.h>
#include <Oriv_ModelCore/IModelCoreServices.h>
#include <Oriv_ModelCore/IWaterUtilityServices.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <UIPlatform/API/UITooltipManager.h>


#include <set>

namespace kvon {

namespace {

constexpr const char* kPddtLayoutMode = "LayoutMode";

// A tip at the foot of the main window, as the drainage commands tell their outcome.
void pddtTip(const QString& text, bool failure)
{
    using uiplatform::service::UITooltipManager;
    UITooltipManager::ShowBottomTip(failure ? MessageBarType::eFailure : MessageBarType::eNone, text.toStdWString(),
                                    5000);
}

// Zero takes the plural too: 1 gives "1 inlet", 3 gives "3 inlets".
QString pddtCount(size_t n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

} // namespace

PavementDrainageDrawTool::PavementDrainageDrawTool(const std::shared_ptr<DrawToolSettings>& settings, QObject* parent)
    : DrawTool(settings, parent)
{
}

bool PavementDrainageDrawTool::IsPavementDrainageTool(const DrawToolSettings& settings)
{
    // Only the presence of the property counts, so a tool whose mode value is out of range is
    // still recognised here and falls back in layoutMode().
    return settings.defaultProps().has(kPddtLayoutMode);
}

int PavementDrainageDrawTool::layoutMode() const
{
    const std::shared_ptr<DrawToolSettings>& settings = Settings();
    const int64_t mode = settings ? settings->defaultProps()[kPddtLayoutMode].asInt(0) : 0;
    // The result is cast to the library's enum later, so a value outside 0 to 5 becomes 0: 5 stays
    // 5, while 6 or -1 gives 0.
    return mode >= 0 && mode <= 5 ? int(mode) : 0;
}

// The creator writes the parts and no markup: the sketch is all it needs.
bool PavementDrainageDrawTool::SaveMarkup(std::vector<SavedMarkup>& markups)
{
    markups.clear();
    return geometry().point_count() > 0;
}

void PavementDrainageDrawTool::CreateFeatures(const std::vector<SavedMarkup>&)
{
    // Comes before the first early return, so it happens even when no part can be made.
    RemoveBrivoPolygon();
    namespace Api = WaterModelAPI;
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    const LocalCSTransforms* frame = localEditCS();
    const auto modelCore = DynamicServiceManager::getService<ModelCore::IModelCoreServices>();
    const auto water = DynamicServiceManager::getService<ModelCore::IWaterUtilityServices>();
    // The model core service is not tested here: without it the creation data merely carries no
    // styles, whereas the database, the local frame and the water service are required.
    if (!db || !frame || !frame->isInitialized() || !water) {
        pddtTip(QStringLiteral("Drainage design is not available yet."), true);
        return;
    }
    UtilityModelAPI::NetworkPartCreationData data;
    data.undoText = L"Add Drainage Parts";
    data.database = db;
    data.styles = modelCore ? modelCore->stylePreviewManager() : nullptr;
    // The sketch is held in local edit coordinates; the creation data gets each point in world
    // coordinates, in the order drawn.
    const GeometryBuffer& sketch = geometry();
    for (size_t i = 0; i < sketch.point_count(); ++i)
        data.sketch.push_back(frame->local2WorldPoint(sketch.GetPoint(i)));
    const auto mode = static_cast<Api::PavementDrainageLayoutMode>(layoutMode());
    Api::PavementDrainagePartCreator creator(Api::PavementDrainageCreationData(data, mode),
                                             water->isCatalogContentEnabled());
    // The creator passes its edits as a callback, and the water service runs them under the undo
    // text. The service is captured by reference, so the callback must not outlive this function.
    const bool made = creator.createAssets([&water](const std::wstring& text, const std::function<bool()>& edits) {
        return water->recordUndoStep(text, edits);
    });
    if (!made) {
        KVON_LOG(Log::Info, L"No drainage parts from the " << data.sketch.size() << L" points drawn");
        pddtTip(QStringLiteral("No drainage parts could be made from the points drawn."), true);
        return;
    }
    const WaterCore::DirtyRegionMap& regions = creator.regions();
    if (!regions.empty()) {
        // regenerate() takes a pointer to a changeable map of box vectors, so it gets a copy and
        // the creator's own regions stay as they are.
        std::map<short, std::vector<BBox2d>> redrawn(regions.begin(), regions.end());
        water->regenerate(&redrawn);
        std::set<ClassID> classes;
        for (const auto& entry : regions)
            classes.insert(entry.first);
        water->signalClassesChanged(classes);
    }
    // What was written: a snapped structure already there is kept, not counted.
    const auto& written = creator.written();
    QStringList parts;
    if (written.inlets > 0)
        parts << pddtCount(written.inlets, "inlet", "inlets");
    if (written.manholes > 0)
        parts << pddtCount(written.manholes, "manhole", "manholes");
    if (written.outfalls > 0)
        parts << pddtCount(written.outfalls, "outfall", "outfalls");
    if (written.pipes > 0)
        parts << pddtCount(written.pipes, "pipeline", "pipelines");
    // The creator succeeded but all four counts are zero, so this is told as a plain tip and not
    // as a failure.
    if (parts.isEmpty()) {
        KVON_LOG(Log::Info, L"The " << data.sketch.size() << L" points drawn changed existing drainage parts only");
        pddtTip(QStringLiteral("No new drainage parts: the points drawn changed existing ones only."), false);
        return;
    }
    // With 2 inlets and 1 pipeline written the tip reads "Drainage parts added: 2 inlets, 1
    // pipeline".
    pddtTip(QStringLiteral("Drainage parts added: %1").arg(parts.join(QStringLiteral(", "))), false);
}

} // namespace kvon
