#include "RoadSubSelectionController.h"

#include <Oriv_Platform/RoadComponentFeaturePartID.h>

#include "ComponentRoadStore.h"
#include "IApp.h"
#include "IDoc.h"
#include "IView.h"

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Log.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace kvon::ComponentModel {

namespace {

constexpr double rscBandWidth = 0.6;
constexpr double rscBandStep = 2.0;
constexpr int rscMaxBandSteps = 500;

} // namespace

RoadSubSelectionController::RoadSubSelectionController(IView* view, IDoc* doc, IApp* app)
    : m_view(view), m_doc(doc), m_app(app)
{
}

RoadSubSelectionController::~RoadSubSelectionController() = default;

bool RoadSubSelectionController::initializeFromActiveRoadModel()
{
    m_road = -1;
    if (!m_doc || !m_app || !m_doc->database())
        return false;
    const int64_t row = m_doc->activeRoadDefinition();
    if (row < 0)
        return false;
    Dom assembly = Dom::Array();
    m_app->assemblyReferences(m_app->roadAssemblyStyle(), assembly);
    std::wstring why;
    if (!ComponentRoadStore::load(m_doc->database(), row, assembly, m_model, &why)) {
        // An undo or redo may take a road's components away under the
        // tool: nothing went wrong then, the road is no longer editable.
        KVON_LOG(m_afterUndoRedo ? Log::Info : Log::Warning, L"The component road cannot be edited: " << why);
        return false;
    }
    m_road = row;
    m_toolColours.clear();
    if (m_view)
        m_view->loadToolColours(m_toolColours);
    return true;
}

void RoadSubSelectionController::onUndoComplete()
{
    m_afterUndoRedo = true;
    initializeFromActiveRoadModel();
    m_afterUndoRedo = false;
}

void RoadSubSelectionController::onRedoComplete()
{
    m_afterUndoRedo = true;
    initializeFromActiveRoadModel();
    m_afterUndoRedo = false;
}

void RoadSubSelectionController::onExitTool()
{
    m_selected = 0;
}

void RoadSubSelectionController::showHint()
{
    const std::wstring key = hoverMessageKey();
    if (m_view && m_app && !key.empty())
        m_view->showPersistentTip(m_app->messageText(key, {}), IView::TipMessage);
}

void RoadSubSelectionController::onHideAllTooltips()
{
    if (m_view)
        m_view->hideTip();
}

void RoadSubSelectionController::onFreeMousePosition(double, double) {}

bool RoadSubSelectionController::onSetSubSelection(const HitInfo* hit)
{
    size_t zone = 0, index = 0;
    // Picks carry the road-component flag; the model's ids do not.
    const int64_t part = hit ? removeFlagOnRoadComponentFeaturePartID(hit->object.featurePartID()) : 0;
    const bool ours = hit && isRoadObject(hit->object) && part > 0
                      && (m_model.findComponent(part, zone, index) || m_model.findDecoration(part));
    m_selected = ours ? part : 0;
    return ours;
}

bool RoadSubSelectionController::hitComponentRoadModel(const Vec3d& hit, const Vec3d&, const ObjectInfo& object,
                                                       bool pointCounts)
{
    if (m_road < 0 && !initializeFromActiveRoadModel())
        return false;
    if (isRoadObject(object) && object.featurePartID() > 0)
        return true;
    double station = 0.0, offset = 0.0;
    return pointCounts && m_view && m_view->roadLocationAtPoint(hit, station, offset);
}

bool RoadSubSelectionController::isRoadObject(const ObjectInfo& object) const
{
    Database* db = m_doc ? m_doc->database() : nullptr;
    return db && m_road >= 0 && object.valid() && object.featureID() == m_road
           && object.classID() == ConstrainedDefinition::DbClassID(db);
}

bool RoadSubSelectionController::locate(const HitInfo& hit, double& station, double& offset) const
{
    return m_view && m_view->roadLocationAtPoint(hit.hitPoint, station, offset);
}

void RoadSubSelectionController::initializePlaygroundGraphics() {}

void RoadSubSelectionController::uninitializePlaygroundGraphics() {}

void RoadSubSelectionController::initializeAnnotations() {}

bool RoadSubSelectionController::getCorrectedStation(int, double&) const
{
    return false;
}

bool RoadSubSelectionController::trackStation(int, double)
{
    return false;
}

double RoadSubSelectionController::lengthFor(int, double) const
{
    return 0.0;
}

double RoadSubSelectionController::stationForLength(int, double) const
{
    return 0.0;
}

std::vector<std::pair<std::wstring, double>> RoadSubSelectionController::alignTargets(int) const
{
    return {};
}

void RoadSubSelectionController::uninitializeAnnotations()
{
    if (m_view)
        m_view->hideStationLabel();
}

void RoadSubSelectionController::drawBand(const wchar_t* key, double start, double end, double offset,
                                                uint32_t colour)
{
    if (!m_view || end <= start)
        return;
    const int steps = std::clamp(int(std::ceil((end - start) / rscBandStep)), 1, rscMaxBandSteps);
    std::vector<Vec3f> triangles;
    triangles.reserve(size_t(steps) * 6);
    Vec3d inner0, outer0;
    const auto edges = [&](double station, Vec3d& inner, Vec3d& outer) {
        return m_view->roadPointAt(station, offset - rscBandWidth / 2, inner)
               && m_view->roadPointAt(station, offset + rscBandWidth / 2, outer);
    };
    if (!edges(start, inner0, outer0))
        return;
    for (int i = 1; i <= steps; ++i) {
        Vec3d inner1, outer1;
        if (!edges(start + (end - start) * i / steps, inner1, outer1))
            return;
        const auto f = [](const Vec3d& p) { return Vec3f(float(p.x), float(p.y), float(p.z)); };
        for (const Vec3d* p : {&inner0, &outer0, &outer1, &inner0, &outer1, &inner1})
            triangles.push_back(f(*p));
        inner0 = inner1;
        outer0 = outer1;
    }
    const auto configured = m_toolColours.find(key);
    m_view->setPreviewTriangles(key, triangles,
                                configured != m_toolColours.end() ? configured->second : Color::fromPacked(colour), 0.05);
    m_view->showPreviewShape(key);
}

void RoadSubSelectionController::fail(const std::wstring& why)
{
    if (m_view)
        m_view->showTip(IView::TipFailure, why);
}

bool RoadSubSelectionController::commitEdit(const std::wstring& undoText, const Edit& edit)
{
    // An earlier edit of this pass closes its step first; a failed one has
    // put its row and m_model back before this edit starts from them.
    if (m_pendingStep)
        std::exchange(m_pendingStep, nullptr)();
    if (m_road < 0 && !initializeFromActiveRoadModel()) {
        fail(L"Select a component road first.");
        return false;
    }
    ComponentRoadModel changed = m_model;
    std::wstring why;
    if (!edit(changed, why)) {
        fail(why);
        return false;
    }
    m_doc->startRoadModelUpdate();
    Database* db = m_doc->database();
    // A road without components of its own edits the defaults: put back,
    // it keeps none again rather than those defaults.
    ComponentRoadModel keptBefore;
    const bool kept = ComponentRoadStore::loadKept(db, m_road, keptBefore);
    ComponentRoadStore::Areas junctions;
    if (!ComponentRoadStore::save(db, m_road, changed, &why, &junctions)) {
        fail(why);
        return false;
    }
    ComponentRoadModel previous = std::exchange(m_model, std::move(changed));
    // The road is drawn again with the stored components, and its junctions
    // laid out on them.
    std::set<short> classes;
    m_doc->commitRoadModelUpdatesWith(junctions, classes);
    // The step is closed once this change has been handled; a step that
    // cannot be closed puts the row back, so nothing is left behind.
    const std::weak_ptr<bool> alive = m_alive;
    const int64_t road = m_road;
    auto restore = [this, alive, db, road, kept, previous = std::move(previous), undoText]() {
        ComponentRoadStore::putBack(db, road, kept ? &previous : nullptr, undoText);
        if (alive.lock()) {
            m_model = previous;
            fail(ComponentRoadStore::notRecordedText());
        }
    };
    m_pendingStep = m_doc->makeUndoCheckpointTask(classes, undoText, 0, std::move(restore));
    if (m_pendingStep)
        m_pendingStep();
    return true;
}

bool RoadSubSelectionController::commitRoadModelChanges(const ComponentRoadModel& changed, const std::wstring& undoText)
{
    return commitEdit(undoText, [&changed](ComponentRoadModel& model, std::wstring&) {
        model = changed;
        return true;
    });
}

bool RoadSubSelectionController::assemblyOf(const std::wstring& styleId, Dom& references)
{
    references = Dom::Array();
    if (!m_app || styleId.empty() || !m_app->assemblyReferences(styleId, references) || references.size() == 0) {
        fail(L"Choose an assembly style first.");
        return false;
    }
    return true;
}

} // namespace kvon::ComponentModel
