/*
 * Gives intersection grips their shared behaviour: glyph, position, drag preview, labels and
 * commit. A press opens a preview transaction on the intersection model, moves run through
 * SetPoint and runPreview, which change the model and store a preview shape in m_info, and
 * UpdatePreviewGizmo draws that shape. EndFeatureUpdate then ends or cancels the transaction.
 * Derived grips plug in through virtual hooks whose defaults here do nothing or report no point,
 * text or label. The model is fetched through the owner on each use and may be null, so the
 * methods check it first.
 */
#include "IntersectionGripGizmoBase.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionConeGlyph.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionEditGizmo.h>
#include <Framework/Tools/DrawTools/Intersections/IntersectionGripGlyphCylinder.h>
#include <Framework/Tools/DrawTools/PolylineGizmo.h>

#include <Oriv_Flarex/Label2D.h>
#include <Oriv_ModelCore/IHorizGeomInfo.h>
#include <Oriv_ModelCore/IIntersectionModel.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Styles/LinearFeatureStyle.h>

#include <cmath>
#include <limits>
#include <variant>

namespace kvon {

namespace {

// Without an owner or a model this falls back to the class number of a default ClassFeatureID, so
// the base constructor still gets a value.
short igClassNumber(const IntersectionGizmoInfo& info)
{
    const auto model = info.owner ? info.owner->intersectionModel() : nullptr;
    return model ? model->id().classID : ClassFeatureID().classID;
}

// The glyph each kind shows; null (the default box) without the model's readers.
std::shared_ptr<CFGripGlyph> igGlyphFor(const IntersectionGizmoInfo& info)
{
    const auto model = info.owner ? info.owner->intersectionModel() : nullptr;
    ModelCore::IIntersectionModel::RegionReader* regions = model ? model->regionReader() : nullptr;
    ModelCore::IIntersectionModel::ArmReader* arms = model ? model->armReader() : nullptr;
    if (!regions || !arms)
        return nullptr;
    const float g = CFGripGlyph::kDefaultSize;
    const std::array<float, 4> teal = CFGripGlyph::defaultColour();
    const std::array<float, 4> magenta{0.65f, 0.0f, 0.65f, 1.0f};
    const std::array<float, 4> lime{0.7f, 0.9f, 0.09f, 1.0f};
    const bool f = regions->sideFlag(info.regionIndex, info.isIncoming);
    ModelCore::JunctionArmID arm;
    bool a = false;
    arms->armOf(info.regionIndex, info.isIncoming, arm, a);
    const bool r = info.rightSideDriving;
    // The arm road orients the cylinders.
    ModelCore::IIntersectionModel::GeometryQueries* queries = model->geometryQueries();
    // Stays null when the arm's feature id is invalid or the model has no geometry queries; the
    // cylinder is then built without a centreline.
    const std::shared_ptr<const ModelCore::IHorizGeomInfo> centreline
        = queries && info.armFeatureId.isValid() ? queries->armCenterline(info.armFeatureId) : nullptr;
    const auto cylinder = [g, centreline](bool dynamic, int orientation, int cap, float size,
                                          const std::array<float, 4>& colour) -> std::shared_ptr<CFGripGlyph> {
        return std::make_shared<IntersectionGripGlyphCylinder>(dynamic, orientation, cap, size, 0.3f * g, colour,
                                                               centreline);
    };
    switch (info.type) {
    case 1: {
        const auto region = regions->region(info.regionIndex);
        if (!region || !region->hasRadius)
            return nullptr;
        // The cone's second vector points from the arc centre towards the arc point, scaled to
        // length 0.75. With an offset of (3, 4), n is 5 and the vector is (0.45, 0.6, 0).
        const double dx = region->arcPoint.x - region->arcCenter.x;
        const double dy = region->arcPoint.y - region->arcCenter.y;
        const double n = std::hypot(dx, dy);
        // Coinciding points give no direction and would divide by zero, so the default box is
        // used.
        if (n <= 0.0)
            return nullptr;
        return std::make_shared<IntersectionConeGlyph>(Vec3f(0.0f, 0.0f, 0.0f),
                                                       Vec3f(float(0.75 * dx / n), float(0.75 * dy / n), 0.0f),
                                                       0.4875f);
    }
    case 2:
        return cylinder(true, 2, f ? 2 : 1, g, magenta);
    // Start and end grips of one transition take opposite caps: with f true the start gets 1 and
    // the end 2.
    case 3:
        return cylinder(true, 2, f ? 1 : 2, g, teal);
    case 4:
        return cylinder(true, 2, f ? 2 : 1, g, lime);
    case 5:
    case 10:
        return cylinder(false, 1, 0, 0.5f * g, teal);
    case 6:
        return cylinder(true, 2, 0, g, teal);
    case 7:
        // The cap is 2 when r and a agree and 1 when they differ; type 9 uses the reverse. With r
        // true and a false, types 7 and 8 get 1 and type 9 gets 2.
        return cylinder(true, 2, r ? (a ? 2 : 1) : (a ? 1 : 2), g, magenta);
    case 8:
        return cylinder(true, 2, r ? (a ? 2 : 1) : (a ? 1 : 2), g, teal);
    case 9:
        return cylinder(true, 2, r ? (a ? 1 : 2) : (a ? 2 : 1), g, lime);
    default:
        return nullptr;
    }
}

} // namespace

IntersectionGripGizmoBase::IntersectionGripGizmoBase(DrawToolBase* tool, const LocalCS* localCS,
                                                     const IntersectionGizmoInfo& info)
    // The arms here are no road models: the glyph keeps the arm's centreline.
    : CFGripGizmoBase(tool, localCS, igClassNumber(info), nullptr, nullptr), m_info(info)
{
    // The glyph is chosen from m_info and the model as they are at construction; nothing here
    // chooses it again when the model changes later.
    setGlyph(igGlyphFor(m_info));
    // Key 0 is the hover label. showLabel ignores unregistered keys, so a derived grip must
    // register each drag label key it uses.
    registerLabelKey(0);
}

IntersectionGripGizmoBase::~IntersectionGripGizmoBase()
{
    ClearPreviewGizmo();
    for (auto& [key, label] : m_labels)
        delete label.data();
}

std::shared_ptr<ModelCore::IIntersectionModel> IntersectionGripGizmoBase::intersectionModel() const
{
    return m_info.owner ? m_info.owner->intersectionModel() : nullptr;
}

// Picks the zone whose outline gives the grip its height in GetPoint. Types 3 to 5 and 7 to 10
// depend on the side: type 4 gives 1 when incoming and 2 otherwise, type 8 gives 5 or 6.
int IntersectionGripGizmoBase::zoneType() const
{
    switch (m_info.type) {
    case 1:
    case 2:
    case 6:
        return 0;
    case 3:
    case 4:
    case 5:
        return m_info.isIncoming ? 1 : 2;
    case 7:
    case 8:
    case 9:
    case 10:
        return m_info.isIncoming ? 5 : 6;
    default:
        KVON_LOG(Log::Warning, QStringLiteral("zone type error: gizmo type - %1\n").arg(m_info.type));
        return -1;
    }
}

// Returns the grip's place in local coordinates, or false when getDbPoint has none. Without a
// usable outline the height stays that of the model point.
bool IntersectionGripGizmoBase::GetPoint(Vec3d& point) const
{
    Vec3d db;
    if (!getDbPoint(db))
        return false;
    const Vec3d local = modelToLocal(db);
    point = Vec3d(local.x, local.y, db.z);
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::GeometryQueries* queries = model ? model->geometryQueries() : nullptr;
    const auto outline = queries ? queries->zoneOutline(zoneType(), m_info.regionIndex) : nullptr;
    if (!outline || outline->point_count() == 0)
        return true;
    // The grip takes the height of the zone's outline where it stands.
    double nearest = std::numeric_limits<double>::max();
    double z = point.z;
    for (std::size_t i = 0; i < outline->point_count(); ++i) {
        const Vec3d v = modelToLocal(outline->GetPoint(i));
        const double d = (v.x - point.x) * (v.x - point.x) + (v.y - point.y) * (v.y - point.y);
        // The distance is squared, so 1e-8 means within 0.0001 units in plan. Such a vertex ends
        // the search at once, except the first, which only counts as the nearest so far.
        if (i > 0 && d <= 1e-8) {
            z = v.z;
            nearest = -1.0;
            break;
        }
        // Height comes from a single vertex, not interpolated along an edge; on a tie the earlier
        // vertex wins.
        if (d < nearest) {
            nearest = d;
            z = v.z;
        }
    }
    point.z = z;
    return true;
}

// Validation comes first, so a rejected point changes neither the model nor the stored preview.
bool IntersectionGripGizmoBase::SetPoint(const Vec3d& point)
{
    const Vec3d db = localToModel(point);
    return validateDbPoint(db) && setDbPoint(db);
}

bool IntersectionGripGizmoBase::OnMouseButtonDown(const MouseEvent& event)
{
    // The base handler runs first because pressed() is tested below to decide whether to show the
    // preview.
    CFGripGizmoBase::OnMouseButtonDown(event);
    const auto model = intersectionModel();
    if (ModelCore::IIntersectionModel::PreviewTransaction* preview = model ? model->previewTransaction() : nullptr) {
        // A transaction left running by an earlier gesture is cancelled before a new one begins,
        // so its changes don't mix with this drag.
        if (preview->isRunning())
            preview->cancel();
        preview->begin();
    }
    // The empty function changes no parameters; it only builds and draws the preview of the model
    // as it stands.
    if (pressed())
        ShowPreview(ModelFunction());
    refreshDragLabels();
    return true;
}

bool IntersectionGripGizmoBase::OnMousePosition(const MouseEvent& event)
{
    const bool moved = CFGripGizmoBase::OnMousePosition(event);
    // Only redraws what runPreview last stored in m_info; the model is not touched here.
    if (moved && pressed()) {
        UpdatePreviewGizmo();
        refreshDragLabels();
    }
    return moved;
}

bool IntersectionGripGizmoBase::OnMouseButtonUp(const MouseEvent& event)
{
    // Done ahead of the base handler, while pressed() still tells whether a drag was under way.
    if (pressed())
        ClearPreviewGizmo();
    return CFGripGizmoBase::OnMouseButtonUp(event);
}

bool IntersectionGripGizmoBase::KeyTest(int key)
{
    return previewKeyTest(key, [this] { ClearPreviewGizmo(); });
}

void IntersectionGripGizmoBase::Hide()
{
    Gizmo3D::Hide();
}

// Commits or rolls back the gesture. SubEndFeatureUpdate runs while the transaction is still open,
// and its result decides between end and cancel.
bool IntersectionGripGizmoBase::EndFeatureUpdate()
{
    const bool stored = SubEndFeatureUpdate();
    const auto model = intersectionModel();
    ModelCore::IIntersectionModel::PreviewTransaction* preview = model ? model->previewTransaction() : nullptr;
    if (!stored) {
        // The running state is read after the hook, so a derived grip may close the transaction
        // itself. On failure the rollback and preview removal come before OnEditFailed, which
        // therefore sees the model after the cancel.
        if (preview && preview->isRunning())
            preview->cancel();
        ClearPreviewGizmo();
        OnEditFailed();
    } else if (preview && preview->isRunning()) {
        preview->end();
    }
    return stored;
}

// Applies the function to the model, then rebuilds the preview shape. True means a shape now
// exists, so a grip that doesn't override UpdatePreviewGeometry gets false here, and from SetPoint
// too if it keeps the default setDbPoint.
bool IntersectionGripGizmoBase::runPreview(const ModelFunction& function)
{
    const auto model = intersectionModel();
    if (!model || !model->regionManip())
        return false;
    // A refused change returns before the reset below, so the last good preview stays stored.
    if (function && !function(*model))
        return false;
    m_info.previewGeometry.reset();
    m_info.previewValue = -1.0;
    UpdatePreviewGeometry(*model);
    return bool(m_info.previewGeometry);
}

void IntersectionGripGizmoBase::ShowPreview(const ModelFunction& function)
{
    runPreview(function);
    UpdatePreviewGizmo();
}

void IntersectionGripGizmoBase::UpdatePreviewGizmo()
{
    m_previewPolyline.reset();
    if (!m_info.previewGeometry)
        return;
    InitializePreviewGizmo();
    const auto model = intersectionModel();
    const std::vector<Vec3d> points = model ? model->referencePoints() : std::vector<Vec3d>();
    // The preview is drawn flat: each point takes the height of the first reference point, or 0
    // when there are none. If that height is 12.5, a point at (1, 2, 0) is converted as (1, 2,
    // 12.5).
    const double z = points.empty() ? 0.0 : points.front().z;
    auto line = std::make_shared<GeometryBuffer>();
    line->SetGeometryType(GeometryBuffer::GT_LineString);
    for (std::size_t i = 0; i < m_info.previewGeometry->point_count(); ++i) {
        const Vec3d p = m_info.previewGeometry->GetPoint(i);
        const Vec3d local = modelToLocal(Vec3d(p.x, p.y, z));
        if (i == 0)
            line->MoveTo(local);
        else
            line->LineTo(local);
    }
    // The member keeps the buffer alive after this method returns, as UpdateGeom receives only a
    // raw pointer.
    m_previewPolyline = line;
    const MarkupStyle style(L"", L"", L"", 1.0, 1.0, 1.0, 0.0, GeometryBuffer::CornerCurveType(0), Color(0, 0, 0, 0),
                            0.5, false, false, false, 0.0, 0.0, 0.0, false);
    if (m_preview)
        m_preview->UpdateGeom(line.get(), &style);
}

// May be called repeatedly: button up, a cancelling key, a failed edit and the destructor all lead
// here.
void IntersectionGripGizmoBase::ClearPreviewGizmo()
{
    // Dimension labels belong to the drag.
    removeDragLabels();
    if (m_preview)
        m_preview->Hide();
    m_preview.reset();
    m_previewPolyline.reset();
}

// Creates the line gizmo on first need and reuses it until ClearPreviewGizmo drops it. Without a
// tool m_preview stays null, hence the caller's check.
void IntersectionGripGizmoBase::InitializePreviewGizmo()
{
    if (m_preview || !drawTool())
        return;
    m_preview = std::make_shared<PolylineGizmo>(canvas(), localCS(), drawTool()->Gen());
    m_preview->Show();
}

bool IntersectionGripGizmoBase::getDbPoint(Vec3d&) const
{
    return false;
}

// The default ignores the point; an override that needs it must keep it for UpdatePreviewParams,
// which receives only the model.
bool IntersectionGripGizmoBase::setDbPoint(const Vec3d&)
{
    return runPreview([this](ModelCore::IIntersectionModel& model) { return UpdatePreviewParams(model); });
}

bool IntersectionGripGizmoBase::validateDbPoint(const Vec3d&) const
{
    return true;
}

// An override puts its shape in m_info.previewGeometry in model coordinates; leaving it null makes
// runPreview report failure.
void IntersectionGripGizmoBase::UpdatePreviewGeometry(ModelCore::IIntersectionModel&) const
{
}

bool IntersectionGripGizmoBase::UpdatePreviewParams(ModelCore::IIntersectionModel&) const
{
    return true;
}

bool IntersectionGripGizmoBase::SubEndFeatureUpdate()
{
    return true;
}

void IntersectionGripGizmoBase::OnEditFailed()
{
}

QString IntersectionGripGizmoBase::GitMessage() const
{
    return QString();
}

QString IntersectionGripGizmoBase::labelTextForHoverOver() const
{
    return QString();
}

bool IntersectionGripGizmoBase::GetLabelInfo(int, QString&, float&, float&, int&) const
{
    return false;
}

void IntersectionGripGizmoBase::ReportGripEdit(
    const std::wstring& name, bool success,
    const std::vector<std::pair<std::wstring, Analytics::Waypoint::Value>>& failed)
{
    Analytics::Waypoint waypoint(L"Pravo.EditIntersectionByGrip", name);
    waypoint.addAttribute(L"Pravo.EditIntersection.OperateStatus", std::wstring(success ? L"Success" : L"Fail"));
    // The extra attributes are sent only for failures. The visit passes each value in its own
    // type, so addAttribute must accept every alternative of the variant.
    if (!success)
        for (const auto& [key, value] : failed)
            std::visit([&waypoint, &key](const auto& v) { waypoint.addAttribute(key, v); }, value);
    Analytics::WaypointReached(waypoint);
}

void IntersectionGripGizmoBase::showHoverLabel(bool show, float x, float y)
{
    // Hiding passes an empty text, which makes showLabel delete the label.
    showLabel(0, show ? labelTextForHoverOver() : QString(), x, y);
}

// Null means either an unregistered key or a label that isn't currently created.
Label2D* IntersectionGripGizmoBase::label(int key) const
{
    const auto it = m_labels.find(key);
    return it == m_labels.end() ? nullptr : it->second.data();
}

void IntersectionGripGizmoBase::registerLabelKey(int key)
{
    m_labels.emplace(key, nullptr);
}

void IntersectionGripGizmoBase::showLabel(int key, const QString& text, float x, float y)
{
    const auto it = m_labels.find(key);
    if (it == m_labels.end())
        return;
    // Tested before the view, so a label can be removed even without a tool or with labels
    // switched off.
    if (text.isEmpty()) {
        removeLabel(key);
        return;
    }
    KvonView* view = drawTool() ? drawTool()->View() : nullptr;
    if (!view || !drawTool()->ShowLabels())
        return;
    // The label is created once per key and then reused while the mouse moves.
    if (!it->second) {
        it->second = new Label2D(view, QString(), 14.5f, 0, 0, false);
        it->second->setAlignment(0, 2);
    }
    it->second->setText(text, 14.5f);
    // Positions are cut to whole pixels, so 10.9 becomes 10.
    it->second->setPosition(int(x), int(y));
    it->second->setVisible(true);
}

void IntersectionGripGizmoBase::removeLabel(int key)
{
    const auto it = m_labels.find(key);
    if (it != m_labels.end()) {
        delete it->second.data();
        // The entry stays in the map: the key remains registered, and the loops over m_labels that
        // call this keep valid iterators.
        it->second = nullptr;
    }
}

void IntersectionGripGizmoBase::refreshDragLabels()
{
    for (const auto& entry : m_labels) {
        QString text;
        float x = 0.0f, y = 0.0f;
        int flag = 0;
        // Asks for every registered key, including 0. A false answer leaves that key's label as it
        // is, while true with an empty text removes it.
        if (GetLabelInfo(entry.first, text, x, y, flag))
            showLabel(entry.first, text, x, y);
    }
}

void IntersectionGripGizmoBase::removeDragLabels()
{
    for (const auto& entry : m_labels)
        if (entry.first != 0)
            removeLabel(entry.first);
}

// Converts model to local edit, then world, then screen coordinates. On false x and y are left
// unchanged.
bool IntersectionGripGizmoBase::modelToScreen(const Vec3d& model, float& x, float& y) const
{
    ICanvas* c = canvas();
    if (!drawTool() || !c)
        return false;
    Vec3d world = drawTool()->localEdit2World_D(modelToLocal(model));
    // Must come before the projection, so that the screen position uses the point after the
    // elevation lookup.
    c->findElevationECEF(world);
    const Vec3d screen = c->world2Screen(world);
    x = float(screen.x);
    y = float(screen.y);
    return true;
}

} // namespace kvon
