/*
 * Loads a road or railway with the features adjoining its two ends, hands their lines and lengths
 * to the base gizmo in the local frame and keeps toolbar, labels and hint in step with the
 * selection and the drag. A successful initialize must come first, since it sets the database and
 * ids that the later lookups and writes use. Typed lengths go to the base gizmo through KeyTest,
 * while onTransitionLengthChanged writes a length to the row and then reports the area to redraw.
 * Labels and hint are refreshed on each gizmo update until the gizmo is done.
 */
#include "TransitionLengthEditGizmo.h"

#include <Framework/KvonApplication.h>
#include <Framework/KvonMainWindow.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/RoadTransitions.h>
#include <Framework/Tools/DrawTools/DisplayLengthEdit.h>

#include <UIPlatform/API/PropertyFormatStringUtils.h>

#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/TransportationBase.h>
#include <Oriv_Flarex/Label2D.h>
#include <Oriv_MarrowUI/MarrowUIWrapper.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_UiComponents/MiniToolBar.h>
#include <Oriv_UiComponents/MiniToolBarEdit.h>
#include <Oriv_Visualization/ICanvas.h>

#include <Styles/StreetStyle.h>
#include <Styles/StyleManager.h>

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace kvon {

// The frame is kept as a bare pointer and must outlive the gizmo. It may be null, in which case
// model coordinates are used as local ones.
TransitionLengthEditGizmo::TransitionLengthEditGizmo(ICanvas* canvas, const LocalCS* localCS)
    : TransitionLengthGizmo(canvas, localCS)
    , m_frame(localCS)
{
}

TransitionLengthEditGizmo::~TransitionLengthEditGizmo()
{
    // The labels belong to the canvas and have to be removed by id. The hint and the toolbar are
    // held by QPointer, which is null if their parent widget has already destroyed them, so the
    // deletes cannot hit them twice.
    clearAnnotations();
    delete m_hint.data();
    delete m_toolBar.data();
}

// Returns null when a link from application to style manager is missing, when the id is empty or
// when the style is of another kind, so callers have to handle a null style.
const TransportationStyle* TransitionLengthEditGizmo::styleOf(const std::wstring& styleId)
{
    KvonApplication* app = KvonApplication::Instance();
    KvonDocument* doc = app ? app->ActiveDocument() : nullptr;
    KvonModel* model = doc ? doc->Model() : nullptr;
    MarrowUIWrapper* wrapper = model ? model->GetStyleUIWrapper() : nullptr;
    const StyleManager* styles = wrapper ? wrapper->getStyleManager() : nullptr;
    if (!styles || styleId.empty())
        return nullptr;
    return dynamic_cast<const TransportationStyle*>(styles->styleCache().getStyle(styleId, StyleType(0), false));
}

// Built anew on each call from the current m_db, so initialize has to set m_db before anything
// here is asked.
RoadTransitions TransitionLengthEditGizmo::transitions() const
{
    return RoadTransitions(m_db, [](const std::wstring& styleId) { return RoadTransitions::FactsOf(styleOf(styleId)); });
}

bool TransitionLengthEditGizmo::initialize(const ClassFeatureID& feature, Database* db)
{
    if (!RoadTransitions::IsRoadOrRailway(db, feature))
        return false;
    TransportationBase row(db, feature.classID);
    if (!row.isValid() || !row.hasTransitionLengths() || !row.queryID(feature.featureID)
        || RoadTransitions::IsConstrainedDefinitionFeature(row))
        return false;
    GeometryBuffer geometry;
    if (!row.getGeometryBuffer(geometry) || geometry.point_count() < 2)
        return false;
    // Set only after the checks above, so a feature refused there leaves the previous road in
    // place. Both must be set before findAdjoining, which reads them to look for the neighbours.
    m_roadId = feature;
    m_db = db;

    clearAnnotations();
    delete m_hint.data();
    const Adjoining start = findAdjoining(geometry.GetPoint(0));
    const Adjoining end = findAdjoining(geometry.GetPoint(geometry.point_count() - 1));
    m_adjoining[0] = start.id;
    m_adjoining[1] = end.id;
    for (int side = 0; side < 2; ++side) {
        m_adjoiningExtent[side] = BBox2d();
        for (const Vec3f& p : side == 0 ? start.line : end.line)
            m_adjoiningExtent[side].extend(Vec2d(p.x, p.y));
    }

    // Stands in for a length the row does not hold; each end falls back on its own, so one stored
    // length is kept while the other takes the default.
    const double fallback = transitions().defaultLengthOf(row);
    const std::pair<float, float> lengths(float(row.getTransitionLengthAtStart().value_or(fallback)),
                                          float(row.getTransitionLengthAtEnd().value_or(fallback)));

    std::vector<Vec3f> points;
    m_roadExtent = BBox2d();
    for (size_t i = 0; i < geometry.point_count(); ++i) {
        // The shift into the local frame is done in double before narrowing to float, since large
        // model coordinates would lose precision as floats.
        const Vec3d local = m_frame ? m_frame->world2LocalPoint(geometry.GetPoint(i)) : geometry.GetPoint(i);
        m_roadExtent.extend(Vec2d(local.x, local.y));
        points.emplace_back(float(local.x), float(local.y), float(local.z));
    }
    const TransportationStyle* style = styleOf(row.getCurrentStyle());
    const StreetStyle* street = dynamic_cast<const StreetStyle*>(style);
    float width = 10.0f;
    if (street) {
        // The width is the sum over the tracks of all buckets: tracks of 3.5, 3.5 and 2 give 9.
        // Other styles, and streets whose tracks add up to nothing, keep the 10 above, so the
        // width is never zero.
        double total = 0.0;
        for (const StreetStyle::Bucket& bucket : street->buckets)
            for (const StreetStyle::Track& track : bucket.tracks)
                total += track.width;
        if (total > 0.0)
            width = float(total);
    }
    initGeometry(points, start.line, end.line, geometry.Is3D(), lengths,
                 {float(start.id.isValid() ? start.length : 0.0), float(end.id.isValid() ? end.length : 0.0)},
                 width);
    // Nothing to edit without a transition at either end.
    return hasTransitionAtStart() || hasTransitionAtEnd();
}

TransitionLengthEditGizmo::Adjoining TransitionLengthEditGizmo::findAdjoining(const Vec3d& point) const
{
    Adjoining found;
    RoadTransitions::Adjoining adjoining = transitions().adjoiningAt(m_roadId, point);
    if (!adjoining.id.isValid())
        return found;
    found.id = adjoining.id;
    found.startTouches = adjoining.startTouches;
    found.length = adjoining.length;
    const GeometryBuffer& other = adjoining.geometry;
    for (size_t i = 0; i < other.point_count(); ++i) {
        // The line is stored starting at the touching end, whichever way the other feature was
        // drawn. With four points and its last one touching, i = 0, 1, 2, 3 reads points 3, 2, 1,
        // 0.
        const size_t k = found.startTouches ? i : other.point_count() - 1 - i;
        const Vec3d local = m_frame ? m_frame->world2LocalPoint(other.GetPoint(k)) : other.GetPoint(k);
        found.line.emplace_back(float(local.x), float(local.y), float(local.z));
    }
    return found;
}

bool TransitionLengthEditGizmo::hasTransition(int side) const
{
    return transitions().differsInCrossSection(m_roadId, m_adjoining[side]);
}

bool TransitionLengthEditGizmo::hasTransitionAtStart()
{
    return hasTransition(0);
}

bool TransitionLengthEditGizmo::hasTransitionAtEnd()
{
    return hasTransition(1);
}

void TransitionLengthEditGizmo::onSelectedTransitionChanged()
{
    // The toolbar is rebuilt for each selection, so the old one goes first, also when nothing is
    // selected any more. Deleting it clears the QPointer, which makes KeyTest and
    // updateMiniToolBar ignore it.
    delete m_toolBar.data();
    if (getSelectedTransition() < 0)
        return;
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!app || !view)
        return;
    auto* bar = new MiniToolBar(app->MainWindow(), view, QStringLiteral("TransitionLengthEdit"));
    m_toolBar = bar;
    bar->init(app->UserSettings());
    bar->addLabel(QCoreApplication::translate("kvon::TransitionLengthEditGizmo",
                                              "Transition length within selected road:"));
    MiniToolBarEdit* edit = NewDisplayLengthEdit(QStringLiteral("TransitionLengthEdit"), UT_Length, true);
    edit->setRangeInMetres(0.0, std::numeric_limits<double>::max(),
                           QCoreApplication::translate(nullptr, "Enter a non-negative value"));
    bar->addEdit(edit);
    m_lengthEdit = edit;
    bar->show();
    // Comes last because it needs both the bar and the edit; it places the bar and fills in the
    // current length.
    updateMiniToolBar();
}

void TransitionLengthEditGizmo::updateMiniToolBar()
{
    const int selected = getSelectedTransition();
    if (selected < 0 || !m_toolBar || !m_lengthEdit || geometry().size() < 2)
        return;
    const Vec3d at = local2Screen(getCylinderCenter(selected));
    // Centred under the handle: a bar 200 wide with the handle at x = 400 starts at x = 300, 30
    // pixels further down.
    m_toolBar->setScreenPos(int(at.x - m_toolBar->width() / 2.0), int(at.y + 30.0), false);
    // Not while the user types into it.
    if (!m_lengthEdit->hasFocus())
        m_lengthEdit->setMetres(selected == Start ? getTransitionLengths().first : getTransitionLengths().second);
}

bool TransitionLengthEditGizmo::KeyTest(int key)
{
    const int selected = getSelectedTransition();
    // Other keys, and Return or Enter without a toolbar or a selected end, are left to others.
    // Past this test the key counts as handled even if the length stays the same.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !m_toolBar || (selected != Start && selected != End))
        return false;
    if (KvonApplication* app = KvonApplication::Instance())
        m_toolBar->save(app->UserSettings());
    // A refused entry reads back the last accepted value: the current
    // length, which is no change.
    const double typed = m_lengthEdit ? m_lengthEdit->metres() : std::nan("");
    const float current = selected == Start ? getTransitionLengths().first : getTransitionLengths().second;
    // The typed value is narrowed to float before comparing because the current length is a float.
    // Typing 100.1 over a stored 100.1 would otherwise differ by about 1.5e-6 and count as a
    // change. The NaN used when the edit is gone fails the finite test.
    if (std::isfinite(typed) && typed >= 0.0 && std::fabs(float(typed) - current) > 1e-6f)
        changeTransitionLengths(selected, float(typed));
    return true;
}

void TransitionLengthEditGizmo::onTransitionLengthChanged(int type, float length)
{
    if (!m_db || !m_roadId.isValid())
        return;
    TransportationBase row(m_db, m_roadId.classID);
    if (!row.queryID(m_roadId.featureID))
        return;
    const bool set = type == Start ? row.setTransitionLengthAtStart(length) : row.setTransitionLengthAtEnd(length);
    // The callback runs only after the row was written, so a failed write commits nothing.
    if (!set || !row.update())
        return;
    // The adjoining feature's ribbon blends into this one's at that end, so
    // it is drawn again too.
    BBox2d region = m_roadExtent;
    // The type doubles as an index here, so Start and End must match sides 0 and 1.
    if (type == Start || type == End)
        region.extend(m_adjoiningExtent[type]);
    if (m_callback)
        m_callback(QStringLiteral("Change Transition Length"), {short(m_roadId.classID)}, region, *this);
}

void TransitionLengthEditGizmo::clearAnnotations()
{
    AnnoAPI* anno = canvas() ? canvas()->getAnnoAPI() : nullptr;
    // The ids are reset even without a canvas, so no stale id is updated or removed later.
    for (AnnoID* id : {&m_adjoiningAnno[0], &m_adjoiningAnno[1], &m_totalAnno[0], &m_totalAnno[1]}) {
        if (anno && *id != AnnoAPI::InvalidID)
            anno->removeAnno(*id);
        *id = AnnoAPI::InvalidID;
    }
}

Vec3d TransitionLengthEditGizmo::onTerrainWorld(const Vec3f& local) const
{
    Vec3f placed = local;
    findElevationLocal(placed);
    return localToWorld(Vec3d(placed.x, placed.y, placed.z));
}

// Turns the start-to-end direction a quarter clockwise in plan and scales it to half the width.
// For a direction of (3, 4) and a width of 10, right is (4, -3) and left its opposite. Without a
// plan length there is no direction, and both results are the point itself.
std::pair<Vec3f, Vec3f> TransitionLengthEditGizmo::sidePoints(const Vec3f& at) const
{
    const Vec3f along = getEndPoint() - getStartPoint();
    const float plan = std::hypot(along.x, along.y);
    if (!(plan > 0.0f))
        return {at, at};
    const float half = getStyleWidth() / 2.0f;
    // Across the plan direction; the terrain gives the heights later.
    const Vec3f right(along.y / plan * half, -along.x / plan * half, 0.0f);
    return {at + right, at - right};
}

void TransitionLengthEditGizmo::updateAnnotations(int side)
{
    AnnoAPI* anno = canvas() ? canvas()->getAnnoAPI() : nullptr;
    if (!anno)
        return;
    // Labels exist only while a handle is rolled and only at an end with a neighbour; the first
    // update after the drag removes them.
    if (!m_adjoining[side].isValid() || !rollGizmoIsDragged()) {
        for (AnnoID* id : {&m_adjoiningAnno[side], &m_totalAnno[side]})
            if (*id != AnnoAPI::InvalidID)
                anno->removeAnno(*id);
        m_adjoiningAnno[side] = m_totalAnno[side] = AnnoAPI::InvalidID;
        return;
    }
    const double a = side == 0 ? getAdjTransitionLengths().first : getAdjTransitionLengths().second;
    const double t = side == 0 ? getTransitionLengths().first : getTransitionLengths().second;
    const auto text = [](double value) {
        return PropertyFormatStringUtils::getConvertedAndFormattedDistance(value, true, false).toStdWString();
    };
    std::vector<Vec3d> along;
    for (const Vec3f& p : side == 0 ? getCroppedPolylineStart() : getCroppedPolylineEnd())
        along.push_back(onTerrainWorld(p));
    AnnoConfig config;
    config.style = 0;
    config.alignmentMode = 1;
    if (along.size() >= 2) {
        // Added once per drag, then only moved and rewritten on later updates, so labels do not
        // pile up.
        if (m_adjoiningAnno[side] == AnnoAPI::InvalidID)
            m_adjoiningAnno[side] = anno->addAnno(config, along.front(), along.back(), true);
        anno->updatePosition(m_adjoiningAnno[side], along);
        anno->updateContent(m_adjoiningAnno[side], text(a));
    }
    const auto [right, left] = sidePoints(side == 0 ? getStartPoint() : getEndPoint());
    const Vec3d r = onTerrainWorld(right), l = onTerrainWorld(left);
    // Of the two road sides the one with the smaller model y takes the label.
    const Vec3d at = r.y < l.y ? r : l;
    // The lengths are added before formatting: 12 on the neighbour and 20 on this road are shown
    // as a total of 32, in display units.
    const std::wstring total
        = QCoreApplication::translate("TransitionLengthEditGizmo", "Total Transition Length: ").toStdWString()
          + text(a + t);
    if (m_totalAnno[side] == AnnoAPI::InvalidID)
        m_totalAnno[side] = anno->addAnno(config, at);
    anno->updatePosition(m_totalAnno[side], at);
    anno->updateContent(m_totalAnno[side], total);
}

void TransitionLengthEditGizmo::updateHint()
{
    const bool start = startIsSelectedOrHovered(), end = endIsSelectedOrHovered();
    // The hint gives way once the drag it invites has begun, and is created again at the next
    // hover or selection.
    if ((!start && !end) || rollGizmoIsDragged()) {
        delete m_hint.data();
        return;
    }
    KvonApplication* app = KvonApplication::Instance();
    KvonView* view = app ? app->ActiveDocumentView() : nullptr;
    if (!view)
        return;
    const QString text = QCoreApplication::translate("TransitionLengthEditGizmo", "Drag to adjust transition length.");
    if (!m_hint)
        m_hint = new Label2D(view, text, 14.5f, 0, 0, true);
    m_hint->setText(text, 14.5f);
    const auto [right, left] = sidePoints(getCylinderCenter(start ? Start : End));
    const Vec3d r = local2Screen(right), l = local2Screen(left);
    // Screen y grows downwards, so the larger y is the lower side. When both ends qualify, the
    // start gets the hint.
    const Vec3d lower = r.y > l.y ? r : l;
    m_hint->setPosition(int(lower.x), int(lower.y + 50.0));
    m_hint->show();
}

bool TransitionLengthEditGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (!IsDone()) {
        updateAnnotations(0);
        updateAnnotations(1);
        updateHint();
    }
    return TransitionLengthGizmo::onGizmoUpdate(mouseX, mouseY, time);
}

} // namespace kvon
