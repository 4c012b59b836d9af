/*
 * Applies edits to an intersection model and carries them through to the document: store, cache,
 * undo step, change signal and regeneration. The region, arm, reset and context menu functions all
 * wrap their change in a function and pass it to UpdateIntersection, so the order of those steps
 * is kept in one place. What the context menu offers and does is decided by the prefix of the
 * current selection path and its parameters.
 */
#include "IntersectionModelUtil.h"

#include <Framework/AssetCard/AssetSelectionContextService.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/JunctionCutBacks.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IIntersectionArmManip.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_ModelCore/IIntersectionRegionManip.h>
#include <UIPlatform/API/impl/Dialog/ModalMessageBox.h>

#include <QCoreApplication>

namespace kvon {

// Returns false without an active document or when the model refuses the change; in both cases no
// undo step, signal or regeneration follows. True means the change was stored, even if nothing had
// to be regenerated.
bool IntersectionModelUtil::UpdateIntersection(ModelCore::IIntersectionModel& model, const QString& undoText,
                                               const std::function<bool(ModelCore::IIntersectionModel&)>& change)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    if (!doc)
        return false;
    BBox2d changed;
    bool stored = false;
    // The step hands back its result and the changed box through references to these locals. Both
    // are read right after the call, so the step has to have finished when updateWithProgress
    // returns.
    const auto step = [&] { stored = model.applyUpdate(change, changed); };
    if (KvonModel* documentModel = doc->Model())
        documentModel->updateWithProgress(step);
    else
        step();
    if (!stored)
        return false;
    const ClassFeatureID id = model.id();
    // The row holds the change now. The cache may hold another copy, read
    // after this one was taken (the property stack reloads on selection):
    // the next reader, such as the gizmo the regeneration makes, reads the row.
    ModelCore::CacheManager::Instance()->removeFeatureFromCache(doc->sessionHandler(), id);
    // The step is recorded before returning, so the next edit cannot fall into it.
    doc->UndoCheckpoint(undoText, UndoType_Default);
    // Sent after the cache entry is dropped, so a listener that reloads the feature through the
    // cache gets the stored row.
    doc->SignalFeatureChanged(id.classID, id.featureID);
    if (KvonModel* documentModel = doc->Model()) {
        // Areas to regenerate, grouped by class. An invalid box adds nothing for the intersection
        // itself, but the roads cut back to it can still add theirs.
        std::map<short, std::vector<BBox2d>> regions;
        if (changed.isValid())
            regions[short(id.classID)].push_back(changed);
        // The roads cut back to the junction end where its new edge lies.
        JunctionCutBacks::AddRoadRegions(documentModel->Db(), JunctionCutBacks::RoadsOf(documentModel->Db(), id),
                                         regions);
        // With no areas or no active view the regeneration is skipped; the stored change and its
        // undo step stay.
        if (!regions.empty() && app->ActiveDocumentView())
            documentModel->Generate(&regions, false, false, false, false);
    }
    return true;
}

bool IntersectionModelUtil::UpdateRegion(ModelCore::IIntersectionModel& model, int, const QString& undoText,
                                         const std::function<bool(ModelCore::IIntersectionRegionManip*)>& change)
{
    return UpdateIntersection(model, undoText, [&change](ModelCore::IIntersectionModel& m) {
        // A missing manipulator or an empty function makes the change report failure instead of
        // being called.
        ModelCore::IIntersectionRegionManip* manip = m.regionManip();
        return manip && change && change(manip);
    });
}

bool IntersectionModelUtil::UpdateArm(ModelCore::IIntersectionModel& model, const ModelCore::JunctionArmID&,
                                      const QString& undoText,
                                      const std::function<bool(ModelCore::IIntersectionArmManip*)>& change)
{
    return UpdateIntersection(model, undoText, [&change](ModelCore::IIntersectionModel& m) {
        ModelCore::IIntersectionArmManip* manip = m.armManip();
        return manip && change && change(manip);
    });
}

// An index within the region count resets that one turning zone, and any other index rebuilds the
// whole intersection. With four regions, 3 resets the last zone, while 4 or -1 rebuilds
// everything.
bool IntersectionModelUtil::ResetRegion(ModelCore::IIntersectionModel& model, int regionIndex, bool flag)
{
    return UpdateIntersection(model, QStringLiteral("Reset intersection"),
                              [regionIndex, flag](ModelCore::IIntersectionModel& m) {
                                  ModelCore::IIntersectionModel::Rebuilder* rebuilder = m.rebuilder();
                                  ModelCore::IIntersectionRegionManip* manip = m.regionManip();
                                  // Both helpers are required up front, even though each path uses
                                  // only one of them to make its change.
                                  if (!rebuilder || !manip)
                                      return false;
                                  if (regionIndex >= 0 && regionIndex < manip->regionCount())
                                      return manip->resetTurningZone(regionIndex, false, flag);
                                  return rebuilder->rebuild(true, true, true, flag, false);
                              });
}

// Maps the selection path to a menu number: 0 outside an intersection, 2 for a region, 3 for a
// widening or a counted center turn lane, 4 for a lane group and 1 for everything else. The
// general prefix is tested first because the longer ones all begin with it.
int IntersectionModelUtil::GetRebuildContextMenuType()
{
    AssetSelectionContextService::Params params;
    const QString path = AssetSelectionContextService::Instance()->currentContext(params);
    if (!path.startsWith(QStringLiteral("/intersection")))
        return 0;
    if (path.startsWith(QStringLiteral("/intersection/region")))
        return 2;
    if (path.startsWith(QStringLiteral("/intersection/widening")))
        return 3;
    if (path.startsWith(QStringLiteral("/intersection/centerTurnLane"))) {
        const QVariant count = params.value(QStringLiteral("centerTurnLaneCount"));
        bool ok = false;
        const int n = count.toInt(&ok);
        // The count has to be present, numeric and not negative. A count of 0 or 2 gives 3; a
        // missing one, a text such as "abc" or -1 gives 1.
        return params.contains(QStringLiteral("centerTurnLaneCount")) && ok && n >= 0 ? 3 : 1;
    }
    if (path.startsWith(QStringLiteral("/intersection/laneGroup")))
        return 4;
    return 1;
}

// Runs the reset that fits the selected part. Each part's branch returns even when its parameters
// are unusable, so a selected region, widening or lane never falls through to the rebuild of the
// whole intersection.
void IntersectionModelUtil::RebuildFromContextMenu()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    if (!doc)
        return;
    AssetSelectionContextService::Params params;
    const QString path = AssetSelectionContextService::Instance()->currentContext(params);
    if (!path.startsWith(QStringLiteral("/intersection")))
        return;
    const ClassFeatureID id = AssetSelectionContextService::ClassFeatureIDFromParams(params);
    if (!id.isValid())
        return;
    // Holding this shared pointer keeps the model alive while UpdateIntersection removes the
    // feature from the cache.
    const auto model = ModelCore::CacheManager::Instance()->getFeatureAs<ModelCore::IIntersectionModel>(
        doc->sessionHandler(), id);
    // The changes below use these three helpers without testing them, so all have to exist before
    // any branch is taken.
    if (!model || !model->rebuilder() || !model->regionManip() || !model->armManip())
        return;
    // A missing region index becomes -1, which the part branches reject. A missing side counts as
    // incoming.
    const int region = params.value(QStringLiteral("region_index"), -1).toInt();
    const bool incoming = params.value(QStringLiteral("isIncoming"), true).toBool();

    if (path.startsWith(QStringLiteral("/intersection/region"))) {
        if (region >= 0)
            UpdateIntersection(*model, QStringLiteral("Reset intersection turning zone"),
                               [region](ModelCore::IIntersectionModel& m) {
                                   const bool done = m.regionManip()->resetTurningZone(region, false, false);
                                   // Logged inside the change, so the status tells how the reset
                                   // itself went, before the outcome of the store is known.
                                   LogTarskInfo(L"ResetIntersectionTurningZone", done);
                                   return done;
                               });
        return;
    }
    if (path.startsWith(QStringLiteral("/intersection/widening"))) {
        if (region >= 0)
            UpdateIntersection(*model, QStringLiteral("Reset intersection widening"),
                               [region, incoming](ModelCore::IIntersectionModel& m) {
                                   const bool done = m.regionManip()->resetWidening(region, incoming, false);
                                   LogTarskInfo(L"ResetIntersectionWidening", done);
                                   return done;
                               });
        return;
    }
    if (path.startsWith(QStringLiteral("/intersection/centerTurnLane"))) {
        bool ok = false;
        const int count = params.value(QStringLiteral("centerTurnLaneCount")).toInt(&ok);
        // The same count test as in GetRebuildContextMenuType, so a count of 0 passes here too.
        // The count only admits the reset and is not handed to it.
        if (region >= 0 && params.contains(QStringLiteral("centerTurnLaneCount")) && ok && count >= 0)
            UpdateIntersection(*model, QStringLiteral("Reset intersection center turn lane"),
                               [region, incoming](ModelCore::IIntersectionModel& m) {
                                   m.armManip()->resetCenterTurnLane(m.armFor(region, incoming));
                                   return true;
                               });
        return;
    }
    if (path.startsWith(QStringLiteral("/intersection/laneGroup"))) {
        if (region >= 0)
            UpdateIntersection(*model, QStringLiteral("Reset intersection lane markings"),
                               [region, incoming](ModelCore::IIntersectionModel& m) {
                                   const bool done
                                       = m.armManip()->resetLaneMarkings(m.armFor(region, incoming), true, true, false);
                                   LogTarskInfo(L"ResetIntersectionLaneMarkings", done);
                                   return done;
                               });
        return;
    }
    // Reached only for paths that name none of the parts above. This is the one branch that asks
    // first, and any answer other than OK leaves the model untouched.
    const QString question
        = QCoreApplication::translate("Intersection", "Rebuild the whole intersection to its default state?");
    uiplatform::ModalMessageBox box(question.toStdString(), uiplatform::StandardButton::OK | uiplatform::StandardButton::Cancel,
                                    true, std::wstring(), std::wstring());
    box.setButtonText(uiplatform::StandardButton::OK, QCoreApplication::translate("Intersection", "Rebuild").toStdString());
    if (box.show() != uiplatform::StandardButton::OK)
        return;
    UpdateIntersection(*model, QStringLiteral("Rebuild intersection"), [](ModelCore::IIntersectionModel& m) {
        const bool done = m.rebuilder()->rebuild(true, true, true, true, true);
        LogTarskInfo(L"RebuildIntersection", done);
        return done;
    });
}

// Reports one context menu action under a name built from the operation: RebuildIntersection
// becomes Pravo.EditIntersection.RebuildIntersection, with Success or Fail as its status.
void IntersectionModelUtil::LogTarskInfo(const std::wstring& operation, bool success)
{
    Analytics::Waypoint waypoint(L"Pravo.EditIntersectionByContextMenu", L"Pravo.EditIntersection." + operation);
    waypoint.addAttribute(L"Pravo.EditIntersection.OperateStatus", std::wstring(success ? L"Success" : L"Fail"));
    Analytics::WaypointReached(waypoint);
}

// Finds the model through the edit gizmo of the active view's current tool, not through the
// selection context the menu functions use. The result is null unless that tool is an EditTool
// whose gizmo edits an intersection.
std::shared_ptr<ModelCore::IIntersectionModel> IntersectionModelUtil::GetSelectedIntersection()
{
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view || !view->Document() || !view->GetToolManager())
        return nullptr;
    // A dynamic_cast of a null pointer gives null, so having no current tool needs no test of its
    // own.
    auto* tool = dynamic_cast<EditTool*>(view->GetToolManager()->CurrentTool());
    auto* gizmo = tool ? dynamic_cast<IntersectionEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    return gizmo ? gizmo->intersectionModel() : nullptr;
}

} // namespace kvon
