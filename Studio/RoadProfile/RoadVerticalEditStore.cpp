#include "RoadVerticalEditStore.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_FeatureUpdater/UpdateManager.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_TransportationModel/ConstraintUtils.h>

#include <QCoreApplication>

namespace kvon {

namespace {

// The feature the edit tool's design-geometry gizmo edits, when that is a
// feature of `road`; invalid otherwise.
ClassFeatureID rvesGizmoFeatureOf(const EditTool& edit, const ModelCore::IRoadModel& road)
{
    const EditGizmoBase* gizmo = edit.FindEditGizmo();
    ClassFeatureID feature;
    if (const auto* centreline = dynamic_cast<const DesignGeometryEditGizmo*>(gizmo))
        feature = centreline->featureId();
    else if (const auto* core = dynamic_cast<const DesignGeometryEditGizmoBase*>(gizmo))
        feature = core->featureId();
    KvonView* view = edit.View();
    const Database* db = view ? view->Db() : nullptr;
    if (!feature.isValid() || !db)
        return ClassFeatureID();
    const ClassFeatureID definition = feature.classID == ConstrainedDefinition::DbClassID(db)
                                          ? feature
                                          : ConstraintUtils::getConstrainedDefIDFromRoadID(db, feature);
    return definition == road.id() ? feature : ClassFeatureID();
}

} // namespace

bool StoreRoadVerticalEdit(ModelCore::IRoadModel& road, KvonDocument* document)
{
    if (!document)
        return false;
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view && view->Document() == document ? view->GetToolManager() : nullptr;
    auto* edit = tools ? dynamic_cast<EditTool*>(tools->CurrentTool()) : nullptr;
    const ClassFeatureID edited = edit ? rvesGizmoFeatureOf(*edit, road) : ClassFeatureID();
    const BBox2d before = road.extent();
    ModelCore::IFeatureUpdate* update = road.getFeatureUpdate();
    if (!update || !update->commit()) {
        KVON_LOG(Log::Warning, L"The road could not store the vertical edit");
        return false;
    }
    // Its bridges follow the new profile, in the same step, through the update
    // events every road commit raises (as a grip edit's do; the rows are written).
    EditTool::RegionMap regions;
    auto* cache = ModelCore::CacheManager::Instance();
    cache->removeFeatureFromCache(road.context(), road.id());
    if (const auto stored = cache->getFeatureAs<ModelCore::IRoadModel>(road.context(), road.id())) {
        LogicLayer::UpdateManager::StartStateInfo start;
        start.feature = stored->id();
        start.bboxBeforeUpdate = before;
        LogicLayer::UpdateManager::CommitUpdates(stored, 2, start, &regions, nullptr);
    }
    const QString text = QCoreApplication::translate("Undo", "Edit vertical geometry");
    if (!edited.isValid())
        return document->UndoCheckpoint(text, UndoType_Default);
    BBox2d region = road.extent();
    if (before.isValid())
        region.extend(before);
    regions[short(edited.classID)].push_back(region);
    edit->CommitAndRegen(text, regions, false, false, edited);
    return true;
}

} // namespace kvon
