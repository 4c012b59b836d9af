/*
 * Runs a grip from its first placement through selection and dragging to release. InitNode reads
 * the control point and builds the shapes; until it succeeds, the view update tries it again and
 * hit() finds nothing. A press on a grip whose selected shape has a drag rule opens a gesture,
 * moves are passed to that rule, and the release answers whether the result is to be stored. The
 * committed and live positions, with the flags for dragging, accepted and moved, carry the gesture
 * between these calls. The tool bars show the live position, so it is refreshed before they are.
 */
#include "ConstraintGripGizmo.h"

#include "ConstraintGripBehaviorOriginal.h"
#include "ConstraintGripMtbEdit.h"
#include "ConstraintGripShape.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>

#include <Oriv_Data/Database.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/ProfileGeomManip.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Properties/Property.h>
#include <Oriv_UiComponents/MiniToolBar.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvon {

namespace {

// Each coordinate is cut to a whole pixel before subtracting: from (10.9, 20.2) to (13.1, 21.9)
// gives 3 + 1 = 4, although the uncut distance is 3.9.
int cggManhattan(const Vec2f& a, float x, float y)
{
    return std::abs(int(x) - int(a.x)) + std::abs(int(y) - int(a.y));
}

} // namespace

ConstraintGripGizmo::ConstraintGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                                         std::vector<ShapePair> shapes, eGripType type, unsigned mtbCount,
                                         bool visibleInEveryView)
    : GripGizmoMultiMtbs(tool, tool ? tool->localEditCS() : nullptr, Vec3f(0, 0, 0), classId, false, mtbCount)
    , m_tool(tool)
    , m_visibleInEveryView(visibleInEveryView)
    , m_classId(classId)
    , m_gripType(type)
    , m_featurizer(featurizer)
    , m_shapes(std::move(shapes))
{
}

// A null shape gives an empty list, and its behavior is dropped. A shape without behavior is still
// drawn, but SetSelected never marks it as selected, so it starts no drag.
ConstraintGripGizmo::ConstraintGripGizmo(DrawToolBase* tool, DesignGeometryFeaturizerBase* featurizer, short classId,
                                         std::shared_ptr<ConstraintGripShape> shape,
                                         std::shared_ptr<ConstraintGripBehaviorOriginal> behavior, eGripType type,
                                         unsigned mtbCount, bool visibleInEveryView)
    : ConstraintGripGizmo(tool, featurizer, classId,
                          shape ? std::vector<ShapePair>{ShapePair(shape, behavior)} : std::vector<ShapePair>(), type,
                          mtbCount, visibleInEveryView)
{
}

// The tool bars go first, since ClearToolBars still visits the edits. A grip destroyed in mid-drag
// gives the view its cursor back through the tool, so the tool must outlive the grip.
ConstraintGripGizmo::~ConstraintGripGizmo()
{
    ClearToolBars();
    m_mtbEdits.clear();
    m_shapes.clear();
    if (m_dragging)
        if (KvonView* view = m_tool ? m_tool->View() : nullptr)
            view->setCursor(m_savedCursor);
    m_endActionProperty.reset();
}

// Kept out of the constructor because InitNode calls pure virtual methods, such as
// getControlPoint, that only a derived class supplies.
void ConstraintGripGizmo::initialize()
{
    InitNode();
}

int ConstraintGripGizmo::classType() const
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    return db ? int(db->GetClassType(m_classId)) : 0;
}

std::shared_ptr<IDesignGeometryDef> ConstraintGripGizmo::getDesignGeometry() const
{
    return m_featurizer ? m_featurizer->getDesignGeometry() : nullptr;
}

bool ConstraintGripGizmo::addContextMenuActions(QMenu*) const
{
    return false;
}

// Geometry points are offsets from the reference point: with the reference at (1000, 2000, 0), the
// point (5, 7, 3) is (1005, 2007, 3) in the model. Without a tool that model point is returned as
// it is.
Vec3d ConstraintGripGizmo::geometryToLocal(const Vec3d& geometryPoint) const
{
    const auto geometry = getDesignGeometry();
    const Vec3d model = geometry ? geometryPoint + geometry->getReferencePoint() : geometryPoint;
    return m_tool ? m_tool->world2LocalEditCS_D(model) : model;
}

// Not the inverse of geometryToLocal: it takes model coordinates, not edit-frame ones, and sets
// the height to 0, so the result is a plan position only.
Vec3d ConstraintGripGizmo::worldToGeometry(const Vec3d& world) const
{
    const auto geometry = getDesignGeometry();
    const Vec3d reference = geometry ? geometry->getReferencePoint() : Vec3d(0, 0, 0);
    return Vec3d(world.x - reference.x, world.y - reference.y, 0.0);
}

// On failure `elevation` keeps its value, so callers put their fallback height in it first. The
// query works on a copy, which lets InitNode pass a point together with that same point's z.
bool ConstraintGripGizmo::getDrapedElevation(const Vec3d& local, double& elevation) const
{
    PlaygroundGenerator* generator = m_tool ? m_tool->Gen() : nullptr;
    Vec3d point = local;
    if (!generator || !generator->findElevationLocal(point))
        return false;
    elevation = point.z;
    return true;
}

void ConstraintGripGizmo::InitNode()
{
    if (!getDesignGeometry())
        return;
    m_elevationDraped = false;
    // selectedShape() is empty until a first pass has succeeded, so this acts only when an
    // initialised grip is set up again.
    if (const ShapePair selected = selectedShape(); selected.first && selected.second)
        selected.second->finishDrag(this);
    Vec3d p(0, 0, 0);
    if (!getControlPoint(p))
        return;
    m_committedPosition = m_livePosition = p;
    m_initialized = true;
    // Without heights of its own a grip stands on the terrain.
    const auto profile = getProfileManip();
    if (isHorizontal() && (!profile || !profile->hasProfile())) {
        m_elevationDraped = true;
        getDrapedElevation(p, p.z);
    }
    m_elevation = p.z;
    // Shapes shown on selection are left out here; SetSelected builds them when they are first
    // needed.
    for (const ShapePair& pair : m_shapes)
        if (pair.first && !pair.first->showsOnSelection())
            pair.first->createShapes(*this, !pair.second, pair.first->visibleByDefault());
}

bool ConstraintGripGizmo::onGizmoUpdate(float, float, double)
{
    return false;
}

bool ConstraintGripGizmo::onGizmoUpdate(float x, float y, double, const Mat4f& matrix, bool inProfileView,
                                        bool rebuildShapes, bool* visibleOut)
{
    if (!m_initialized)
        InitNode();
    if (!m_initialized) {
        if (visibleOut)
            *visibleOut = false;
        return true;
    }
    bool visible = true;
    if (!m_visibleInEveryView)
        visible = (isHorizontal() && !inProfileView) || (isVertical() && inProfileView);
    Vec3d p(0, 0, 0);
    if (visible && !getControlPoint(p))
        visible = false;
    if (visible) {
        // NaN for x or y rebuilds all the shapes, whatever rebuildShapes says. With real numbers
        // rebuildShapes must be set, and then only shapes with a nonzero orientation and
        // rebuildOnUpdate() are built anew, keeping their visibility.
        const bool numeric = !std::isnan(x) && !std::isnan(y);
        if (rebuildShapes || !numeric)
            for (const ShapePair& pair : m_shapes) {
                if (!pair.first || (numeric && (pair.first->orientation() == 0 || !pair.first->rebuildOnUpdate())))
                    continue;
                pair.first->createShapes(*this, !pair.second, pair.first->isVisible());
            }
        // A horizontal grip without heights of its own follows the ground;
        // one with a profile stands at its control point's height.
        double height = p.z;
        // The height kept by InitNode is the fallback where the terrain gives none, so the grip
        // does not drop to the control point's own z.
        if (isHorizontal() && m_elevationDraped) {
            height = m_elevation;
            getDrapedElevation(p, height);
        }
        if (!m_ignoreHeightOffset)
            height += PlaygroundGenerator::markupHeighOffset();
        // Scale first, then the move to the point.
        const Mat4f placed = Mat4f::translation(Vec3f(float(p.x), float(p.y), float(height))) * matrix;
        for (const ShapePair& pair : m_shapes) {
            if (!pair.first)
                continue;
            Vec3f fixed;
            pair.first->setMatrix(*this, pair.first->getFixedPosition(fixed) ? Mat4f::translation(fixed) * matrix
                                                                              : placed);
        }
    }
    setVisibleOnUpdate(visible);
    if (visibleOut)
        *visibleOut = visible;
    return true;
}

void ConstraintGripGizmo::setVisible(bool visible)
{
    for (const ShapePair& pair : m_shapes)
        if (pair.first)
            pair.first->setVisible(*this, visible);
}

void ConstraintGripGizmo::setVisibleOnUpdate(bool visible)
{
    if (m_shapes.empty())
        return;
    if (m_shapes.size() == 1 || !visible) {
        setVisible(visible);
        return;
    }
    const auto& first = m_shapes.front().first;
    if (!first)
        return;
    // The states are read before the first shape is changed below. If the first is shown and a
    // selection-only shape is hidden, allShown is false and the hidden one is left alone;
    // selection-only shapes take part only when all were already shown. Hiding never gets this
    // far: it went to every shape above.
    bool allShown = first->isVisible();
    for (const ShapePair& pair : m_shapes)
        if (pair.first && pair.first->isVisible() != first->isVisible())
            allShown = false;
    first->setVisible(*this, visible);
    for (std::size_t i = 1; i < m_shapes.size(); ++i)
        if (const auto& shape = m_shapes[i].first; shape && (!shape->showsOnSelection() || allShown))
            shape->setVisible(*this, visible);
}

// Shapes are tried in list order and the first match wins, so the order of m_shapes decides
// between overlapping ones; `out` is an empty pair on a miss.
bool ConstraintGripGizmo::hit(const ObjectInfo& pick, ShapePair& out) const
{
    out = ShapePair();
    if (!m_initialized)
        return false;
    for (const ShapePair& pair : m_shapes)
        if (pair.first && pair.first->hit(*this, pick)) {
            out = pair;
            return true;
        }
    return false;
}

bool ConstraintGripGizmo::hit(const ObjectInfo& pick) const
{
    ShapePair ignored;
    return hit(pick, ignored);
}

ConstraintGripGizmo::ShapePair ConstraintGripGizmo::selectedShape() const
{
    if (!m_initialized)
        return ShapePair();
    for (const ShapePair& pair : m_shapes)
        if (pair.first && pair.first->isSelected())
            return pair;
    return ShapePair();
}

bool ConstraintGripGizmo::IsSelected() const
{
    return bool(selectedShape().first);
}

void ConstraintGripGizmo::SetSelected(bool selected, const ShapePair& pair, bool& changed)
{
    changed = false;
    if (!pair.first)
        return;
    // Every shape is unmarked first, so one call leaves at most one selected. Selection-only
    // shapes are built here if they have no ids yet, and only such a build sets `changed`.
    for (const ShapePair& each : m_shapes) {
        if (!each.first)
            continue;
        each.first->setSelected(*this, false);
        if (!each.first->showsOnSelection())
            continue;
        if (selected && each.first->shapeIds().empty()) {
            each.first->createShapes(*this, !each.second, true);
            changed = true;
        } else if (!selected) {
            each.first->setVisible(*this, false);
        }
    }
    pair.first->setSelected(*this, selected && pair.second);
    if (m_displayMtbOnSelection) {
        if (selected) {
            // The edit frame may have moved since the grip last kept its point
            // (a commit centres it on the edited feature again): the bars
            // stand beside the point and show its values as it is now.
            if (!m_dragging && getControlPoint(m_committedPosition))
                m_livePosition = m_committedPosition;
            UpdateToolBars(true, false);
        } else {
            ClearToolBars();
        }
    }
}

void ConstraintGripGizmo::SetSelected(bool selected, const ObjectInfo& pick, bool& changed)
{
    changed = false;
    for (const ShapePair& pair : m_shapes)
        if (pair.first && pair.first->hit(*this, pick)) {
            bool one = false;
            SetSelected(selected, pair, one);
            changed = changed || one;
        }
}

void ConstraintGripGizmo::SetSelected(bool selected)
{
    if (m_shapes.empty()) {
        ClearToolBars();
        return;
    }
    bool ignored = false;
    SetSelected(selected, m_shapes.front(), ignored);
}

void ConstraintGripGizmo::setHover(bool) {}

void ConstraintGripGizmo::setEndActionProperty(std::shared_ptr<Platform::Properties::Property> property)
{
    m_endActionProperty = std::move(property);
}

// Selection has to come before the press: without a selected shape it answers false and opens no
// gesture. The cursor is saved before it is replaced, for the release or the destructor to put
// back.
bool ConstraintGripGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    if (!getDesignGeometry())
        return false;
    const ShapePair selected = selectedShape();
    const bool answer = bool(selected.first);
    if (selected.first && selected.second) {
        KvonView* view = m_tool ? m_tool->View() : nullptr;
        if (view) {
            m_savedCursor = view->cursor();
            view->setCursor(Qt::ClosedHandCursor);
        }
        m_pressPosition = Vec2f(event.x, event.y);
        getControlPoint(m_committedPosition);
        m_livePosition = m_committedPosition;
        m_dragging = true;
        holdSceneWhileDragged(true);
        // Each gesture starts afresh: an aborted one must not void the next.
        m_moveAccepted = true;
        m_moved = false;
    }
    setVisible(true);
    return answer;
}

bool ConstraintGripGizmo::OnMousePosition(const MouseEvent& event)
{
    if (!m_dragging || !m_initialized || !getDesignGeometry())
        return false;
    // The distance is measured from the press for each event, with no memory of earlier moves.
    // After a press at (100, 100), the point (102, 101) is 3 away and ignored, while (102, 102) is
    // 4 away and drags.
    if (cggManhattan(m_pressPosition, event.x, event.y) <= 3)
        return false;
    const ShapePair selected = selectedShape();
    if (!selected.first || !selected.second)
        return false;
    bool abort = false;
    const bool ok = selected.second->onDrag(this, event, abort);
    if (!ok) {
        // A plain refusal skips this event alone. An abort lasts until the next press: later moves
        // may still succeed, but the release answers false.
        if (abort)
            m_moveAccepted = false;
        return false;
    }
    m_moved = true;
    signalGripMoved();
    // The position is read back from the geometry because the point need not have landed under the
    // cursor. The tool bars use it, so they are updated last.
    getControlPoint(m_livePosition);
    UpdateToolBars(true, false);
    return true;
}

bool ConstraintGripGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    if (!m_dragging)
        return false;
    if (const ShapePair selected = selectedShape(); selected.first && selected.second)
        selected.second->finishDrag(this);
    if (KvonView* view = m_tool ? m_tool->View() : nullptr)
        view->setCursor(m_savedCursor);
    m_dragging = false;
    holdSceneWhileDragged(false);
    // Only a gesture that changed the geometry is stored: refused moves leave nothing to store.
    const bool answer = cggManhattan(m_pressPosition, event.x, event.y) > 3 && m_moveAccepted && m_moved;
    m_committedPosition = m_livePosition;
    UpdateToolBars(true, false);
    return answer;
}

std::shared_ptr<ModelCore::IProfileGeomManip> ConstraintGripGizmo::getProfileManip() const
{
    const auto geometry = getDesignGeometry();
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!manager || !manager->hasProfile())
        return nullptr;
    return std::make_shared<ProfileGeomManip>(manager);
}

void ConstraintGripGizmo::addMtbEdits(MtbEdits edits, bool showOnSelection)
{
    // Lists and bars share their index. The latest call's showOnSelection holds for all the lists.
    // Bars that stay up cannot wait for SetSelected to read the control point, so it is read here
    // before they are first filled.
    m_mtbEdits.push_back(std::move(edits));
    reserveMtbSlots(unsigned(m_mtbEdits.size()));
    m_displayMtbOnSelection = showOnSelection;
    if (!showOnSelection) {
        getControlPoint(m_committedPosition);
        m_livePosition = m_committedPosition;
        UpdateToolBars(false, false);
    }
}

bool ConstraintGripGizmo::SetupToolBar(unsigned index)
{
    MiniToolBar* bar = miniToolBar(index);
    if (!bar || index >= m_mtbEdits.size())
        return false;
    for (const auto& edit : m_mtbEdits[index])
        edit->setupToolBar(this, bar);
    return true;
}

void ConstraintGripGizmo::UpdateToolBarImpl(unsigned index)
{
    if (!isValidMtbIndex(index) || index >= m_mtbEdits.size())
        return;
    for (const auto& edit : m_mtbEdits[index])
        edit->updateToolBar(this, m_livePosition);
}

bool ConstraintGripGizmo::UpdateValues(unsigned index)
{
    if (!isValidMtbIndex(index) || index >= m_mtbEdits.size())
        return false;
    // updateValues stands to the left of `||` so that it runs for each edit; the other way round,
    // the first true would keep the later edits from writing their values.
    bool any = false;
    for (const auto& edit : m_mtbEdits[index])
        any = edit->updateValues(this) || any;
    return any;
}

void ConstraintGripGizmo::UpdateToolBarPos(unsigned index)
{
    if (!isValidMtbIndex(index) || index >= m_mtbEdits.size() || m_mtbEdits[index].empty())
        return;
    // Only the first edit of the list chooses the place, and it is handed all the bars. If it
    // offers none, the bar is not moved.
    std::vector<QPointer<MiniToolBar>> bars;
    for (const auto& slot : mtbSlots())
        bars.push_back(slot.toolBar);
    QPoint at;
    if (!m_mtbEdits[index].front()->toolBarPosition(this, bars, index, at))
        return;
    // Bars that stay up keep clear of the grip they follow.
    if (!m_displayMtbOnSelection)
        at += QPoint(-140, -100);
    placeToolBar(index, at.x(), at.y(), true);
}

void ConstraintGripGizmo::ClearToolBars()
{
    GripGizmoMultiMtbs::ClearToolBars();
    for (const auto& list : m_mtbEdits)
        for (const auto& edit : list)
            edit->clearCachedPosition();
}

bool ConstraintGripGizmo::controlPointIndex(unsigned&) const
{
    return false;
}

Dom ConstraintGripGizmo::GetDom(const GDCallback& callback, const std::string&, bool) const
{
    // One element per built shape, at its hot spot: the first is the
    // grip's, the others its children.
    Dom record;
    if (m_shapes.empty())
        return record;
    for (const ShapePair& pair : m_shapes) {
        if (!pair.first)
            continue;
        std::vector<int> ids;
        for (const int id : pair.first->shapeIds())
            if (id >= 0 && shapeValid(id))
                ids.push_back(id);
        if (ids.empty())
            continue;
        // The lowest valid id stands for the shape, so the choice does not depend on the order of
        // shapeIds().
        const int id = *std::min_element(ids.begin(), ids.end());
        const ObjectInfo pick = shapeSelectionID(id);
        Dom element = callback ? callback(shapeHotSpot(id), pair.first->automationIndexName(this),
                                          pair.first->automationName(), &pick)
                               : Dom();
        // With shapes A, B and C built, A becomes the record and B and C go into its children.
        // While the record is still null, the next shape takes its place.
        if (record.isNull()) {
            record = std::move(element);
        } else {
            if (!record["children"].isArray())
                record["children"] = Dom::Array();
            record["children"].append(std::move(element));
        }
    }
    // The edits add themselves to the grip's own record after the shapes; a grip without shapes
    // has already returned above, so its edits are not reported.
    for (const auto& list : m_mtbEdits)
        for (const auto& edit : list)
            edit->toDom(record);
    return record;
}

} // namespace kvon
