/*
 * Runs edits and type conversions on roundabout models and brings the document in line afterwards.
 * An arm or roundel edit is wrapped into a change on the whole model, applied through its updater
 * inside the document model's progress update, and followed by rmuRegenerate when something was
 * stored. A conversion takes the same last step but goes through the junction's type converter,
 * then resets the selection context and reports the outcome. The area to regenerate joins the
 * extents before and after the change. The remaining helpers compute outline heights and find the
 * roundabout being edited.
 */
#include "RoundaboutModelUtil.h"

#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Roundabouts/RoundaboutEditGizmo.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IRoundaboutModel.h>
#include <Oriv_Platform/MainThread.h>
#include <UIPlatform/API/UITooltipManager.h>

#include <QCoreApplication>

#include <limits>

namespace kvon {

namespace {

// Finishes a stored change: cache first, then undo step, then signal, then regeneration. The
// cached copy has to go before the signal, or a listener could read the old feature again. Without
// a model, a valid area or an active view the regeneration is skipped, but the undo step and the
// signal still happen.
void rmuRegenerate(KvonDocument* doc, KvonModel* model, const ClassFeatureID& id, const BBox2d& changed,
                   const QString& undoText)
{
    // The next reader reads the stored row, not a copy cached before the change.
    ModelCore::CacheManager::Instance()->removeFeatureFromCache(doc->sessionHandler(), id);
    // The step is recorded before returning, so the next edit cannot fall into it.
    doc->UndoCheckpoint(undoText, UndoType_Default);
    doc->SignalFeatureChanged(id.classID, id.featureID);
    KvonApplication* app = KvonApplication::Instance();
    if (model && changed.isValid() && app && app->ActiveDocumentView()) {
        std::map<short, std::vector<BBox2d>> regions;
        // Regions are grouped by class, so the junction's own area is entered under its class id
        // before the areas of its roads are added.
        regions[short(id.classID)].push_back(changed);
        // Its roads are cut back to its new edge.
        JunctionCutBacks::AddRoadRegions(model->Db(), JunctionCutBacks::RoadsOf(model->Db(), id), regions);
        model->Generate(&regions, false, false, false, false);
    }
}

void rmuConversionWaypoint(bool toRoundabout, bool success)
{
    Analytics::Waypoint waypoint(L"Pravo.ConvertJunctionTypeByContextMenu",
                                 toRoundabout ? L"Pravo.ConvertJunctionType.ConvertToRoundabout"
                                              : L"Pravo.ConvertJunctionType.ConvertToIntersection");
    waypoint.addAttribute(L"Pravo.ConvertJunctionType.OperateStatus", std::wstring(success ? L"Success" : L"Fail"));
    Analytics::WaypointReached(waypoint);
}

// Moves the asset selection context to the intersection page, keeping the class and feature ids
// and dropping the other parameters.
void rmuResetContext()
{
    AssetSelectionContextService* service = AssetSelectionContextService::Instance();
    if (!service)
        return;
    AssetSelectionContextService::Params params;
    // The ids are copied out first because the reset below comes before they are needed again.
    service->currentContext(params);
    AssetSelectionContextService::Params kept;
    for (const QString& key : {QStringLiteral("cid"), QStringLiteral("fid")})
        if (params.contains(key))
            kept.insert(key, params.value(key));
    // Signals are blocked during the reset so that listeners don't react to the empty state in
    // between. The earlier blocking state is put back, not simply switched off, in case a caller
    // had already blocked them.
    const bool blocked = service->blockSignals(true);
    service->reset();
    service->blockSignals(blocked);
    service->changeContext(QStringLiteral("/intersection"), kept);
}

} // namespace

// Returns false when the edit was refused or could not be applied, and true when it was stored or
// turned out to change nothing.
bool RoundaboutModelUtil::UpdateRoundabout(ModelCore::IRoundaboutModel& model,
                                           const std::function<bool(ModelCore::IRoundaboutModel&)>& change)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    if (!doc)
        return false;
    // Taken before the edit, since the model's extent may shrink. If the radius goes from 20 to
    // 15, the outer ring of 5 is no longer in the new extent but must still be regenerated.
    BBox2d changed = model.extent();
    ModelCore::IRoundaboutModel::Updater* updater = model.updater();
    if (!updater)
        return false;
    // ok tells whether the edit succeeded, marked whether anything was stored. They differ for an
    // edit that leaves the model as it was.
    bool ok = false;
    bool marked = false;
    const auto step = [&] {
        if (!change || !change(model))
            return;
        // Preparation has to come before the change state is read, as the decision to apply rests
        // on that state.
        if (updater->needsPreparation())
            updater->prepare();
        const auto* state = updater->changeState();
        // Setting a radius to its present value can end here: success, but with marked still
        // false, so no undo step is recorded.
        if (!state || !state->hasChanges()) {
            ok = true;
            return;
        }
        if (!updater->apply())
            return;
        marked = true;
        ok = true;
    };
    KvonModel* documentModel = doc->Model();
    // ok and marked are read straight after this call, so the step must have run by the time it
    // returns. If it did not run, ok stays false and the edit counts as refused.
    if (documentModel)
        documentModel->updateWithProgress(step);
    else
        step();
    if (!ok)
        return false;
    if (!marked)
        return true;
    // The model now gives its new extent, and the joined box covers both the old and the new
    // outline.
    changed.extend(model.extent());
    rmuRegenerate(doc, documentModel, model.id(), changed, QStringLiteral("Update roundabout."));
    return true;
}

bool RoundaboutModelUtil::UpdateArm(ModelCore::IRoundaboutModel& model,
                                    const std::function<bool(ModelCore::IRoundaboutArmManip*)>& change)
{
    return UpdateRoundabout(model, [&change](ModelCore::IRoundaboutModel& m) {
        // A missing manipulator or an empty callback counts as a refused change, so nothing is
        // applied.
        ModelCore::IRoundaboutArmManip* manip = m.armManip();
        return manip && change && change(manip);
    });
}

bool RoundaboutModelUtil::UpdateRoundel(ModelCore::IRoundaboutModel& model,
                                        const std::function<bool(ModelCore::IRoundaboutRoundelManip*)>& change)
{
    return UpdateRoundabout(model, [&change](ModelCore::IRoundaboutModel& m) {
        ModelCore::IRoundaboutRoundelManip* manip = m.roundelManip();
        return manip && change && change(manip);
    });
}

// Converts in the direction given by the gizmo's kind: an intersection becomes a roundabout and a
// roundabout becomes an intersection. Other gizmos, or no open document, do nothing.
void RoundaboutModelUtil::JunctionTypeConversion(EditGizmoBase* gizmo)
{
    auto* intersectionGizmo = dynamic_cast<IntersectionEditGizmo*>(gizmo);
    auto* roundaboutGizmo = dynamic_cast<RoundaboutEditGizmo*>(gizmo);
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    if ((!intersectionGizmo && !roundaboutGizmo) || !doc)
        return;
    const bool isIntersection = intersectionGizmo != nullptr;
    std::shared_ptr<ModelCore::IJunctionModel> model;
    if (isIntersection)
        model = intersectionGizmo->intersectionModel();
    else
        model = roundaboutGizmo->roundaboutModel();
    if (!model)
        return;
    // The old extent is read before converting, because the new junction may cover a different
    // area.
    BBox2d changed = model->extent();
    ModelCore::IJunctionModel::TypeConverter* converter = model->typeConverter();
    if (!converter)
        return;
    const ClassFeatureID id = model->id();
    // The intersection's first point places the message of a failed conversion.
    Vec3d firstPoint;
    bool hasPoint = false;
    if (const auto ix = std::dynamic_pointer_cast<ModelCore::IIntersectionModel>(model)) {
        // The points are read now, while the model is still an intersection. A roundabout fails
        // the cast and leaves hasPoint false.
        const std::vector<Vec3d> points = ix->referencePoints();
        hasPoint = !points.empty();
        if (hasPoint)
            firstPoint = points.front();
    }
    bool converted = false;
    std::shared_ptr<ModelCore::IJunctionModel> after;
    const auto step = [&] {
        if (!converter->convert(isIntersection))
            return;
        auto* cache = ModelCore::CacheManager::Instance();
        // The cached object still has the old type, so it is dropped before the feature is fetched
        // again under the same id.
        cache->removeFeatureFromCache(doc->sessionHandler(), id);
        after = cache->getFeatureAs<ModelCore::IJunctionModel>(doc->sessionHandler(), id);
        converted = true;
    };
    if (KvonModel* documentModel = doc->Model())
        documentModel->updateWithProgress(step);
    else
        step();
    if (converted) {
        // If the converted junction can't be fetched, the old extent alone is regenerated.
        if (after)
            changed.extend(after->extent());
        KvonModel* active = app->GetActiveModel();
        rmuRegenerate(doc, active, id, changed, QStringLiteral("Junction Type convert by right click menu"));
        // The context reset is posted, not run inside this call, and its lambda captures nothing,
        // so it doesn't depend on the gizmo or the models still being there.
        MainThread::InvokeAsync([] { rmuResetContext(); });
        rmuConversionWaypoint(isIntersection, true);
        return;
    }
    // A failed conversion to an intersection ends silently. The message below is about roundabout
    // geometry and needs a point to be placed at.
    if (!isIntersection || !hasPoint)
        return;
    KvonView* view = app->ActiveDocumentView();
    auto* tool = view && view->Document() && view->GetToolManager()
                     ? dynamic_cast<EditTool*>(view->GetToolManager()->CurrentTool())
                     : nullptr;
    if (!tool)
        return;
    // The point is made local in double precision before it is narrowed to float. At a world
    // coordinate near 500000 a float moves in steps of about 0.03, which would shift the point.
    const Vec3d local = tool->world2LocalEditCS_D(firstPoint);
    const Vec3d screen = gizmo->local2Screen(Vec3f(float(local.x), float(local.y), float(local.z)));
    uiplatform::service::UITooltipManager::ShowBottomScreenTipWithTimer(
        QPoint(int(screen.x), int(screen.y)), QRect(QPoint(0, 0), QPoint(481, 50)),
        QCoreApplication::translate("RoundaboutModelUtil", "Unable to Convert - Unsolvable Roundabout Geometry")
            .toStdWString(),
        2000, 1000, 1000);
    rmuConversionWaypoint(true, false);
}

double RoundaboutModelUtil::CalcRoundelAverageElevation(const ModelCore::RoundaboutRoundelGeometries& g)
{
    // The fallback depends on r2 being null, not empty: an r2 without points gives 0 even if r1
    // has some.
    const std::shared_ptr<GeometryBuffer>& buffer = g.r2 ? g.r2 : g.r1;
    if (!buffer || buffer->point_count() == 0)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < buffer->point_count(); ++i)
        sum += buffer->GetPoint(i).z;
    // A plain mean over the points, not weighted by segment length: heights 10, 10.2 and 10.4 give
    // 10.2. Closely spaced points therefore pull the result towards their height.
    return sum / double(buffer->point_count());
}

void RoundaboutModelUtil::AdjustArmGeometriesElevation(std::shared_ptr<ModelCore::RoundaboutArmGeometries>& geometries,
                                                       double)
{
    if (!geometries || !geometries->isValid())
        return;
    // The buffers after the edge line, in order: A nearest to D's end, B and C
    // from E's heights, D interpolated.
    ModelCore::RoundaboutArmGeometries& g = *geometries;
    const std::shared_ptr<GeometryBuffer>& a = g.a2;
    const std::shared_ptr<GeometryBuffer>& e = g.a6;
    for (const std::shared_ptr<GeometryBuffer>& target : {g.a3, g.a4}) {
        if (!target || !e || e->point_count() == 0)
            continue;
        for (std::size_t i = 0; i < target->point_count(); ++i) {
            Vec3d p = target->GetPoint(i);
            // Heights are matched by index, not by distance, and x and y stay as they are. When
            // the target is longer, its remaining points take the last height: with three points
            // in a6, target point 4 uses a6 point 2.
            p.z = e->GetPoint(std::min(i, e->point_count() - 1)).z;
            target->SetPoint(i, p);
        }
    }
    const std::shared_ptr<GeometryBuffer>& d = g.a5;
    if (!d || d->point_count() == 0)
        return;
    const Vec3d last = d->GetPoint(d->point_count() - 1);
    double endHeight = 0.0;
    double nearest = std::numeric_limits<double>::max();
    for (std::size_t i = 0; a && i < a->point_count(); ++i) {
        const Vec3d p = a->GetPoint(i);
        // Distance is measured in plan and left squared, which is enough for comparing. On a tie
        // the earlier point wins.
        const double dist = (p.x - last.x) * (p.x - last.x) + (p.y - last.y) * (p.y - last.y);
        if (dist < nearest) {
            nearest = dist;
            endHeight = p.z;
        }
    }
    // This reads a3 after the loop above has given it new heights, so the two steps can't be
    // swapped.
    const std::shared_ptr<GeometryBuffer>& b = g.a3;
    const double startHeight = b && b->point_count() > 0 ? b->GetPoint(b->point_count() - 1).z : 0.0;
    const std::size_t n = d->point_count();
    for (std::size_t i = 0; i < n; ++i) {
        // Interpolates by point index, not by length along the line: five points from 10 to 12 get
        // 10, 10.5, 11, 11.5 and 12. A single point would divide by zero, so it takes the start
        // height.
        const double t = n > 1 ? std::min(1.0, std::max(0.0, double(i) / double(n - 1))) : 0.0;
        Vec3d p = d->GetPoint(i);
        p.z = (1.0 - t) * startHeight + t * endHeight;
        d->SetPoint(i, p);
    }
}

// Follows the chain from the active view to its current tool and that tool's edit gizmo. A missing
// link, another kind of tool or another kind of gizmo gives null, so callers must check the
// result.
std::shared_ptr<ModelCore::IRoundaboutModel> RoundaboutModelUtil::GetSelectedRoundabout()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view || !view->Document() || !view->GetToolManager())
        return nullptr;
    auto* tool = dynamic_cast<EditTool*>(view->GetToolManager()->CurrentTool());
    auto* gizmo = tool ? dynamic_cast<RoundaboutEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    return gizmo ? gizmo->roundaboutModel() : nullptr;
}

} // namespace kvon
