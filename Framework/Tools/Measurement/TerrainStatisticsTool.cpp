/*
 * Draws the polygon held in the current measurement through a PolygonGizmo that follows the
 * cursor. On completion makePersistent() optionally computes the 3D statistics on a copy, hands
 * the result to the active gizmo, releases that gizmo and registers a fresh one with an empty
 * measurement. Events still arrive while the computation waits, so m_computing blocks a second
 * completion and m_detachCount reveals a view that left. The finished gizmo and the next one share
 * one generator.
 */
#include <Framework/Tools/Measurement/TerrainStatisticsTool.h>

#include <Framework/KvonApplication.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/Measurement/MeasurementData.h>
#include <Framework/Tools/Measurement/PolygonGizmo.h>
#include <Framework/Utils/WatchFunc.h>

#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace kvon {

TerrainStatisticsTool::TerrainStatisticsTool(QObject* parent) : MeasurementToolBase(parent)
{
    setObjectName(QStringLiteral("PolygonTool"));
    setCurrentMeasurement(std::make_shared<PolygonMeasurementData>());
    QAction* action =
        contextMenu()->addAction(QCoreApplication::translate("kvon::TerrainStatisticsTool", "3D Statistics"));
    action->setObjectName(QStringLiteral("USE3DSTATS"));
    action->setCheckable(true);
    // Checked before toggled is connected, so the slot does not run here; the state matches the
    // initial value of m_use3DStats.
    action->setChecked(true);
    connect(action, &QAction::toggled, this, &TerrainStatisticsTool::use3DStats);
}

TerrainStatisticsTool::~TerrainStatisticsTool()
{
    // The gizmos use the generator: they go first.
    destroyGizmos();
    m_generator.reset();
}

void TerrainStatisticsTool::detachView()
{
    // makePersistent() compares this count before and after its wait, which also catches a view
    // that was detached and attached again meanwhile.
    ++m_detachCount;
    MeasurementToolBase::detachView();
}

void TerrainStatisticsTool::use3DStats(bool use)
{
    m_use3DStats = use;
}

Gizmo* TerrainStatisticsTool::createGizmoInstance() const
{
    KvonApplication* app = KvonApplication::Instance();
    // Made anew for each gizmo created here, with the current canvas and local frame;
    // makePersistent() passes the same generator to the gizmo that follows. Without an application
    // the model database is null.
    m_generator = std::make_shared<PlaygroundGenerator>(app ? app->GetActiveModelDb() : nullptr, canvas(), localEditCS());
    return new PolygonGizmo(View(), localEditCS(), m_generator);
}

void TerrainStatisticsTool::updateActiveGizmo()
{
    auto* gizmo = dynamic_cast<PolygonGizmo*>(activeGizmo());
    if (!gizmo)
        return;
    updateThroughCursor(gizmo, std::static_pointer_cast<PolygonMeasurementData>(currentMeasurement()));
}

void TerrainStatisticsTool::makePersistent()
{
    auto data = std::static_pointer_cast<PolygonMeasurementData>(currentMeasurement());
    // A completion during the computation's wait would complete it twice.
    if (m_computing || !data || data->size() < 3)
        return;
    auto* gizmo = dynamic_cast<PolygonGizmo*>(activeGizmo());
    if (!gizmo)
        return;
    if (m_use3DStats) {
        // The computation works on its own copy: hover goes on changing the
        // tool's measurement while the main thread waits.
        auto computed = std::make_shared<PolygonMeasurementData>(*data);
        const LocalCSTransforms* cs = localEditCS();
        const int detachCount = m_detachCount;
        m_computing = true;
        const bool ok = WatchFunc::execReturning([computed, cs] { return computed->calculate3DProperties(cs); },
                                                 QCoreApplication::translate("QObject", "Calculating Terrain Statistics"),
                                                 WatchFunc::AllowUserInput, true);
        m_computing = false;
        if (!ok)
            KVON_LOG(Log::Warning, "Terrain statistics calculation failed.");
        // Presses and releases during the wait may have left half a gesture behind; it is dropped
        // whether or not the computation succeeded.
        resetPressState();
        // Left meanwhile: the gizmo is gone with the view.
        if (detachCount != m_detachCount || activeGizmo() != gizmo)
            return;
        data = computed;
    }
    gizmo->show3DStatistics(m_use3DStats);
    gizmo->update(data);
    gizmo->prepareForPersistence();
    // The finished measurement stays with the stored gizmo, and the next polygon starts without
    // corners.
    setCurrentMeasurement(std::make_shared<PolygonMeasurementData>());
    releaseActiveGizmo();
    auto* next = new PolygonGizmo(View(), localEditCS(), m_generator);
    next->Show();
    next->update(std::static_pointer_cast<PolygonMeasurementData>(currentMeasurement()));
    registerActiveGizmo(next);
    if (IView* attached = view())
        attached->SetFocus(true);
}

void TerrainStatisticsTool::onUserUnitChanged()
{
    for (Gizmo* gizmo : m_gizmos)
        if (auto* polygon = dynamic_cast<PolygonGizmo*>(gizmo))
            polygon->updateLabelsText();
}

} // namespace kvon
