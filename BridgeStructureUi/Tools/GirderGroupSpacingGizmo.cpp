#include "GirderGroupSpacingGizmo.h"

#include "StructureUndoStep.h"

#include <BridgeStructure/editors/BridgeGirderGroupEditorController.h>
#include <BridgeStructure/editors/StructureLine.h>

#include <BridgeStructure/view_models/BridgeAttributesViewModelBase.h>
#include <BridgeStructure/view_models/BridgeValueRules.h>
#include <BridgeStructure/view_models/GirderGroupAttributesViewModel.h>
#include <Framework/KvonApplication.h>
#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/CFGripGlyph.h>
#include <Framework/Tools/DrawTools/Dimension/LengthDimensionGizmo.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/Ray.h>
#include <Oriv_Visualization/ViewPoint.h>
#include <Oriv_UiComponents/MiniToolBar.h>

#include <QCoreApplication>
#include <QSize>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace kvon {

namespace {

const char* const kSpacingContext = "kvon::GirderGroupSpacingGizmo";

namespace mc = ModelCore;
using GroupVM = BridgeViewModels::GirderGroupAttributesViewModel;

// A spacing dimension that keeps its arrows' size and its bar's place on
// screen, built anew only when the camera moved: the view updates its
// canvas gizmos every frame, and a rebuild each time would keep the scene
// changing for ever. (Its own update() rebuilds it for a new line.)
class GirderSpacingDimension : public LengthDimensionGizmo {
public:
    using LengthDimensionGizmo::LengthDimensionGizmo;

    bool onGizmoUpdate(float mouseX, float mouseY, double time) override
    {
        const ViewPoint now = viewPoint();
        const ICanvas* target = canvas();
        const QSize size = target ? QSize(target->width(), target->height()) : QSize();
        if (m_built && now.eye == m_builtFrom.eye && now.target == m_builtFrom.target && now.up == m_builtFrom.up
            && size == m_builtSize)
            return true;
        m_built = true;
        m_builtFrom = now;
        m_builtSize = size;
        LengthDimensionGizmo::onGizmoUpdate(mouseX, mouseY, time);
        return true; // false would have the view delete it
    }

private:
    bool m_built = false;
    ViewPoint m_builtFrom;
    QSize m_builtSize;
};

} // namespace

// What the group's editor tells its view: the two girders' lines and the
// spacings the dimensions show.
struct GirderGroupSpacingGizmo::Told : IBridgeGirderGroupEditorView {
    void setStartStation(double station) override { stations[0] = station; }
    void setEndStation(double station) override { stations[1] = station; }
    void setNominalLength(double) override {}
    void setFirstGirderLine(const Vec3d& start, const Vec3d& end) override { first[0] = start, first[1] = end; }
    void setSecondGirderLine(const Vec3d& start, const Vec3d& end) override
    {
        second[0] = start, second[1] = end;
        lines = true;
    }
    void setStartLateralSpacing(double spacing) override { spacings[0] = spacing; }
    void setEndLateralSpacing(double spacing) override { spacings[1] = spacing; }
    void setConcreteGirders(bool) override {}
    void setGirdersInPlan(bool) override {}
    Vec3d first[2], second[2];
    double spacings[2] = {0.0, 0.0};
    double stations[2] = {0.0, 0.0};
    bool lines = false;
};

GirderSpacingGrip::GirderSpacingGrip(DrawToolBase* tool, const LocalCS* localCS, std::shared_ptr<mc::IRoadModel> road,
                                     const Vec3d& from, const Vec3d& across, double spacing)
    : CFGripGizmoBase(tool, localCS, short(ClassType_GirderGroup), std::move(road),
                      std::make_shared<CFGripGlyph>(false, 0, CFGripGlyph::kDefaultSize, CFGripGlyph::defaultColour())),
      m_from(from),
      m_across(across),
      m_spacing(spacing)
{
    buildShape();
}

bool GirderSpacingGrip::GetPoint(Vec3d& point) const
{
    point = toLocal(at());
    return true;
}

bool GirderSpacingGrip::SetPoint(const Vec3d& point)
{
    const Vec3d to = toModel(point);
    const double across = (to.x - m_from.x) * m_across.x + (to.y - m_from.y) * m_across.y;
    if (!std::isfinite(across))
        return false;
    m_spacing = std::max(0.0, across);
    return true;
}

GirderGroupSpacingGizmo::GirderGroupSpacingGizmo(EditTool* tool, KvonDocument* document, const ClassFeatureID& group)
    : StructureGripsGizmo(tool, document),
      m_group(group)
{
    BridgeGirderGroupEditorController editor(document->sessionHandler(), group);
    Told told;
    editor.initialize(&told);
    const auto bridge = mc::CacheManager::Instance()->getFeatureAs<mc::IBridgeModel>(document->sessionHandler(),
                                                                                     editor.bridgeId());
    if (!told.lines || !bridge)
        return;
    const StructureLine line(bridge);
    KvonApplication* app = KvonApplication::Instance();
    for (int end = 0; end < 2; ++end) {
        // Across from the first girder to the second, in plan; girders
        // that meet (spacing 0) part to the right of the deck, as the
        // layout numbers them from its left.
        const Vec3d from = told.first[end], to = told.second[end];
        const double apart = std::hypot(to.x - from.x, to.y - from.y);
        Vec3d across;
        if (apart > 0.0)
            across = Vec3d((to.x - from.x) / apart, (to.y - from.y) / apart, 0.0);
        else if (line.leftAt(told.stations[end] - line.startStation(), across))
            across = across * -1.0;
        else
            continue;
        m_spacingGrips[end] =
            std::make_shared<GirderSpacingGrip>(tool, tool->localEditCS(), bridge->hostRoadModel(), from, across, apart);
        if (m_spacingGrips[end]->isShapeValid())
            m_grips.add(m_spacingGrips[end], this);
        auto dimension = std::make_shared<GirderSpacingDimension>(tool->canvas(), tool->localEditCS(), DimensionLength,
                                                                end == 0 ? "StartLateralSpacing" : "EndLateralSpacing");
        dimension->setOwner(app ? app->ActiveDocumentView() : nullptr);
        // Checked at once; saved in a later turn, as the saved span's new
        // selection rebuilds the tool's gizmos, this one among them.
        dimension->setFuncToUpdateFeature([doc = m_document, group, end](double spacing) {
            const BridgeViewModels::BridgeValueCheck check = BridgeViewModels::checkNonNegative(spacing);
            if (!doc)
                return false;
            if (!check) {
                structure_steps::tip(kSpacingContext, QString::fromStdString(check.message));
                return false;
            }
            QTimer::singleShot(0, doc.data(), [doc, group, end, spacing] { saveSpacing(doc.data(), group, end, spacing); });
            return true;
        });
        m_dimensions[end] = std::move(dimension);
        showSpacing(end);
        // The spacing the group keeps, as the panel shows it.
        m_dimensions[end]->update(GeometryBuffer(m_dimensions[end]->dimensionGeometry()), told.spacings[end]);
        // Return typed in its edit reaches the view's tool, and through
        // this gizmo's KeyTest the dimension.
        if (MiniToolBar* bar = m_dimensions[end]->editorBar())
            bar->passKeysToView();
        m_dimensions[end]->Show();
    }
}

void GirderGroupSpacingGizmo::showSpacing(int end)
{
    const auto& grip = m_spacingGrips[end];
    const auto& dimension = m_dimensions[end];
    if (!grip || !dimension || !m_tool)
        return;
    GeometryBuffer line(2, GeometryBuffer::Dimensionality(1), false);
    line.AddPoint(true, m_tool->world2LocalEditCS_D(grip->from()));
    line.AddPoint(false, m_tool->world2LocalEditCS_D(grip->at()));
    dimension->update(std::move(line), grip->spacing());
}

bool GirderGroupSpacingGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    ObjectInfo picked;
    if (event.button != Qt::LeftButton || !hitTest(Vec2f(event.x, event.y), -1, picked))
        return false;
    const auto hit = m_grips.findHitGrip(picked);
    for (int end = 0; end < 2; ++end)
        if (hit && hit == m_spacingGrips[end]) {
            m_dragging = end;
            m_savedSpacing = m_spacingGrips[end]->spacing();
            m_pressX = event.x;
            m_pressY = event.y;
            return m_spacingGrips[end]->OnMouseButtonDown(event);
        }
    return false;
}

bool GirderGroupSpacingGizmo::OnMousePosition(const MouseEvent& event)
{
    if (m_dragging < 0 || !m_tool)
        return false;
    GirderSpacingGrip& grip = *m_spacingGrips[m_dragging];
    // The pointer meets the level of the girder's end (model coordinates
    // have z up), not the ground far under the bridge.
    const ICanvas* target = canvas();
    if (!target || !CFGripGizmoBase::isDrag(m_pressX, m_pressY, event.x, event.y))
        return false;
    const Ray ray = target->screen2WorldRay(int(event.x), int(event.y));
    const double level = grip.at().z;
    if (!(std::abs(ray.direction.z) > 1e-9))
        return false;
    const double t = (level - ray.origin.z) / ray.direction.z;
    const Vec3d world = ray.origin + ray.direction * t;
    if (!(t > 0.0) || !grip.SetPoint(m_tool->world2LocalEditCS_D(world)))
        return false;
    // The dimension follows the grip: the preview of the new spacing.
    showSpacing(m_dragging);
    m_grips.updateScaling(event.x, event.y, 0.0, this);
    return true;
}

bool GirderGroupSpacingGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    const int end = std::exchange(m_dragging, -1);
    if (end < 0)
        return false;
    const double spacing = m_spacingGrips[end]->spacing();
    m_spacingGrips[end]->OnMouseButtonUp(event);
    if (!CFGripGizmoBase::isDrag(m_pressX, m_pressY, event.x, event.y) || spacing == m_savedSpacing) {
        m_dragging = end;
        putBack();
        return true;
    }
    // Saved in a later turn, as a typed one is.
    if (!m_document)
        return true;
    QTimer::singleShot(0, m_document.data(), [doc = m_document, group = m_group, end, spacing] {
        saveSpacing(doc.data(), group, end, spacing);
    });
    return true;
}

void GirderGroupSpacingGizmo::putBack()
{
    const int end = std::exchange(m_dragging, -1);
    if (end < 0)
        return;
    m_spacingGrips[end]->setSpacing(m_savedSpacing);
    showSpacing(end);
    m_grips.updateScaling(0.0f, 0.0f, 0.0, this);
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

bool GirderGroupSpacingGizmo::KeyTest(int key)
{
    if (key == Qt::Key_Escape && m_dragging >= 0) {
        putBack();
        return true;
    }
    // A dimension hands its typed value on with Return (keys are not
    // consumed: the tool keeps them too).
    for (const auto& dimension : m_dimensions)
        if (dimension)
            dimension->KeyTest(key);
    return false;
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
