/*
 * Moves a pier or foundation along its bridge, by dragging a grip or typing an offset. The grip
 * turns an offset from a base position into a point on the structure's line and back; the gizmo
 * owns the editor that judges and stores the move. A press notes the standing offset and builds
 * two outlines, which are then shifted with the grip while the validator picks the visible one.
 * Typed values note the offset themselves and go straight to commitMove, which either saves the
 * move or puts the grip back. The noted offset must therefore be set before commitMove or putBack
 * runs.
 */
#include "ComponentOffsetGizmo.h"

#include "StructureUndoStep.h"

#include <BridgeStructure/editors/BridgeCompEditorController.h>
#include <BridgeStructure/editors/StructureLine.h>
#include <Framework/KvonDocument.h>
#include <Framework/Tools/DrawTools/CFGripGlyph.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/EditTool.h>

#include <Oriv_Data/ClassTypes.h>
#include <Oriv_ModelCore/CacheManager.h>
#include <Oriv_ModelCore/IBridgeModel.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

#include <Oriv_Platform/Units/UnitTypes.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Grip and gizmo share this context, so their texts are looked up in one place in the
// translations.
const char* const kPartContext = "kvon::ComponentOffsetGizmo";

namespace mc = ModelCore;

const Color kOutlineTaken(40, 200, 60);
const Color kOutlineRefused(220, 40, 40);

// The edges of a block as the part is drawn: `along` by `across` in plan,
// turned `degrees`, from `top` down `height` (model coordinates); lines
// `width` thick (local units).
void addBlock(SceneGraph& graph, const Gizmo3D& gizmo, const Vec3d& top, double degrees, double along, double across,
              double height, const Color& colour, float width)
{
    // Written as "not greater than zero" so that NaN is refused along with zero and negative
    // sizes. A size that is missing and defaults to 0 thus draws no block.
    if (!(along > 0.0) || !(across > 0.0) || !(height > 0.0))
        return;
    const double r = degrees * M_PI / 180.0;
    // The block's own axes in plan, with `left` a quarter turn anticlockwise from `dir`. At 90
    // degrees they are (0, 1) and (-1, 0), so a block 4 along and 2 across has its first corner at
    // (1, -2) from `top`.
    const Vec3d dir(std::cos(r), std::sin(r), 0.0), left(-std::sin(r), std::cos(r), 0.0);
    const double u[4] = {-along / 2, along / 2, along / 2, -along / 2};
    const double v[4] = {-across / 2, -across / 2, across / 2, across / 2};
    Vec3d high[4], low[4];
    for (int i = 0; i < 4; ++i) {
        const Vec3d corner = top + dir * u[i] + left * v[i];
        // The corners are finished in model coordinates first, so the height is taken along the
        // model's vertical.
        high[i] = gizmo.worldToLocal(corner);
        low[i] = gizmo.worldToLocal(Vec3d(corner.x, corner.y, corner.z - height));
    }
    GeometryBuffer rings(8, GeometryBuffer::Dim_XYZ, false);
    rings.SetGeometryType(GeometryBuffer::GT_Polygon);
    // Passing true for the first point of each pass starts a new ring, so the buffer's 8 points
    // form a top and a bottom outline.
    for (const Vec3d* ring : {high, low})
        for (int i = 0; i < 4; ++i)
            rings.AddPoint(i == 0, ring[i].x, ring[i].y, ring[i].z);
    GeometryBuffer posts(8, GeometryBuffer::Dim_XYZ, false);
    posts.SetGeometryType(GeometryBuffer::GT_LineString);
    // Each upright is a line of its own: true starts it at the top corner and false continues it
    // to the bottom.
    for (int i = 0; i < 4; ++i) {
        posts.AddPoint(true, high[i].x, high[i].y, high[i].z);
        posts.AddPoint(false, low[i].x, low[i].y, low[i].z);
    }
    graph.addShape(SimpleShapes::CreateOutlines(rings, colour, width));
    graph.addShape(SimpleShapes::CreateOutlines(posts, colour, width));
}

// The part's outline at its stored place: a pier's cap and column, a
// foundation's footing. Null for a part without a point or sizes.
std::shared_ptr<SceneGraph> partOutline(const mc::IBridgeModelComponent& part, bool isPier, const Gizmo3D& gizmo,
                                        const Color& colour, float width)
{
    const std::vector<Vec3d> points = part.points();
    if (points.empty())
        return nullptr;
    const Vec3d top = points.front();
    // The turn is in degrees, as addBlock converts it to radians.
    const double turn = part.dimension(L"ModelRotateZ", 0.0);
    auto graph = std::make_shared<SceneGraph>();
    if (isPier) {
        const Dom definition = part.definition();
        const double capHeight = definition["capHeight"].asDouble(0.0);
        const double diameter = part.dimension(L"Diameter", 0.0);
        addBlock(*graph, gizmo, top, turn, definition["capDepth"].asDouble(0.0), part.dimension(L"CapWidth", 0.0),
                 capHeight, colour, width);
        // The column hangs from the underside of the cap: with the top at 20.0 and a cap height of
        // 1.5 it starts at 18.5. Without a column depth in the definition the diameter is used
        // both ways, giving a square block.
        addBlock(*graph, gizmo, Vec3d(top.x, top.y, top.z - capHeight), turn,
                 definition["columnDepth"].asDouble(diameter), diameter, part.dimension(L"Height", 0.0), colour, width);
    } else {
        addBlock(*graph, gizmo, top, turn, part.dimension(L"Length", 0.0), part.dimension(L"Width", 0.0),
                 part.dimension(L"Thickness", 0.0), colour, width);
    }
    // Null also covers a part whose blocks were all left out for want of sizes.
    return graph->nodes().empty() ? nullptr : graph;
}

} // namespace

// The base class is built before m_line, so a temporary line supplies the road. The structure may
// be moved only afterwards, into m_line.
ComponentOffsetGrip::ComponentOffsetGrip(DrawToolBase* tool, const LocalCS* localCS,
                                         std::shared_ptr<mc::IFeature> structure, double base, double offset)
    : CFGripGizmoBase(tool, localCS, short(ClassType_Pier), StructureLine(structure).road(),
                      std::make_shared<CFGripGlyph>(false, 0, CFGripGlyph::kDefaultSize, CFGripGlyph::defaultColour())),
      m_line(std::move(structure)),
      m_base(base),
      m_offset(offset)
{
    // Comes last because GetPoint reads the line, base and offset.
    buildShape();
}

bool ComponentOffsetGrip::GetPoint(Vec3d& point) const
{
    Vec3d at;
    // The line measures from its own origin, so the base is added: base 40.0 and offset 2.5 ask
    // for the point at 42.5. If there is none, `point` is left as it was.
    if (!m_line.pointAt(m_base + m_offset, at))
        return false;
    point = toLocal(at);
    return true;
}

bool ComponentOffsetGrip::SetPoint(const Vec3d& point)
{
    // The preview stays on the structure; the rule is asked on release.
    double along = 0.0;
    // The reverse of GetPoint: the position found on the line, less the base, is the new offset.
    // If none is found, the old offset stands.
    if (!m_line.offsetAt(toModel(point), along))
        return false;
    m_offset = along - m_base;
    return true;
}

bool ComponentOffsetGrip::OnMouseButtonDown(const MouseEvent& event)
{
    // Kept so that OnMousePosition can tell a drag from a click by the distance moved.
    m_pressAt = Vec2d(event.x, event.y);
    return CFGripGizmoBase::OnMouseButtonDown(event);
}

bool ComponentOffsetGrip::OnMousePosition(const MouseEvent& event)
{
    // Until the movement counts as a drag the offset is not touched, so a plain click leaves it
    // exactly equal to the noted one and commitMove stores nothing.
    if (!pressed() || !isShapeValid() || !isDrag(float(m_pressAt.x), float(m_pressAt.y), event.x, event.y))
        return false;
    double along = 0.0;
    // The nearest place is sought in pixels, not in the model: the line projects its points
    // through this callback, and the grip follows the pointer in a tilted view as well.
    const auto pixelOf = [this](const Vec3d& model, Vec2d& pixel) {
        return StructureGripPixel(drawTool(), toLocal(model), pixel);
    };
    if (!m_line.offsetNearestOnScreen(pixelOf, Vec2d(event.x, event.y), along))
        return false;
    m_offset = along - m_base;
    UpdateToolBar();
    return true;
}

bool ComponentOffsetGrip::SetupToolBar()
{
    // Without a bar the edit stays null, which UpdateToolBarImpl and UpdateValues both test for.
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    bar->addLabel(QCoreApplication::translate(kPartContext, "Offset:"));
    m_offsetEdit = NewDisplayLengthEdit(QStringLiteral("Offset"), UT_Length, true);
    bar->addEdit(m_offsetEdit);
    return true;
}

void ComponentOffsetGrip::UpdateToolBarImpl()
{
    if (m_offsetEdit)
        m_offsetEdit->setMetres(m_offset);
}

bool ComponentOffsetGrip::UpdateValues()
{
    if (!m_offsetEdit || !m_typed)
        return false;
    const double typed = m_offsetEdit->metres();
    // The finite test comes first, so NaN or infinity never reaches the handler or the editor.
    if (std::isfinite(typed) && m_typed(typed))
        return true;
    // Refused: the bar shows the offset that stands.
    UpdateToolBarImpl();
    return false;
}

ComponentOffsetGizmo::ComponentOffsetGizmo(EditTool* tool, KvonDocument* document,
                                           std::unique_ptr<BridgeCompEditorController> editor,
                                           std::shared_ptr<mc::IBridgeModel> bridge, bool isPier,
                                           const ClassFeatureID& part)
    : StructureGripsGizmo(tool, document),
      m_editor(std::move(editor)),
      m_isPier(isPier),
      m_part(part),
      m_bridge(bridge)
{
    // The editor must be initialized before the grip is made, because it reports its validators to
    // this view and its base and offset go into the grip.
    m_editor->initialize(this);
    // The bridge can be moved here because the initializer list has already copied it into
    // m_bridge.
    m_grip = std::make_shared<ComponentOffsetGrip>(tool, tool->localEditCS(), std::move(bridge), m_editor->offsetBase(),
                                                   m_editor->offset());
    // Typing involves no press, so the standing offset is noted here. With 2.5 standing and 3.0
    // typed, the grip goes to 3.0, and a refusal brings it back to 2.5.
    m_grip->setTypedOffsetHandler([this](double typed) {
        m_savedOffset = m_grip->offset();
        m_grip->setOffset(typed);
        return commitMove();
    });
    // A grip without a valid shape is not added; addTo then finds the list empty and gives up the
    // gizmo.
    if (m_grip->isShapeValid())
        m_grips.add(m_grip, this);
}

ComponentOffsetGizmo::~ComponentOffsetGizmo() = default;

bool ComponentOffsetGizmo::addTo(EditTool* tool, KvonDocument* document, const ClassFeatureID& part, ClassType type)
{
    // The request names the part's class type; its id's class is the table's.
    if (!tool || !document || (type != ClassType_Pier && type != ClassType_PierFoundation))
        return false;
    const int64_t context = document->sessionHandler();
    const auto feature = std::dynamic_pointer_cast<mc::IBridgeModelComponent>(
        mc::CacheManager::Instance()->getFeature(context, part));
    // A part just undone or laid out anew is no longer there.
    if (!feature)
        return false;
    auto editor = std::make_unique<BridgeCompEditorController>(context, part);
    const auto bridge = feature->bridgeModel();
    // Tested before the gizmo is built, since its constructor uses the editor and the bridge
    // without further checks.
    if (!editor->isSetUp() || !editor->offsetValidator() || !bridge) {
        KVON_LOG(Log::Warning, L"Bridge part " << part.featureID << L" has no grip: its bridge or road cannot be read");
        return false;
    }
    auto gizmo = std::make_unique<ComponentOffsetGizmo>(tool, document, std::move(editor), bridge,
                                                        type == ClassType_Pier, part);
    if (gizmo->m_grips.empty()) {
        KVON_LOG(Log::Warning, L"Bridge part " << part.featureID << L" has no grip: no point on its bridge");
        return false;
    }
    // From here the tool holds the gizmo; on the earlier returns the unique pointer deletes it.
    tool->AddGizmo(gizmo.release(), true);
    return true;
}

bool ComponentOffsetGizmo::pressed(const std::shared_ptr<CFGripGizmoBase>& grip)
{
    if (grip != m_grip)
        return false;
    m_savedOffset = m_grip->offset();
    showOutline();
    return true;
}

void ComponentOffsetGizmo::showOutline()
{
    // Clears outlines left from an earlier press, so that their ids are not overwritten while the
    // shapes remain.
    hideOutline();
    KvonDocument* doc = m_document.data();
    // The part is fetched from the cache at each press instead of being held, and a part or
    // document that has gone simply means no outline.
    const auto part = doc ? std::dynamic_pointer_cast<mc::IBridgeModelComponent>(
                                mc::CacheManager::Instance()->getFeature(doc->sessionHandler(), m_part))
                          : nullptr;
    Vec3d from;
    if (!part || !m_grip->GetPoint(from))
        return;
    // Built once at the press: a move only shifts it.
    m_outlineFrom = from;
    // Lines a few pixels thick, as the grip is sized on screen.
    const float width = std::max(0.05f, 0.15f * m_grips.screenScale());
    // Both colours are added at the same place and the refused one starts hidden. Later moves only
    // switch visibility, so no geometry is rebuilt for a change of colour.
    m_outlineTaken = addShape(partOutline(*part, m_isPier, *this, kOutlineTaken, width), 0, "outline");
    m_outlineRefused = addShape(partOutline(*part, m_isPier, *this, kOutlineRefused, width), 0, "outline refused");
    setShapeVisible(m_outlineRefused, false);
}

void ComponentOffsetGizmo::moveOutline()
{
    Vec3d to;
    // A negative id means no outline was built, and the grip then moves without one.
    if (m_outlineTaken < 0 || !m_grip->GetPoint(to))
        return;
    // A missing validator counts as a refusal. The answer only colours the preview; commitMove
    // puts the offset to the editor itself.
    const bool taken = m_offsetValidator && m_offsetValidator->validate(m_grip->offset());
    // The shift is measured from the press, not from the last move, so rounding does not add up:
    // pressed at x = 10 and now at 13, it is 3.
    const Mat4f shift = Mat4f::translation(Vec3f(to - m_outlineFrom));
    setShapeMatrix(m_outlineTaken, shift);
    setShapeMatrix(m_outlineRefused, shift);
    setShapeVisible(m_outlineTaken, taken);
    setShapeVisible(m_outlineRefused, !taken);
}

void ComponentOffsetGizmo::hideOutline()
{
    // Pointers let the loop reset the members to -1, so calling this again removes nothing twice.
    for (int* id : {&m_outlineTaken, &m_outlineRefused})
        if (*id >= 0) {
            removeShape(*id);
            *id = -1;
        }
}

// Restores the offset noted by the last press or typed value.
void ComponentOffsetGizmo::putBack()
{
    m_grip->setOffset(m_savedOffset);
    m_grips.updateScaling(0.0f, 0.0f, 0.0, this);
}

bool ComponentOffsetGizmo::commitMove()
{
    const double offset = m_grip->offset();
    KvonDocument* doc = m_document.data();
    // An exact comparison serves here because an untouched offset is the very value that was
    // noted. It keeps a click, or typing the same number, from making an undo step.
    if (offset == m_savedOffset || !doc) {
        putBack();
        return false;
    }
    m_editor->updateOffset(offset);
    // The editor refuses by staying incomplete. The grip goes back first, and then the editor's
    // reason is shown as a tip.
    if (!m_editor->isComplete()) {
        putBack();
        structure_steps::tip(kPartContext, QString::fromStdString(m_editor->lastRefusal()));
        return false;
    }
    // The pier flag only chooses the wording of the step and of its failure message; saving takes
    // the same path for both kinds.
    const bool saved = structure_steps::commitPart(
        doc, *m_editor, kPartContext,
        m_isPier ? QCoreApplication::translate(kPartContext, "Edit pier")
                 : QCoreApplication::translate(kPartContext, "Edit foundation"),
        m_isPier ? QCoreApplication::translate(kPartContext, "The pier could not be moved.")
                 : QCoreApplication::translate(kPartContext, "The foundation could not be moved."));
    if (!saved)
        putBack();
    // For a typed value this result travels back to UpdateValues, which on false shows the
    // restored offset in the bar.
    return saved;
}

} // namespace kvon
