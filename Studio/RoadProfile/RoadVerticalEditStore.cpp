#include "RoadVerticalEditStore.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>

#include <Oriv_CoreAPI/UndoType.h>
#include <Oriv_ModelCore/IFeatureUpdate.h>
#include <Oriv_ModelCore/IRoadModel.h>
#include <Oriv_Platform/Log.h>

#include <QCoreApplication>

namespace kvon {

bool StoreRoadVerticalEdit(ModelCore::IRoadModel& road, KvonDocument* document)
{
    if (!document)
        return false;
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    ToolManager* tools = view && view->Document() == document ? view->GetToolManager() : nullptr;
    auto* edit = tools ? dynamic_cast<EditTool*>(tools->CurrentTool()) : nullptr;
    const auto* gizmo = edit ? dynamic_cast<const DesignGeometryEditGizmo*>(edit->FindEditGizmo()) : nullptr;
    if (gizmo && gizmo->featurizer() && gizmo->featureId() == road.id())
        return false;
    ModelCore::IFeatureUpdate* update = road.getFeatureUpdate();
    if (!update || !update->commit()) {
        KVON_LOG(Log::Warning, L"The road could not store the vertical edit");
        return false;
    }
    return document->UndoCheckpoint(QCoreApplication::translate("Undo", "Edit vertical geometry"), UndoType_Default);
}

} // namespace kvon
