/*
 * Turns mouse drags, typed stations and list picks into one path location, m_location, and asks
 * the path object to accept it. The path locates and snaps a candidate, then commits or refuses
 * it. A commit refreshes the stored initial position and station, which are what a refusal falls
 * back to. Drawing is separate: onGizmoUpdate rebuilds the shape from m_location, so the input
 * code only has to change that. A drag runs press, moves, release, with m_dragging and m_moved
 * carrying its state between the handlers.
 */
#include "ComponentRangeGripBase.h"

#include "DesignGeometryScreenScale.h"

#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>
#include <Framework/Tools/DrawTools/DrawToolBase.h>
#include <Framework/Tools/DrawTools/DisplayStationEdit.h>

#include <Oriv_Flarex/Label2D.h>
#include <Oriv_UiComponents/ExtendedComboBox.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_UiComponents/StationMiniToolBarEdit.h>
#include <Oriv_VisAPI/MouseEvent.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QCoreApplication>

#include <cmath>

namespace kvon {

namespace {

const Color crgOrange(0xFA, 0x96, 0x28, 0xFF);

// The translation context is a fixed string that differs from the class name, so changing it would
// break the lookup of existing translations.
QString crgText(const char* text)
{
    return QCoreApplication::translate("kvon::ComponentRangeGrip", text);
}

} // namespace

ComponentRangeGripBase::ComponentRangeGripBase(NavToolBase* tool, const LocalCS* localCS, IComponentRangeGrip* path,
                                               const std::pair<Vec3d, double>& initial, std::shared_ptr<void> item,
                                               MTBOptions options)
    : GripGizmo(tool, localCS, Vec3f(), -1, false, 0)
    , m_options(options)
    , m_normalColor(0, 0, 0, 255)
    , m_path(path)
    , m_item(std::move(item))
    , m_initialPosition(initial.first)
    , m_initialStation(initial.second)
{
    // Runs last because it needs the path, the item and the initial position from the initialiser
    // list.
    initialize();
}

ComponentRangeGripBase::~ComponentRangeGripBase()
{
    // A grip destroyed in mid-drag would leave the closed hand on the view, so the saved cursor is
    // put back here as well as on release.
    KvonView* view = gripTool() ? gripTool()->View() : nullptr;
    if (view && m_cursorSaved)
        view->setCursor(m_savedCursor);
    // The QPointer reads null once the label has been destroyed elsewhere, and deleting null does
    // nothing.
    delete m_label.data();
}

Dom ComponentRangeGripBase::GetDom(const GDCallback& callback, const std::string& name, bool) const
{
    if (!callback)
        return Dom();
    return callback(shapeValid(m_shapeId) ? shapeHotSpot(m_shapeId) : Vec3f(), name,
                    metaObject()->className(), nullptr);
}

void ComponentRangeGripBase::initialize()
{
    setToInitialPos();
    setAutoHighlightEnabled(false);
}

void ComponentRangeGripBase::setToInitialPos()
{
    if (m_path)
        m_path->locatePoint(m_item.get(), m_initialPosition, m_location);
    // Assigned after the projection, so the stored station wins over the one locatePoint works out
    // from the position.
    m_location.station = m_initialStation;
}

void ComponentRangeGripBase::updateInitialPos(const Vec3d& position, double station)
{
    m_initialPosition = position;
    m_initialStation = station;
}

Vec3d ComponentRangeGripBase::getGripLocalPos(const PathLocationData& location)
{
    // The right-hand normal of (dx, dy) is (dy, -dx), divided by the length because the direction
    // need not be a unit vector. For direction (0, 2) and offset 3, x grows by 3 * 2 / 2 = 3 and y
    // stays. A negative offset goes left; a zero direction has no side, so the path point is
    // returned unmoved.
    Vec3d p(location.x, location.y, location.z);
    const double length = std::hypot(location.dx, location.dy);
    if (length > 0.0) {
        p.x += location.sideOffset * location.dy / length;
        p.y -= location.sideOffset * location.dx / length;
    }
    return p;
}

float ComponentRangeGripBase::scaleFactor(float screenScale)
{
    // The branches meet at 2.5, since 0.4 * 2.5 = 1, so the size does not jump there; a scale of 5
    // gives 2.
    return screenScale < 2.5f ? 1.0f : 0.4f * screenScale;
}

bool ComponentRangeGripBase::IsSelected() const
{
    return Gizmo3D::IsSelected();
}

void ComponentRangeGripBase::SetSelected(bool selected)
{
    GripGizmo::SetSelected(selected);
    if (m_path)
        m_path->setSelected(m_item.get(), selected);
}

bool ComponentRangeGripBase::isGizmoHit(const MouseEvent& event)
{
    ObjectInfo pick;
    return hitTest(Vec2f(event.x, event.y), 2, pick) && hit(pick);
}

bool ComponentRangeGripBase::OnMouseButtonDown(const MouseEvent& event)
{
    if (event.button != Qt::LeftButton || !m_path)
        return false;
    // A left press that misses the grip drops its selection but still returns false, leaving the
    // event unclaimed.
    if (!isGizmoHit(event)) {
        if (IsSelected())
            SetSelected(false);
        return false;
    }
    if (KvonView* view = gripTool() ? gripTool()->View() : nullptr) {
        // Must be read before the closed hand replaces it; the flag tells the release and the
        // destructor that there is a cursor to give back.
        m_savedCursor = view->cursor();
        m_cursorSaved = true;
        view->setCursor(Qt::ClosedHandCursor);
    }
    setSelectionColor(crgOrange);
    if (!IsSelected())
        SetSelected(true);
    // Snapped in place at the press, because a release without any move still commits m_location.
    m_path->snapLocation(m_item.get(), m_location);
    if (m_options.trackGrip)
        UpdateToolBar();
    m_dragging = true;
    m_path->setDragging(m_item.get(), true);
    return true;
}

bool ComponentRangeGripBase::OnMousePosition(const MouseEvent& event)
{
    setHighlighting(isGizmoHit(event) ? crgOrange : m_normalColor);
    // Kept on every move, dragging or not, because UpdateToolBarPos places the toolbar from it.
    m_lastMousePos = Vec2f(event.x, event.y);
    // A press alone is not a move: this turns true at the first pointer move of a drag and the
    // release clears it.
    if (m_dragging)
        m_moved = true;
    if (m_moved) {
        moveGizmo(event.x, event.y);
        if (m_options.trackGrip)
            UpdateToolBar();
    }
    return m_moved;
}

bool ComponentRangeGripBase::moveGizmo(float x, float y)
{
    NavToolBase* tool = gripTool();
    Vec3d world;
    if (!tool || !m_path || !tool->HitTestTerrain(x, y, world))
        return false;
    // Works on a copy, so when the pointer misses the terrain or the path refuses the point,
    // m_location keeps the last good place and the drag can go on. An accepted place is applied at
    // once, while the commit waits for OnMouseButtonUp.
    PathLocationData moved = m_location;
    if (!m_path->locatePoint(m_item.get(), tool->world2LocalEditCS_D(world), moved)
        || !m_path->snapLocation(m_item.get(), moved))
        return false;
    m_location = moved;
    m_path->applyLocation(m_item.get(), m_location);
    return true;
}

void ComponentRangeGripBase::revert()
{
    setToInitialPos();
}

bool ComponentRangeGripBase::OnMouseButtonUp(const MouseEvent&)
{
    if (!m_dragging || !m_path)
        return false;
    if (KvonView* view = gripTool() ? gripTool()->View() : nullptr; view && m_cursorSaved)
        view->setCursor(m_savedCursor);
    m_path->setDragging(m_item.get(), false);
    // Cleared before the commit, so isDragging is already false for code the commit calls.
    m_dragging = m_moved = false;
    if (m_path->commitLocation(m_item.get(), m_location, false))
        updateInitialPos(getGripLocalPos(m_location), m_location.station);
    else
        revert();
    if (m_options.trackGrip)
        UpdateToolBar();
    return true;
}

bool ComponentRangeGripBase::setToStation(double station)
{
    if (!m_path)
        return false;
    // The present side offset is passed along with the station. A failed lookup touches only this
    // copy, so the grip stays where it is and the message appears.
    PathLocationData located = m_location;
    if (!m_path->locateStation(m_item.get(), station, m_location.sideOffset, located)) {
        if (m_label) {
            m_label->setText(crgText("Invalid location"), 14.5f);
            m_label->setVisible(true);
        }
        return false;
    }
    if (m_label)
        m_label->setVisible(false);
    m_location = located;
    m_path->snapLocation(m_item.get(), m_location);
    // A refused commit still returns true: the grip reverts and the station field shows the
    // restored station. False is left for a missing path or a station that cannot be located.
    if (m_path->commitLocation(m_item.get(), m_location, true))
        updateInitialPos(getGripLocalPos(m_location), m_location.station);
    else
        revert();
    if (m_options.trackGrip) {
        UpdateToolBar();
        NavToolBase* tool = gripTool();
        if (ICanvas* canvas = tool ? tool->canvas() : nullptr) {
            // A typed or picked station moves the grip away from the pointer, so the bar is placed
            // from the grip's own position projected to the screen, not from m_lastMousePos.
            const Vec3d screen = canvas->world2Screen(tool->localEdit2World_D(getGripLocalPos(m_location)));
            updateToolBarPosImpl(float(screen.x), float(screen.y));
        }
    }
    if (m_stationEdit)
        m_stationEdit->setValue(m_location.station);
    return true;
}

bool ComponentRangeGripBase::onGizmoUpdate(float, float, double)
{
    if (IsDone())
        return false;
    // Rebuilding on each update is what makes a change to m_location visible.
    updateGripShape();
    SetSize(1.0f, 1.0f, 1.0f);
    return true;
}

bool ComponentRangeGripBase::getCustomizedShape(const PathLocationData&, std::shared_ptr<SceneGraph>&)
{
    return false;
}

bool ComponentRangeGripBase::updateGripShape()
{
    // The old shape has to go first, or each update would add one more.
    if (m_shapeId >= 0)
        removeShape(m_shapeId);
    m_shapeId = -1;
    std::shared_ptr<SceneGraph> graph;
    // A custom shape is placed by the gizmo position and is not scaled here. The default box keeps
    // the gizmo at the origin and gets both its place and its size from the shape matrix set in
    // scaleGizmo.
    if (getCustomizedShape(m_location, graph) && graph) {
        m_shapeId = addShape(graph, 0, std::string());
        const Vec3d p = getGripLocalPos(m_location);
        SetPosition(Vec3f(float(p.x), float(p.y), float(p.z)));
        return true;
    }
    SetPosition(Vec3f());
    auto box = std::make_shared<SceneGraph>();
    m_normalColor = Color(0, 0, 0, 255);
    box->addShape(SimpleShapes::CreateBox(Vec3f(), Vec3f(1.0f, 1.0f, 1.0f), m_normalColor));
    m_shapeId = addShape(box, 0, std::string());
    scaleGizmo();
    return true;
}

float ComponentRangeGripBase::computeScreenScale() const
{
    NavToolBase* tool = gripTool();
    auto* draw = dynamic_cast<DrawToolBase*>(tool);
    // A tool that is not a DrawToolBase still gets a scale, with null in place of Gen(); without a
    // tool the scale is 1.
    return tool ? DesignGeometryScreenScale::AtViewTarget(*tool, draw ? draw->Gen() : nullptr) : 1.0f;
}

void ComponentRangeGripBase::scaleGizmo()
{
    Mat4f placed = Mat4f::identity();
    // Reset on failure, since a failed call may already have written into the matrix.
    if (!m_path || !m_path->gripMatrix(m_item.get(), m_location, placed))
        placed = Mat4f::identity();
    const float k = scaleFactor(computeScreenScale());
    setShapeMatrix(m_shapeId, placed * Mat4f::scaling(Vec3f(k, k, k)));
}

// ---------------------------------------------------------------- toolbar

bool ComponentRangeGripBase::SetupToolBar()
{
    MiniToolBar* bar = miniToolBar();
    if (!bar)
        return false;
    if (m_options.showStation) {
        bar->addLabel(crgText("Station:"));
        m_stationEdit = NewDisplayStationEdit(false);
        bar->addEdit(m_stationEdit);
        // textEdited fires for the user's typing but not for text set from code, so filling the
        // length field does not call syncStation back and the two fields cannot chase each other.
        connect(m_stationEdit, &QLineEdit::textEdited, this, [this] { syncLength(); });
    }
    if (m_options.showLength) {
        bar->addLabel(crgText("Length:"));
        m_lengthEdit = NewDisplayLengthEdit(QStringLiteral("Length"), UT_Length, false);
        bar->addEdit(m_lengthEdit);
        connect(m_lengthEdit, &QLineEdit::textEdited, this, [this] { syncStation(); });
    }
    if (m_options.showTransitionLength) {
        bar->addLabel(crgText("Transition Length:"));
        m_lengthEdit = NewDisplayLengthEdit(QStringLiteral("Length"), UT_Length, false);
        bar->addEdit(m_lengthEdit);
        connect(m_lengthEdit, &QLineEdit::textEdited, this, [this] { syncStation(); });
    }
    if (m_options.showAlignTo) {
        bar->addLabel(crgText("Align to:"));
        m_alignToList = new ExtendedComboBox(bar);
        bar->addWidget(m_alignToList);
        // Filled before the connection is made, so setting up the list cannot commit a station.
        refreshDropDownList();
        connect(m_alignToList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ComponentRangeGripBase::dropdownIndexChanged);
    }
    KvonView* view = gripTool() ? gripTool()->View() : nullptr;
    if (!m_label && view) {
        m_label = new Label2D(view, QString(), 14.5f, 0, 0, false);
        m_label->setAlignment(1, 1);
    }
    return true;
}

void ComponentRangeGripBase::UpdateToolBarImpl()
{
    if (m_options.showStation && m_stationEdit)
        m_stationEdit->setValue(m_location.station);
    if ((m_options.showLength || m_options.showTransitionLength) && m_lengthEdit)
        m_lengthEdit->setMetres(m_location.length);
    updateDropDownListState();
}

void ComponentRangeGripBase::UpdateToolBarPos()
{
    updateToolBarPosImpl(m_lastMousePos.x, m_lastMousePos.y);
}

void ComponentRangeGripBase::updateToolBarPosImpl(float x, float y)
{
    // Fractions are cut off, so pointer (100.7, 50.2) puts the bar at (110, 55) and the label at
    // (105, 95). A move that ends on the same pixel does not place the bar again.
    const QPoint at(int(x) + 10, int(y) + 5);
    if (MiniToolBar* bar = miniToolBar(); bar && at != m_lastToolBarPos) {
        bar->setScreenPos(at.x(), at.y(), false);
        m_lastToolBarPos = at;
    }
    if (m_label) {
        m_label->setPosition(int(x) + 5, int(y) + 45);
        m_label->setVisible(false);
    }
}

bool ComponentRangeGripBase::UpdateValues()
{
    // Only the station is read: a typed length gets here through syncStation, which has already
    // written the matching station into this field.
    if (!m_stationEdit)
        return false;
    // Ends the drag state, so the next mouse move does not pull the grip off the typed station.
    m_dragging = m_moved = false;
    const double typed = m_stationEdit->getValue();
    if (std::isnan(typed) || typed == m_location.station)
        return false;
    if (setToStation(typed)) {
        if (m_lengthEdit)
            m_lengthEdit->setMetres(m_location.length);
        updateDropDownListState();
    }
    return true;
}

void ComponentRangeGripBase::ClearToolBar()
{
    delete m_label.data();
    if (m_alignToList)
        disconnect(m_alignToList, nullptr, this, nullptr);
    // Nulled before the base clears the bar, so code that runs during the clearing finds no field
    // and skips it.
    m_stationEdit = nullptr;
    m_lengthEdit = nullptr;
    m_alignToList = nullptr;
    // A new bar has never been placed.
    m_lastToolBarPos = QPoint();
    GripGizmo::ClearToolBar();
}

// ---------------------------------------------------------------- align to

void ComponentRangeGripBase::enableDropDownList(bool enable)
{
    if (m_options.showAlignTo && m_alignToList)
        m_alignToList->setEnabled(enable);
}

void ComponentRangeGripBase::refreshDropDownList()
{
    if (!m_options.showAlignTo || !m_alignToList)
        return;
    std::vector<std::pair<std::wstring, double>> targets;
    if (m_path)
        m_path->alignTargets(m_item.get(), targets);
    // Filling and selecting would otherwise emit currentIndexChanged, and dropdownIndexChanged
    // would commit a station nobody picked.
    const QSignalBlocker blocker(m_alignToList);
    m_alignToList->clear();
    m_alignToList->addItem(QString(), -1.0);
    int current = -1;
    for (const auto& [name, station] : targets) {
        m_alignToList->addItem(QString::fromStdWString(name), station);
        const double d = station - m_location.station;
        // A squared distance of 1e-8 lets stations within 0.0001 match, and the first match wins.
        // The entry was just appended, so its index is count() - 1.
        if (current < 0 && d * d <= 1e-8)
            current = m_alignToList->count() - 1;
    }
    m_alignToList->setCurrentIndex(current);
    m_alignToList->setEnabled(!targets.empty() && current < 0);
}

void ComponentRangeGripBase::updateDropDownListState()
{
    if (!m_options.showAlignTo || !m_alignToList || m_alignToList->count() == 0)
        return;
    // The empty entry's -1 is no station.
    int found = m_alignToList->fuzzyFindDoubleData(m_location.station);
    if (found == 0)
        found = -1;
    const QSignalBlocker blocker(m_alignToList);
    m_alignToList->setCurrentIndex(found);
    m_alignToList->setEnabled(found < 0);
}

void ComponentRangeGripBase::dropdownIndexChanged(int index)
{
    // Index 0 is the empty entry and -1 means no selection, so neither names a target.
    if (!m_options.showAlignTo || !m_alignToList || index <= 0)
        return;
    bool number = false;
    const double station = m_alignToList->itemData(index).toDouble(&number);
    if (!number)
        return;
    m_dragging = m_moved = false;
    if (setToStation(station)) {
        syncLength();
        updateDropDownListState();
    }
}

bool ComponentRangeGripBase::bothFieldsShown() const
{
    return m_options.showStation && m_stationEdit && m_lengthEdit && m_path
           && (m_options.showLength || m_options.showTransitionLength);
}

// Typing in one field shows what it gives in the other; nothing is committed.
void ComponentRangeGripBase::syncLength()
{
    // The result lands in a copy, so typing leaves the grip in place until UpdateValues takes the
    // station.
    PathLocationData copy = m_location;
    if (bothFieldsShown() && !std::isnan(m_stationEdit->getValue())
        && m_path->lengthForStation(m_item.get(), m_stationEdit->getValue(), copy))
        m_lengthEdit->setMetres(copy.length);
}

void ComponentRangeGripBase::syncStation()
{
    PathLocationData copy = m_location;
    // NaN means the field holds no usable number; the station field then keeps its value.
    if (bothFieldsShown() && !std::isnan(m_lengthEdit->metres())
        && m_path->stationForLength(m_item.get(), m_lengthEdit->metres(), copy))
        m_stationEdit->setValue(copy.station);
}

} // namespace kvon
