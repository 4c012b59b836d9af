// OrivComponentInsertBenchmark: starts the application as terrovan does, with
// a private home, opens a small sample model and stores a straight component
// road of the shipped two-lane assembly, cut into zones (5 km and 50 zones by
// default). With the real place tool on it, a barrier is inserted at a seam
// over 100 m in the middle of the road, and the time is taken from the commit
// (rows written, the road's areas asked to be drawn again) through the undo
// step, closed on the next pass, and the regenerated tiles to the next frame.
// scripts/component-insert-benchmark runs it.
//   OrivComponentInsertBenchmark [length in m] [zones]

#include "BenchmarkStudio.h"

#include <Framework/ActionManager.h>
#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Services/ModelCoreServicesImpl.h>
#include <Styles/ComponentModelStyles.h>
#include <Styles/StyleManager.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_Platform/TimingTool.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadModel.h>
#include <Oriv_RoadsApp/ComponentModel/ComponentRoadStore.h>
#include <Oriv_RoadsApp/RoadAlignmentFeaturizer.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr double kInsertBenchX = 500500.0, kInsertBenchY = 5500500.0;
const wchar_t kInsertBenchAssembly[] = L"Component/Two Lane Urban";

const char kInsertBenchTool[] = R"({"Tool": {"GeometryType": "LineString", "ConstraintBased": true,
    "ComponentBased": true, "MarkupStyle": {"BaseAssetType": "Road"}}})";

double insertBenchMs(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    const double length = argc > 1 ? std::max(200.0, std::atof(argv[1])) : 5000.0;
    const int zones = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;

    BenchmarkStudio studio(argv[0]);
    if (!studio.app)
        return 1;
    StudioApp& app = *studio.app;
    kvon::KvonView* view = studio.startOnSampleModel(QStringLiteral("ComponentInsert"));
    if (!view)
        return 1;
    // The document is closed before the application goes, as terrovan does.
    const auto failed = [&app](const char* what) {
        std::fprintf(stderr, "%s\n", what);
        app.CloseDocument();
        return 1;
    };
    kvon::KvonDocument* doc = view->Document();
    kvon::Database* db = view->Db();
    const std::shared_ptr<kvon::DrawToolSettings> settings = studio.loadToolSettings(*view, kInsertBenchTool);
    if (!doc || !settings)
        return failed("no document or tool settings");

    // The assembly instanced as the component-road draw tool instances it.
    const kvon::StyleManager* styles = kvon::ModelCoreServicesImpl::ActiveStyleManager();
    const std::wstring instanced =
        styles ? kvon::ComponentModel::AssemblyStyle::Instantiate(kInsertBenchAssembly, *styles, false) : std::wstring();
    const auto assembly = kvon::ComponentModel::AssemblyStyle::AssemblyStyleFromInstancedStyle(instanced);
    kvon::Dom references;
    if (assembly) {
        kvon::Dom body = kvon::Dom::Object();
        assembly->to(body);
        references = body["references"];
    }
    if (!references.isArray() || references.size() == 0) {
        return failed("the shipped assembly is missing");
    }

    // The road as the component-road draw tool stores it: west to east
    // through the view's middle, one zone of the assembly over all of it.
    kvon::ClassFeatureID road;
    int64_t definition = -1;
    {
        auto featurizer = std::make_unique<kvon::RoadAlignmentFeaturizer>(db);
        featurizer->setOverrideStyle(instanced);
        featurizer->setAssemblyReferences(references);
        kvon::RoadAlignmentFeaturizer* stored = featurizer.get();
        kvon::DesignGeometry::DrawToolController controller(std::move(featurizer));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        if (!controller.initialize(kvon::DesignGeometry::PointData{kvon::Vec3d(kInsertBenchX - length / 2, kInsertBenchY, 0),
                                                                    kvon::Vec3d(nan, nan, nan)},
                                   settings->classID())
            || !controller.addPoint(kvon::Vec3d(length, 0, 0))) {
            return failed("the road did not start");
        }
        road = controller.commitDesignGeometry();
        definition = stored->definitionRow();
        if (!road.isValid() || definition < 0) {
            return failed("the road was not stored");
        }
    }
    // Cut into zones of equal length.
    double first = 0.0, last = 0.0;
    {
        kvon::ComponentModel::ComponentRoadModel model;
        std::wstring why;
        if (!kvon::ComponentModel::ComponentRoadStore::load(db, definition, references, model, &why)) {
            std::fprintf(stderr, "%ls\n", why.c_str());
            return failed("the road's components do not read");
        }
        first = model.zones().front().start;
        last = model.zones().back().end;
        for (int z = 1; z < zones; ++z)
            if (!model.splitAssembly(first + (last - first) * z / zones, &why)) {
                std::fprintf(stderr, "%ls\n", why.c_str());
                return failed("cannot cut the zones");
            }
        if (!kvon::ComponentModel::ComponentRoadStore::save(db, definition, model, &why)) {
            std::fprintf(stderr, "%ls\n", why.c_str());
            return failed("the zones were not stored");
        }
    }
    doc->UndoCheckpoint(QStringLiteral("New feature"), kvon::UndoType_Default);
    kvon::KvonModel* model = doc->Model();
    model->Generate(nullptr, true, false, false, false);
    model->FinishGeneration(nullptr);
    view->GetGC()->setViewPoint(kvon::ViewPoint({kInsertBenchX, kInsertBenchY - 1.0, 300.0},
                                                {kInsertBenchX, kInsertBenchY, 0.0}, {0, 0, 1}));
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    // The place tool on the road, as its command starts it.
    auto* context = kvon::AppLayer::InteractionContext::GetInteractionContext();
    const kvon::ClassFeatureID definitionId(kvon::ConstrainedDefinition::DbClassID(db), definition);
    if (!context || !context->activateRoadModel(db, definitionId, false)) {
        return failed("the road does not become the active road");
    }
    app.GetActionManager().ExecuteAction(
        app.GetActionManager().FindActionByObjectName(QStringLiteral("RoadComponentModel_PlaceRoadComponents_Action_ID")));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    auto* tool = qobject_cast<kvon::DrawToolBase*>(view->GetToolManager()->CurrentTool());
    if (!tool || QString::fromLatin1(tool->metaObject()->className()) != QLatin1String("kvon::ComponentRoadPlaceTool")) {
        return failed("the place tool did not start");
    }
    tool->SetDrawStyle(L"ComponentDefinition/Barrier");
    // A click left of the centreline, off the zones' seams, picks the left
    // side's outer edge over the zone under it.
    const double along = (last - first) * 0.505 - length / 2;
    const kvon::Vec3d pixel = view->GetGC()->world2Screen(kvon::Vec3d(kInsertBenchX + along, kInsertBenchY + 3.0, 0.0));
    const QPointF at(pixel.x, pixel.y);
    // A click is a press and its release.
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    tool->OnMouseButtonDown(&press);
    QMouseEvent click(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    tool->OnMouseButtonUp(&click);
    QKeyEvent finish(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);

    const std::string load = kvon::TimingTool::LoadAverage();
    std::printf("load average: %s\n", load.c_str());
    QElapsedTimer clock;
    clock.start();
    tool->OnKeyDown(&finish);
    const double commitMs = insertBenchMs(clock);
    // The undo step is closed on the document's next pass.
    QCoreApplication::sendPostedEvents(doc, QEvent::MetaCall);
    if (std::string(doc->UndoMessage() ? doc->UndoMessage() : "") != "Add component") {
        return failed("the component was not inserted");
    }
    const double stepMs = insertBenchMs(clock);
    model->FinishGeneration(nullptr);
    const double tilesMs = insertBenchMs(clock);
    view->grabFramebuffer();
    const double frameMs = insertBenchMs(clock);
    std::printf("a %.0f m component road of %d zones: inserting a component, commit %.1f ms, undo step closed %.1f ms, "
                "tiles redrawn %.1f ms, next frame %.1f ms (aim < 300 ms)\n",
                length, zones, commitMs, stepMs, tilesMs, frameMs);
    std::printf("undo step: %s\n", doc->UndoMessage() ? doc->UndoMessage() : "(none)");
    view->GetToolManager()->PopTool();
    app.CloseDocument();
    return 0;
}
