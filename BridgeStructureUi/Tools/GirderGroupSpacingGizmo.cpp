#include "GirderGroupSpacingGizmo.h"

#include "StructureUndoStep.h"

#include <BridgeStructure/view_models/BridgeAttributesViewModelBase.h>
#include <BridgeStructure/view_models/BridgeValueRules.h>
#include <BridgeStructure/view_models/GirderGroupAttributesViewModel.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/Dimension/LengthDimensionGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_UiComponents/MiniToolBar.h>

#include <QCoreApplication>
#include <QTimer>

#include <set>

namespace kvon {

namespace {

const char* const kSpacingContext = "kvon::GirderGroupSpacingGizmo";

namespace mc = ModelCore;
using GroupVM = BridgeViewModels::GirderGroupAttributesViewModel;

} // namespace

GirderGroupSpacingGizmo::GirderGroupSpacingGizmo(EditTool* tool, KvonDocument* document, const ClassFeatureID& group)
    : Gizmo3D(tool->canvas(), tool->localEditCS(), Vec3f(0.0f, 0.0f, 0.0f)), m_document(document), m_group(group)
{
    const auto found = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeGirderGroup>(
        document->sessionHandler(), group);
    const auto girders = found ? found->girders() : std::vector<std::shared_ptr<mc::IBridgeGirder>>();
    if (girders.size() < 2)
        return;
    const std::vector<Vec3d> first = girders[0]->points(), second = girders[1]->points();
    if (first.size() < 2 || second.size() < 2)
        return;
    KvonApplication* app = KvonApplication::Instance();
    for (int end = 0; end < 2; ++end) {
        auto dimension = std::make_shared<LengthDimensionGizmo>(tool->canvas(), tool->localEditCS(), DimensionLength,
                                                                end == 0 ? "StartLateralSpacing" : "EndLateralSpacing");
        dimension->setOwner(app ? app->ActiveDocumentView() : nullptr);
        // Checked at once; saved in a later turn, as the saved span's new
        // selection rebuilds the tool's gizmos, this one among them.
        dimension->setFuncToUpdateFeature([doc = m_document, group, end](double spacing) {
            const BridgeViewModels::BridgeValueCheck check = BridgeViewModels::checkNonNegative(spacing);
            if (!check) {
                structure_steps::tip(kSpacingContext, QString::fromStdString(check.message));
                return false;
            }
            QTimer::singleShot(0, doc.data(), [doc, group, end, spacing] { saveSpacing(doc.data(), group, end, spacing); });
            return true;
        });
        const size_t at = end == 0 ? 0 : first.size() - 1;
        GeometryBuffer line(2, GeometryBuffer::Dimensionality(1), false);
        for (const Vec3d& p : {first[at], second[end == 0 ? 0 : second.size() - 1]})
            line.AddPoint(line.point_count() == 0, tool->world2LocalEditCS_D(p));
        dimension->update(std::move(line), end == 0 ? found->startLateralSpacing() : found->endLateralSpacing());
        // Return typed in its edit reaches the view's tool, and through
        // this gizmo's KeyTest the dimension.
        if (MiniToolBar* bar = dimension->editorBar())
            bar->passKeysToView();
        dimension->Show();
        m_dimensions[end] = std::move(dimension);
    }
}

GirderGroupSpacingGizmo::~GirderGroupSpacingGizmo() = default;

bool GirderGroupSpacingGizmo::addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part, ClassType type)
{
    if (!tool || !document || type != ClassType_GirderGroup)
        return false;
    const auto group =
        mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeGirderGroup>(document->sessionHandler(), part);
    // A group just undone or laid out anew is no longer there.
    if (!group || group->girders().size() < 2)
        return false;
    tool->AddGizmo(new GirderGroupSpacingGizmo(tool, document, part), true);
    return true;
}

LengthDimensionGizmo* GirderGroupSpacingGizmo::dimension(int end) const
{
    return end == 0 || end == 1 ? m_dimensions[end].get() : nullptr;
}

bool GirderGroupSpacingGizmo::KeyTest(int key)
{
    // A dimension hands its typed value on with Return (keys are not
    // consumed: the tool keeps them too).
    for (const auto& dimension : m_dimensions)
        if (dimension)
            dimension->KeyTest(key);
    return false;
}

bool GirderGroupSpacingGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    for (const auto& dimension : m_dimensions)
        if (dimension)
            dimension->onGizmoUpdate(mouseX, mouseY, time);
    return Gizmo3D::onGizmoUpdate(mouseX, mouseY, time);
}

bool GirderGroupSpacingGizmo::saveSpacing(KvonDocument* document, const ClassFeatureID& group, int end, double spacing)
{
    if (!document)
        return false;
    const int64_t context = document->sessionHandler();
    const auto found = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeGirderGroup>(context, group);
    const auto bridge = found ? found->bridgeModel() : nullptr;
    if (!bridge)
        return false;
    const BBox2d before = structure_steps::extentOf(document, bridge->id());
    // The panel's own view model writes it, by the panel's rule.
    GroupVM model(context, group, std::string());
    const char* name = end == 0 ? GroupVM::StartLateralSpacingName : GroupVM::EndLateralSpacingName;
    if (model.getPropertyValue(name).asDouble(-1.0) == spacing)
        return false;
    if (!model.setPropertyValue(name, Dom(spacing))) {
        structure_steps::tip(kSpacingContext, QString::fromStdString(model.lastRefusal()));
        return false;
    }
    if (model.activeFeature() == group) {
        KVON_LOG(Log::Warning, L"Girder group " << group.featureID << L" was not laid out with its new spacing");
        structure_steps::tip(kSpacingContext, QCoreApplication::translate(kSpacingContext, "The spacing could not be saved."));
        return false;
    }
    std::set<short> classes;
    bridge->addAffectedClassIDs(classes);
    classes.insert(bridge->id().classID);
    structure_steps::finish(document, QCoreApplication::translate(kSpacingContext, "Edit girder group"),
                            model.activeFeature(), before, classes);
    return true;
}

} // namespace kvon
