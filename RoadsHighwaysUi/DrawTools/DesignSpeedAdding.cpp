/*
 * Takes a speed from the user and sets it at a picked station of a road's geometry. AskSpeed
 * bounds the editor with the range of the model's design standards and returns the typed value in
 * base units; AddAtPickedStation runs the station pick and writes to the constraint manager. No
 * state is shared, so the caller carries the speed from one to the other. A cancel at either step
 * returns before a speed is set.
 */
#include "DesignSpeedAdding.h"

#include "DesignSpeedEditor.h"

#include <Framework/InteractionContext/InteractionContext.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DesignGeometry/DesignGeometryEditGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/ToolManager.h>
#include <Framework/Tools/DrawTools/ConstrainedStationPicker.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignStandards/RoadDesignStandards.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Units/UnitConverter.h>
#include <Oriv_RoadsApp/RoadViewModels/RoadCreationViewModel.h>
#include <UIPlatform/API/service/UIPlatform.h>

#include <QString>

namespace kvon::DesignSpeedAdding {

std::shared_ptr<RoadDesignStandards> ModelDesignStandards(const KvonModel* model, std::wstring& name)
{
    // Filled before the checks below, so the caller gets the name even when the result is null.
    name = model ? model->GetRoadDesignStandards().toStdWString() : std::wstring();
    KvonApplication* app = KvonApplication::Instance();
    if (!app || name.empty())
        return nullptr;
    bool ok = false;
    auto standards = RoadDesignStandards::CreateRoadDesignStandards(name, app->GetResourceDataPath().toStdWString(), ok);
    return ok ? standards : nullptr;
}

std::optional<double> AskSpeed(const KvonModel* model)
{
    DesignSpeedEditor editor;
    std::wstring name;
    const auto standards = ModelDesignStandards(model, name);
    // The standards may be null here. A range that is not finite or is reversed leaves the
    // editor's field as it was.
    const RoadViewModels::DoubleValueRange range = RoadViewModels::DesignSpeedRangeOf(standards.get());
    editor.setSpeedRange(range.minimum, range.maximum);
    if (!editor.exec())
        return std::nullopt;
    bool number = false;
    const double typed = QString::fromStdString(editor.getValue()).toDouble(&number);
    // The field also accepts an empty text, so OK can arrive without a number; that counts as a
    // cancel, as does zero.
    if (!number || !(typed > 0.0))
        return std::nullopt;
    return UnitConverter::UnitToMeters(uiplatform::service::UIPlatform::GetUnit(UT_Speed), typed);
}

bool AddAtPickedStation(const ClassFeatureID& road, const ClassFeatureID& feature, double speed,
                        IDesignGeometryDef* unedited)
{
    double station = 0.0;
    if (!ConstrainedStationPicker::promptSplitZone(road, AppLayer::InteractionContext::eEditGeometry, Dom(1), station,
                                                   true))
        return false;
    // The pick takes the view from the edit tool, whose gizmo is made anew
    // when it comes back: the speed goes into the copy of the geometry that
    // the gizmo up now holds and stores, not into one it dropped.
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    auto* tool = view && view->GetToolManager() ? qobject_cast<EditTool*>(view->GetToolManager()->CurrentTool()) : nullptr;
    auto* gizmo = tool ? dynamic_cast<DesignGeometryEditGizmo*>(tool->FindEditGizmo()) : nullptr;
    const auto featurizer = gizmo ? gizmo->featurizer() : nullptr;
    // A gizmo up on another feature must not receive the speed, hence the id check before its
    // geometry is preferred to `unedited`.
    IDesignGeometryDef* geometry =
        featurizer && featurizer->id() == feature && featurizer->getDesignGeometry() ? featurizer->getDesignGeometry().get()
                                                                                      : unedited;
    // A zero from setSpeed is reported as failure.
    return geometry && geometry->getConstraintManager()->designSpeeds().setSpeed(station, speed) != 0;
}

} // namespace kvon::DesignSpeedAdding
