/*
 * Surrounds the transformable features of the selection with a wire box and grips for turning,
 * scaling and moving, and turns a finished drag into one call on the Operations object. The
 * constructor collects the features, derives from their types which grips are allowed and then
 * builds the box, in that order, since each step reads the result of the one before. The box is
 * measured by opening an edit on the features, the same mechanism that previews a drag, so the two
 * must not overlap. While the mouse moves only matrices change; the release ends the edit and
 * commits, and Escape drops the preview. Each frame measures again if the scene has changed and
 * refits the grips and wire to the screen.
 */
#include "BBoxGizmo.h"

#include <Framework/Graphs/MatrixFunctions.h>
#include <Framework/KvonDocument.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Tools/DrawTools/DensityGizmo.h>
#include <Framework/Tools/DrawTools/EditGizmoBase.h>
#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/GizmoScreenScale.h>
#include <Framework/Tools/DrawTools/GizmoVerticalElevation.h>
#include <Framework/Tools/DrawTools/RotationGrip.h>
#include <Framework/Tools/DrawTools/ScalingGrip.h>
#include <Framework/Tools/DrawTools/TriadGizmoMover.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_CoreAPI/MarkupSelector.h>
#include <Oriv_CoreAPI/TransportationUnitSupport.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Json/Dom.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_ModelCore/ISiteDesignFrameworkService.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Services/DynamicServiceManager.h>
#include <Oriv_VisAPI/SceneGraph.h>
#include <Oriv_VisAPI/SimpleShapes.h>
#include <Oriv_Visualization/GizmoManager.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvon {

namespace {

// The class types that play a part here: counted apart from the ordinary
// features (104), neutral to scaling (105), never hosting the triad (228).
constexpr ClassType bboxMarkupType = ClassType_ComponentRoad;
constexpr ClassType bboxNeutralType = ClassType_PointCloud;
constexpr ClassType bboxTriadHostlessType = ClassType_Abutment;

// Grips need room: on a box smaller on screen than the triad's reach (three
// grip units of 20 pixels) they would cover the very features they edit, so
// such a box shows its wire edges alone until it is seen larger.
constexpr double bboxGripRoom = 60.0;
// The wire's edges in grip units: 1.5 pixels.
constexpr float bboxWireWidth = 0.075f;

// The markups a feature was made from come along with it (they are not
// drawn) and are counted apart like the component roads.
bool bboxIsMarkup(ClassType type)
{
    return type == bboxMarkupType || type == ClassType_Markup;
}

// Types whose features may keep scaling when they show an instanced model.
bool bboxIsInstancingType(ClassType type)
{
    return IsListedFeatureClassType(type);
}

} // namespace

// The base operations stand in when the constructor is given none: they report no scaling and no
// model instances, and the two commands only log a warning.
BBoxGizmo::Operations::~Operations() = default;

bool BBoxGizmo::Operations::SupportsScaling(const ObjectInfo&) const
{
    return false;
}

bool BBoxGizmo::Operations::UsesModelInstance(const ObjectInfo&) const
{
    return false;
}

// The row is ignored here, but an override receives it already positioned on the feature, as
// readStoredFootprint calls this inside its read loop.
bool BBoxGizmo::Operations::UsesModelInstanceOnRow(const ObjectInfo& feature, const CityFeature&) const
{
    return UsesModelInstance(feature);
}

bool BBoxGizmo::Operations::HasPointGeometry(const ObjectInfo&) const
{
    return false;
}

double BBoxGizmo::Operations::FeatureSpacing(const ObjectInfo&) const
{
    // NaN compares unequal to 0.0, so an unknown spacing does not count as the zero spacing that
    // setFlags looks for.
    return std::numeric_limits<double>::quiet_NaN();
}

void BBoxGizmo::Operations::TransformFeatures(const std::vector<ObjectInfo>& features, const Vec3f&, const Vec3f&,
                                              const Vec3f&, const Vec3f&, const float*, const float*)
{
    qWarning() << "No edit tool to transform" << features.size() << "features";
}

void BBoxGizmo::Operations::SetMarkupSpacing(const ObjectInfo& markup, const std::wstring&, double spacing)
{
    qWarning() << "No edit tool to give markup" << markup.featureID() << "the spacing" << spacing;
}

// A null tool is accepted: the canvas is then null, no database is found and the feature list
// stays empty.
BBoxGizmo::BBoxGizmo(EditTool* tool, const LocalCS* cs, const Vec3f& position, std::shared_ptr<Operations> operations)
    : Gizmo3D(tool ? tool->canvas() : nullptr, cs, position, false, 0)
    , m_tool(tool)
    , m_operations(operations ? std::move(operations) : std::make_shared<Operations>())
{
    // The box and its grips surround the features: drawn in the scene's
    // depth, the features in front hide them instead of being covered.
    setDrawnInSceneDepth(true);
    collectFeatures();
    setFlags();
    rebuild();
}

BBoxGizmo::~BBoxGizmo()
{
    // The slider goes before the rest, and an edit still open from a drag is ended before the
    // shapes are cleared.
    m_densityGizmo.reset();
    endEdit();
    clearAll();
    m_selectedGrip.reset();
    m_activeRotationGrip.reset();
}

// Gives -1 when there is no tool, view or database to ask.
int BBoxGizmo::classType(const ObjectInfo& feature) const
{
    const KvonView* view = m_tool ? m_tool->View() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    return db ? db->GetClassType(feature.classID()) : -1;
}

void BBoxGizmo::collectFeatures()
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    KvonDocument* document = view ? view->Document() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    if (!db)
        return;
    // The filtering below works on a set of its own, so the document's selection stays as the user
    // made it.
    api::InternalSelectionSet set(db);
    if (const std::shared_ptr<SelectionSet> selection = document ? document->GetSelectionSet() : nullptr)
        set.combineSet(api::SelectionSet::Replace, *selection);
    // Resolved before the removals, so that they also apply to whatever this step leaves in the
    // set.
    TransportationUnitSupport::ResolveSelection(set);

    std::vector<ClassType> removed{ClassType_Watershed, ClassType_Stream};
    const auto siteDesign = DynamicServiceManager::getService<ModelCore::ISiteDesignFrameworkService>();
    // Site, parking row and parking area features take part only when the site design service
    // exists and is enabled for this database; watersheds and streams are left out in either case.
    if (!siteDesign || !siteDesign->isSiteDesignEnabled(db))
        removed.insert(removed.end(), {ClassType_ProjectSite, ClassType_ParkingRow, ClassType_ParkingArea});
    for (const ClassType type : removed)
        for (const ClassID id : db->GetClassIDs(type))
            set.clear(id);
    // Comes after the removals and so works only on the features that are left.
    api::MarkupSelector(db).GetSelectionSetForTransform(set);

    std::vector<ClassFeatureID> ids;
    set.queryClassFeatureIDs(-1, ids);
    for (const ClassFeatureID& id : ids)
        m_features.emplace_back(id);
    // readStoredFootprint relies on this order to fetch each class with a single query.
    std::sort(m_features.begin(), m_features.end());
}

// Derives the allowed grips in one pass over the features. Markups are counted apart, so a single
// feature that brings its markup along still counts as one ordinary feature.
void BBoxGizmo::setFlags()
{
    int ordinary = 0, markups = 0;
    ClassType ordinaryType = ClassType_Unknown;
    ObjectInfo lastOrdinary, lastMarkup;
    bool rotationLocked = false, triadHidden = false, triadForced = false;
    for (const ObjectInfo& feature : m_features) {
        const ClassType type = classType(feature);
        if (bboxIsMarkup(type)) {
            ++markups;
            lastMarkup = feature;
        } else {
            ++ordinary;
            lastOrdinary = feature;
            ordinaryType = type;
            rotationLocked = rotationLocked || type == ClassType_ConstrainedDefinition || type == ClassType_Culvert
                             || type == ClassType_Intersection;
            triadHidden = triadHidden || type == ClassType_Intersection;
            triadForced = triadForced || type == ClassType_Unnamed54;
        }
        // One ordinary feature that can neither scale nor show a model instance switches scaling
        // off for the whole box. The leading test keeps it off: a later feature that could scale
        // does not bring it back.
        if (m_scalingAllowed && !bboxIsMarkup(type) && type != bboxNeutralType
            && !m_operations->SupportsScaling(feature))
            m_scalingAllowed = bboxIsInstancingType(type) && m_operations->UsesModelInstance(feature);
    }
    // Scaling in all three directions needs exactly one ordinary feature that shows a model
    // instance and either lies at a point or has a spacing of exactly 0. Otherwise the height-only
    // setting is left as it was.
    if (m_scalingAllowed && ordinary == 1 && bboxIsInstancingType(ordinaryType)
        && m_operations->UsesModelInstance(lastOrdinary)
        && (m_operations->HasPointGeometry(lastOrdinary) || m_operations->FeatureSpacing(lastOrdinary) == 0.0))
        m_heightOnlyScaling = false;
    if (rotationLocked)
        m_rotationOff = true;
    if (triadHidden)
        m_triadShown = false;
    // Tested after the hiding, so it wins: an intersection selected together with a
    // ClassType_Unnamed54 feature still shows the triad.
    if (triadForced)
        m_triadShown = true;
    // The density slider edits one markup, so two or more get none.
    if (markups == 1)
        readDensityMarkup(lastMarkup);
}

void BBoxGizmo::readDensityMarkup(const ObjectInfo& markup)
{
    const KvonView* view = m_tool ? m_tool->View() : nullptr;
    const Database* db = view ? view->Db() : nullptr;
    // Component roads were counted as markups too, but have no row in the Markup class and stop
    // here.
    if (!db || ClassID(markup.classID()) != Markup::DbClassID(db))
        return;
    Markup row(db);
    if (!row.queryID(markup.featureID()))
        return;
    const double spacing = row.getSpacing();
    GeometryBuffer geometry;
    const bool point = row.getGeometryBuffer(geometry) && geometry.geom_type() == GeometryBuffer::GT_Point;
    // Written as a negated comparison so that a NaN spacing is refused along with zero and
    // negative ones. A refused markup leaves m_densityMarkup unset, and makeDensityGizmo then
    // makes no slider.
    if (!(spacing > 0.0) || point)
        return;
    m_markupSpacing = spacing;
    m_densityMarkup = markup;
    const ClassID assetClass = row.getAssetClassID();
    m_densityAssetType = assetClass >= 0 ? db->GetDBClassName(assetClass) : std::wstring();
}

void BBoxGizmo::makeDensityGizmo()
{
    // The old slider goes first: it would take the new one's command with it.
    m_densityGizmo.reset();
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    if (!m_densityMarkup.valid() || !view || !view->HUD())
        return;
    // Neither the box nor the tool: the box may go while the slider's command runs.
    const std::shared_ptr<Operations> operations = m_operations;
    const ObjectInfo markup = m_densityMarkup;
    const std::wstring assetType = m_densityAssetType;
    m_densityGizmo = std::make_shared<DensityGizmo>(
        [operations, markup, assetType](double spacing) { operations->SetMarkupSpacing(markup, assetType, spacing); },
        m_tool, localCS(), m_markupSpacing, m_box, 0.0f, 50.0f);
}

// Takes the box off the screen but keeps the grip objects, so rebuild can call it before it
// replaces them. The shape ids are forgotten along with the shapes; fitToScreen and applyPreview
// would otherwise address shapes that are gone.
void BBoxGizmo::clearAll()
{
    for (const auto& grip : m_rotationGrips)
        grip->Hide();
    if (m_scalingGrip)
        m_scalingGrip->Hide();
    if (m_triad)
        m_triad->Hide();
    clearShapes();
    m_boxShapes.clear();
}

// Measures what is drawn without changing the current box: m_box serves as scratch space for
// beginEdit and the widening, and is put back before the return. It must not run during a drag,
// because its endEdit would close the edit that carries the preview.
BBox<3, float> BBoxGizmo::measuredBox()
{
    const BBox<3, float> kept = m_box;
    m_box = BBox<3, float>();
    beginEdit(m_features, &m_box);
    // Features that are not drawn keep an empty box; a stored footprint alone does not make one.
    if (!m_box.isEmpty())
        widenByStoredExtents();
    endEdit();
    const BBox<3, float> measured = m_box;
    m_box = kept;
    return measured;
}

// Measures the features anew and replaces the wire, the grips and the slider to match. Grips are
// created again rather than moved, which also discards any position or angle left by a preview.
void BBoxGizmo::rebuild()
{
    clearAll();
    m_rotationGrips.clear();
    m_activeRotationGrip.reset();
    m_box = measuredBox();
    if (m_tool)
        m_tool->UpdateFeatureBBox(m_box);
    // With nothing drawn there is nothing to hold on to, so the grips go; onGizmoUpdate tries
    // again when the scene changes.
    if (m_box.isEmpty()) {
        m_scalingGrip.reset();
        m_triad.reset();
        m_densityGizmo.reset();
        return;
    }

    m_boxShapes.push_back(addShape(wireGraph(0.0f), 0, std::string()));
    // Emptied so that fitToScreen finds a different number of widths and swaps this first wire for
    // one with fitted edges.
    m_wireWidths.clear();

    // The grips stand in this gizmo's frame and are drawn as its children.
    const Vec3f lo = m_box.min, hi = m_box.max;
    const Vec3f c = (lo + hi) * 0.5f;
    const RotationGrip::RotationAxis axis{c, Vec3f(0, 0, 1)};
    // Rotation grips stand at half height on the four upright edges. The angles pair with the
    // corners by index and follow the quadrants round the centre: 0 at (hi, hi), a quarter turn at
    // (lo, hi), a half at (lo, lo) and minus a quarter at (hi, lo).
    const Vec3f corners[4] = {Vec3f(lo.x, lo.y, c.z), Vec3f(lo.x, hi.y, c.z), Vec3f(hi.x, lo.y, c.z),
                              Vec3f(hi.x, hi.y, c.z)};
    const float arcs[4] = {float(M_PI), float(M_PI / 2), float(-M_PI / 2), 0.0f};
    m_rotationGripPositions.clear();
    for (int i = 0; i < 4; ++i) {
        auto grip = std::make_shared<RotationGrip>(m_tool, localCS(), axis, corners[i], arcs[i], 0.0f);
        // With rotation off the grips exist but are neither children nor listed in
        // m_rotationGripPositions. That list is then shorter than the grip list, which is why
        // applyPreview checks both sizes.
        if (m_rotationOff) {
            grip->Hide();
        } else {
            addChildGizmoShape(grip.get());
            m_rotationGripPositions.push_back(corners[i]);
        }
        m_rotationGrips.push_back(std::move(grip));
    }

    if (m_scalingAllowed) {
        // The grip sits at the centre of the top, and the point below it on the box's floor is
        // handed over as its base.
        m_scalingGripPosition = Vec3f(c.x, c.y, hi.z);
        m_scalingGrip = std::make_shared<ScalingGrip>(m_tool, localCS(), m_scalingGripPosition, Vec3f(c.x, c.y, lo.z));
        addChildGizmoShape(m_scalingGrip.get());
    } else {
        m_scalingGrip.reset();
    }

    // New grips start out shown, and this must say so: if a false from the previous grips stayed
    // here, showGrips(false) would return early and leave the new ones visible on a small box.
    m_gripsShown = true;
    m_triad.reset();
    // One feature of another type is enough to have a triad; only abutments, or an empty list,
    // give none.
    const bool hosted = std::any_of(m_features.begin(), m_features.end(),
                                    [this](const ObjectInfo& f) { return classType(f) != bboxTriadHostlessType; });
    if (hosted) {
        m_triad = std::make_shared<TriadGizmoMover>(m_tool, localCS(), lo);
        if (m_triadShown)
            addChildGizmoShape(m_triad.get());
        else
            m_triad->Hide();
    }
    makeDensityGizmo();
    // Sized at once: the next frame may be drawn before the next update.
    fitToScreen();
}

void BBoxGizmo::widenByStoredExtents()
{
    // The footprint is read from the database once, whatever the read finds, and later
    // measurements reuse it. The flag is set before the read.
    if (!m_storedFootprintRead) {
        m_storedFootprintRead = true;
        readStoredFootprint();
    }
    if (m_storedFootprint.isEmpty())
        return;
    // Only the footprint grows: what is drawn decides the heights.
    const float mid = (m_box.min.z + m_box.max.z) * 0.5f;
    m_box.extend(Vec3f(m_storedFootprint.min.x, m_storedFootprint.min.y, mid));
    m_box.extend(Vec3f(m_storedFootprint.max.x, m_storedFootprint.max.y, mid));
}

void BBoxGizmo::readStoredFootprint()
{
    KvonView* view = m_tool ? m_tool->View() : nullptr;
    Database* db = view ? view->Db() : nullptr;
    const LocalCS* cs = localCS();
    if (!db || !cs || !cs->isInitialized())
        return;
    // m_features is sorted, so each class's ids come together.
    for (auto first = m_features.begin(); first != m_features.end();) {
        // Each pass handles one run of equal class ids: the ids are gathered for one query, and
        // the iterator moves on before any of the skips below.
        const ClassID classID = first->classID();
        const auto last = std::find_if(first, m_features.end(),
                                       [classID](const ObjectInfo& f) { return f.classID() != classID; });
        const ClassType type = classType(*first);
        std::vector<int64_t> ids;
        ids.reserve(size_t(last - first));
        for (auto it = first; it != last; ++it)
            ids.push_back(it->featureID());
        first = last;
        if (bboxIsMarkup(type))
            continue;
        CityFeature row(db, classID);
        if (!row.isValid() || !row.querySequential(fdo::Expression::CreateInFilter(DatabaseTable::_ID(), ids)))
            continue;
        while (row.readNext()) {
            GeometryBuffer geometry;
            if (!row.getGeometryBuffer(geometry) || geometry.point_count() == 0)
                continue;
            const BBox2d extent = geometry.GetBBox2d();
            if (!extent.isValid())
                continue;
            // For a model instance the stored offset is added after the conversion to the local
            // frame: a footprint from x 10 to 12 with ModelTranslateX 3 becomes 13 to 15. A value
            // that is not a number counts as 0.
            double dx = 0.0, dy = 0.0;
            if (bboxIsInstancingType(type)
                && m_operations->UsesModelInstanceOnRow(ObjectInfo(row.getClassFeatureID()), row)) {
                const fdo::Value x = row.get(L"ModelTranslateX"), y = row.get(L"ModelTranslateY");
                dx = x.IsNumber() ? x.AsReal() : 0.0;
                dy = y.IsNumber() ? y.AsReal() : 0.0;
            }
            // All four corners are converted, not just the minimum and maximum, because the
            // extreme points can be other corners once the local frame is turned against the
            // world.
            for (const double x : {extent.min.x, extent.max.x})
                for (const double y : {extent.min.y, extent.max.y}) {
                    const Vec3d local = cs->world2LocalPoint(Vec3d(x, y, 0.0));
                    m_storedFootprint.extend(Vec2f(float(local.x + dx), float(local.y + dy)));
                }
        }
    }
}

bool BBoxGizmo::onGizmoUpdate(float mouseX, float mouseY, double time)
{
    if (IsDone()) {
        // Gizmo::SetDone is not ours to extend: the slider goes at the first
        // frame that finds the box done.
        m_densityGizmo.reset();
        return true;
    }
    if (m_box.isEmpty()) {
        const uint64_t transaction = canvas() ? canvas()->getSceneTransactionNumber() : 0;
        // An empty box is measured again only when the scene transaction number moves, which
        // avoids opening an edit on every frame while nothing is drawn.
        if (transaction != m_sceneTransaction) {
            m_sceneTransaction = transaction;
            rebuild();
        }
        if (m_box.isEmpty())
            return true;
    } else if (!m_dragging && canvas() && canvas()->getFeatureSceneRevision() != m_featureRevision) {
        // The box is measured on the drawn features, whose tiles are made
        // again after the change that rebuilt it: measured again as they
        // change (not as gizmos, this box among them, are redrawn).
        m_featureRevision = canvas()->getFeatureSceneRevision();
        if (!(measuredBox() == m_box)) {
            rebuild();
            if (m_box.isEmpty())
                return true;
        }
    }
    for (const auto& grip : m_rotationGrips)
        grip->onGizmoUpdate(mouseX, mouseY, time);
    if (m_triad)
        m_triad->onGizmoUpdate(mouseX, mouseY, time);
    if (m_scalingGrip)
        m_scalingGrip->onGizmoUpdate(mouseX, mouseY, time);
    fitToScreen();
    if (m_densityGizmo)
        m_densityGizmo->updatePosition();
    return true;
}

// Brings wire, grips and triad to a steady size on screen for the current view; it runs each frame
// and at the end of rebuild.
void BBoxGizmo::fitToScreen()
{
    const auto scaleAt = [this](const std::vector<Vec3f>& points) {
        if (!canvas())
            return 0.0f;
        std::vector<Vec3d> world;
        for (const Vec3f& p : points)
            world.push_back(localToWorld(Vec3d(p)));
        return GizmoScreenScale(*canvas(), viewPoint(), world);
    };
    const Vec3f lo = m_box.min, hi = m_box.max;
    const float mid = (lo.z + hi.z) * 0.5f;
    // Taken from the upright edges at half height, where the rotation grips stand; all four grips
    // share this one scale.
    const float s = scaleAt({Vec3f(hi.x, hi.y, mid), Vec3f(lo.x, hi.y, mid), Vec3f(hi.x, lo.y, mid),
                             Vec3f(lo.x, lo.y, mid)});
    // Edges of a steady width on screen, not a share of the box's size: each
    // piece of an edge as thick as the grip unit where it comes nearest the
    // eye (a long feature's box seen from close by would otherwise lie
    // across the view in bands as wide as its far corner's unit).
    // That holds also when no corner is in view (close by a long feature):
    // the first wire's edges are a hundredth of the box's longest side.
    if (!m_boxShapes.empty()) {
        std::vector<float> widths;
        const auto widthOf = [&](const Vec3f& a, const Vec3f& b) {
            // A piece whose nearest point is behind the eye takes the
            // corners' unit, or is left out when no corner is in view.
            const float unit = pieceScale(a, b);
            widths.push_back(bboxWireWidth * (unit > 0.0f ? unit : s));
            return widths.back();
        };
        auto wire = std::make_shared<SceneGraph>();
        // Building the box calls widthOf for its pieces and thereby fills the width list, so the
        // comparison below has to follow it.
        wire->addShape(SimpleShapes::CreateWiredBox(m_box, Color(51, 51, 51, 255), kWirePieces, widthOf));
        bool changed = widths.size() != m_wireWidths.size();
        // The wire is replaced only when some width differs by more than a tenth: from 1.0 to 1.05
        // it stays, at 1.2 it changes. The comparison is with the widths last applied, so slow
        // zooming adds up and is caught in the end.
        for (std::size_t i = 0; !changed && i < widths.size(); ++i)
            changed = std::abs(widths[i] - m_wireWidths[i]) > 0.1f * std::max(m_wireWidths[i], widths[i]);
        if (changed) {
            m_wireWidths = std::move(widths);
            setShape(m_boxShapes.front(), wire);
        }
    }
    for (const auto& grip : m_rotationGrips)
        grip->SetSize(s, s, s);
    if (m_triad) {
        // During its own drag the triad follows the mouse, and placing it here would pull it back
        // to the corner.
        if (!m_triad->IsDragging())
            placeTriad(s);
        // Scaled at its own position, because placeTriad may have put it far from the box's
        // corner.
        const float st = scaleAt({m_triad->Position()});
        m_triad->SetSize(st, st, st);
    }
    if (m_scalingGrip) {
        const float sc = scaleAt({(lo + hi) * 0.5f});
        m_scalingGrip->SetSize(sc, sc, sc);
    }
    // Grips are neither hidden nor shown in mid-drag, so zooming out cannot take away the one
    // being held.
    if (!m_dragging)
        showGrips(roomForGrips());
}

float BBoxGizmo::pieceScale(const Vec3f& a, const Vec3f& b) const
{
    // The grip unit (GizmoScreenScale's: 20 px) at the piece's point nearest
    // the eye; 0 where that point is behind the camera.
    if (!canvas())
        return 0.0f;
    const ViewPoint view = viewPoint();
    const Vec3d wa = localToWorld(Vec3d(a)), wb = localToWorld(Vec3d(b));
    const Vec3d ab = wb - wa;
    const double length2 = ab.dot(ab);
    // Projects the eye onto the piece and clamps to its ends. For a piece from (0, 0, 0) to (10,
    // 0, 0) and an eye at (4, 3, 0), t is 40 / 100 = 0.4 and the nearest point (4, 0, 0). A piece
    // of no length uses its start.
    const double t = length2 > 0.0 ? std::clamp((view.eye - wa).dot(ab) / length2, 0.0, 1.0) : 0.0;
    const Vec3d nearest = wa + ab * t;
    const Vec3d p = canvas()->world2Screen(nearest);
    const Vec3d q = canvas()->world2Screen(nearest + view.right(true));
    if (p.z < 0.0 || q.z < 0.0)
        return 0.0f;
    // The screen distance covered by one unit to the right. At 50 pixels the result is 20 / 50 =
    // 0.4, and a wire width of 0.075 of that is 0.03 units, or 1.5 pixels.
    const double pixels = std::hypot(p.x - q.x, p.y - q.y);
    return pixels > 0.0 ? float(20.0 / pixels) : 0.0f;
}

std::shared_ptr<SceneGraph> BBoxGizmo::wireGraph(float width) const
{
    auto wire = std::make_shared<SceneGraph>();
    wire->addShape(SimpleShapes::CreateWiredBox(m_box, Color(51, 51, 51, 255), width));
    return wire;
}

bool BBoxGizmo::roomForGrips() const
{
    return GizmoScreenExtent(*this, m_box) >= bboxGripRoom; // reaching behind the eye: seen large
}

void BBoxGizmo::showGrips(bool shown)
{
    // fitToScreen asks on every frame; only a change of state reaches the grips.
    if (shown == m_gripsShown)
        return;
    m_gripsShown = shown;
    // Only the grips drawn as part of the box; none while the box is hidden.
    const auto apply = [this, shown](Gizmo3D* grip) {
        if (!grip || getChildGizmoShape(grip) < 0)
            return;
        if (shown && IsShown())
            grip->Show();
        else
            grip->Hide();
    };
    for (const auto& grip : m_rotationGrips)
        apply(grip.get());
    apply(m_scalingGrip.get());
    apply(m_triad.get());
}

// Keeps the triad within reach: at the box's lowest corner while that is well inside the canvas,
// otherwise at a point near the canvas edge. The scale passed in is not used.
void BBoxGizmo::placeTriad(float)
{
    ICanvas* target = canvas();
    if (!target || !m_tool)
        return;
    const Vec3f lo = m_box.min;
    const Vec3d corner = local2Screen(lo);
    const double width = target->width(), height = target->height();
    // Margins are 80 pixels on the left and 64 on the other sides. On a canvas of 1000 by 800 the
    // corner may lie at x from 80 to below 936 and y from 64 to below 736.
    const double w = width - 64.0, h = height - 64.0;
    // The canvas's depth is the distance along the view: in front is > 0.
    if (corner.z > 0.0 && corner.x >= 80.0 && corner.x < w && corner.y >= 64.0 && corner.y < h) {
        m_triad->SetPosition(lo);
        return;
    }
    const ICamera* camera = target->getCamera();
    BBox3d world;
    growBox3d(world, localToWorld(Vec3d(m_box.min)));
    growBox3d(world, localToWorld(Vec3d(m_box.max)));
    // When the whole box is out of view the triad stays at its corner and does not follow the
    // canvas edge.
    if (!camera || !camera->isInView(world)) {
        m_triad->SetPosition(lo);
        return;
    }
    double x = std::clamp(corner.x, 80.0, w), y = std::clamp(corner.y, 64.0, h);
    const ViewPoint vp = viewPoint();
    const Vec3d toEye = vp.eye - localToWorld(Vec3d(lo));
    // A positive product means the corner lies behind the eye, where projection mirrors it through
    // the centre of the canvas. Mirroring back puts x = 80 on a canvas 1000 wide at 920, the side
    // on which the corner really is.
    if (dot(toEye, (vp.target - vp.eye).normalized()) > 0.0) {
        x = width - x;
        y = height - y;
    }
    Vec3d hit;
    // The triad is put on the terrain under the chosen pixel, if the terrain is hit there.
    if (m_tool->HitTestTerrain(float(x), float(y), hit)) {
        m_triad->SetPosition(Vec3f(worldToLocal(hit)));
        return;
    }
    // Without terrain the triad stays above or below the corner and only its height is adapted to
    // the pixel, starting from the corner's own.
    double z = lo.z;
    GizmoVerticalElevation(*target, *m_tool, Vec3d(lo), float(x), float(y), z);
    m_triad->SetPosition(Vec3f(lo.x, lo.y, float(z)));
}

// Keeps at most one grip selected; null clears the choice. commit compares this pointer with the
// grips to tell which kind of change to make.
void BBoxGizmo::selectGrip(const std::shared_ptr<GripGizmo>& grip)
{
    if (grip == m_selectedGrip)
        return;
    if (m_selectedGrip)
        m_selectedGrip->SetSelected(false);
    m_selectedGrip = grip;
    if (m_selectedGrip)
        m_selectedGrip->SetSelected(true);
}

void BBoxGizmo::setViewCursor(int shape) const
{
    if (KvonView* view = m_tool ? m_tool->View() : nullptr)
        view->setCursor(Qt::CursorShape(shape));
}

// Finds the grip under the cursor and lets it start a drag. A false return means the box did not
// take the press.
bool BBoxGizmo::OnMouseButtonDown(const MouseEvent& event)
{
    m_cancelled = false;
    m_dragging = false;
    if (m_box.isEmpty())
        return false;
    ObjectInfo picked;
    const Vec2f pixel(float(int(event.x)), float(int(event.y)));
    if (!hitTest(pixel, -1, picked))
        return false;
    // Every gizmo of the tool is offered the press: where another one (a
    // road's PI or curve grip) is under the cursor too, it takes the press
    // and the box lets it go, so that one press never starts two drags.
    if (m_tool)
        for (Gizmo* other : m_tool->AllGizmos())
            if (auto* edit = dynamic_cast<EditGizmoBase*>(other); edit && edit->IsShown() && edit->gripUnder(pixel))
                return false;
    picked = picked.getParentFeature();
    if (IsGizmo(picked) && picked.featureID() == SelectionID()) {
        // The box's wire runs from its corner along the triad's arrows and
        // may lie nearer than a grip under the cursor: the grip wins.
        std::vector<Gizmo3D*> grips{m_triad.get(), m_scalingGrip.get()};
        for (const auto& grip : m_rotationGrips)
            grips.push_back(grip.get());
        for (Gizmo3D* grip : grips) {
            ObjectInfo own;
            if (grip && grip->hitTest(pixel, -1, own)) {
                picked = own.getParentFeature();
                break;
            }
        }
    }
    // A press on any gizmo drops the former grip; one whose pick is an ordinary feature leaves it
    // selected.
    if (IsGizmo(picked))
        selectGrip(nullptr);
    for (const auto& grip : m_rotationGrips) {
        if (!grip->hit(picked))
            continue;
        m_activeRotationGrip = grip;
        if (grip->OnMouseButtonDown(event)) {
            selectGrip(grip);
            m_dragging = true;
            break;
        }
    }
    // The grips are asked in a fixed order, rotation, scaling, triad, and m_dragging stops the
    // search at the first that accepts.
    if (!m_dragging && m_scalingGrip && m_scalingGrip->hit(picked) && m_scalingGrip->OnMouseButtonDown(event)) {
        selectGrip(m_scalingGrip);
        m_dragging = true;
    } else if (!m_dragging && m_triad && m_triad->hit(picked) && m_triad->OnMouseButtonDown(event)) {
        selectGrip(m_triad);
        m_dragging = true;
    }
    if (!m_dragging)
        return false;
    setViewCursor(Qt::ClosedHandCursor);
    // The edit is opened only after a grip has accepted the press; from here on isEditing lets the
    // moves preview on the features.
    beginEdit(m_features);
    return true;
}

// A grip factor of 2 gives (1, 1, 2) when only heights may scale and (2, 2, 2) otherwise; without
// a scaling grip the scale is 1.
Vec3f BBoxGizmo::scaleOf() const
{
    const float f = m_scalingGrip ? m_scalingGrip->scaleFactor() : 1.0f;
    const float sxy = m_heightOnlyScaling ? 1.0f : f;
    return Vec3f(sxy, sxy, f);
}

// Scales about the centre of the box's floor, so the features stay on their base: with the floor
// at 10, the top at 14 and a factor of 1.5 the top goes to 10 + 4 * 1.5 = 16. Without a start
// height there is no finite factor, hence the identity.
Mat4f BBoxGizmo::scalingMatrix() const
{
    if (!m_scalingGrip || !m_scalingGrip->hasStartHeight())
        return Mat4f::identity();
    const Vec3f lo = m_box.min, hi = m_box.max;
    const Vec3f foot((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, lo.z);
    return multiplyMatrix4f(multiplyMatrix4f(Mat4f::translation(foot), Mat4f::scaling(scaleOf())),
                            Mat4f::translation(-foot));
}

// Shows a drag by matrices alone; m_box and the stored grip positions stay as rebuild left them.
// Each call starts from those, so moves do not add up: a drag seen at 3 and then at 5 units shows
// 5, not 8.
void BBoxGizmo::applyPreview(const Mat4f& matrix, bool turnRotationGrips)
{
    for (const int id : m_boxShapes)
        setShapeMatrix(id, matrix);
    // The scaling grip is left alone when turning, since it stands on the axis through the box's
    // centre.
    if (turnRotationGrips) {
        // The grips turn with the box about its centre.
        const float angle = m_activeRotationGrip ? m_activeRotationGrip->RotationAngle() : 0.0f;
        for (size_t i = 0; i < m_rotationGrips.size() && i < m_rotationGripPositions.size(); ++i) {
            m_rotationGrips[i]->SetPosition(transformPoint4f(matrix, m_rotationGripPositions[i]));
            m_rotationGrips[i]->SetRotateZ(angle);
        }
    } else {
        for (size_t i = 0; i < m_rotationGrips.size() && i < m_rotationGripPositions.size(); ++i)
            m_rotationGrips[i]->SetPosition(transformPoint4f(matrix, m_rotationGripPositions[i]));
        if (m_scalingGrip)
            m_scalingGrip->SetPosition(transformPoint4f(matrix, m_scalingGripPosition));
    }
    if (isEditing())
        setEditShapeMatrix(matrix);
}

bool BBoxGizmo::OnMousePosition(const MouseEvent& event)
{
    // After Escape the rest of the drag is ignored until a release or a new press resets the flag.
    if (m_cancelled)
        return false;
    if (m_scalingGrip && m_scalingGrip->OnMousePosition(event)) {
        // Raised from its base the grip has no factor to preview: it alone
        // moves, to the height it will give.
        if (m_scalingGrip->hasStartHeight())
            applyPreview(isEditing() ? scalingMatrix() : Mat4f::identity(), false);
        return true;
    }
    if (m_triad && m_triad->OnMousePosition(event)) {
        // The delta counts from the start of the drag, as the preview applies it to the original
        // positions. With no edit open the identity keeps the box in place.
        applyPreview(isEditing() ? Mat4f::translation(m_triad->Delta()) : Mat4f::identity(), false);
        return true;
    }
    if (m_activeRotationGrip && m_activeRotationGrip->OnMousePosition(event)) {
        const float angle = m_activeRotationGrip->RotationAngle();
        // The centre comes from the unchanged m_box, so the pivot does not wander while the box
        // turns.
        const Vec3f c = (m_box.min + m_box.max) * 0.5f;
        applyPreview(rotationMatrix4f(angle, m_activeRotationGrip->Axis(), c), true);
        return true;
    }
    return false;
}

bool BBoxGizmo::OnMouseButtonUp(const MouseEvent& event)
{
    // The preview edit is closed before commit hands the change to the operations.
    endEdit();
    if (!m_cancelled && m_dragging) {
        m_dragging = false;
        setViewCursor(Qt::ArrowCursor);
        // The grip stays selected after the release, which lets KeyTest pass a later Enter to it.
        if (m_selectedGrip && m_selectedGrip->OnMouseButtonUp(event))
            return commit();
    }
    m_cancelled = false;
    m_activeRotationGrip.reset();
    return false;
}

// Translates the selected grip's state into one TransformFeatures call and returns whether the
// call was made.
bool BBoxGizmo::commit()
{
    const Vec3f zero(0, 0, 0), one(1, 1, 1);
    if (m_selectedGrip && m_selectedGrip == m_scalingGrip) {
        const float height = m_scalingGrip->heightAboveBase();
        const float base = m_scalingGrip->base().z;
        if (!m_scalingGrip->hasStartHeight()) {
            // Raised from its base there is no factor: the height itself goes
            // to the features that have none (the factor stays infinite).
            if (!(height > 0.001f))
                return false;
            m_operations->TransformFeatures(m_features, zero, zero, zero,
                                            Vec3f(1, 1, std::numeric_limits<float>::infinity()), &height, &base);
            return true;
        }
        // Height and base go along with the factor, as for the case without one above; only the
        // scaling grip passes these two pointers.
        m_operations->TransformFeatures(m_features, zero, zero, zero, scaleOf(), &height, &base);
        return true;
    }
    if (m_selectedGrip && m_selectedGrip == m_triad) {
        m_operations->TransformFeatures(m_features, m_triad->Delta(), zero, zero, one, nullptr, nullptr);
        return true;
    }
    if (m_selectedGrip && m_activeRotationGrip && m_selectedGrip == m_activeRotationGrip) {
        const float angle = m_activeRotationGrip->RotationAngle();
        // A turn that ends where it began sends no command.
        if (angle == 0.0f)
            return false;
        m_operations->TransformFeatures(m_features, zero, Vec3f(0, 0, angle), m_activeRotationGrip->RotationCenter(),
                                        one, nullptr, nullptr);
        return true;
    }
    return false;
}

bool BBoxGizmo::KeyTest(int key)
{
    if (key == Qt::Key_Escape) {
        endEdit();
        setViewCursor(Qt::ArrowCursor);
        clearAll();
        // Set so that moves still arriving from the held button are ignored.
        m_cancelled = true;
        // With no grip selected the box is left cleared and the key is passed on. Otherwise the
        // box is built again around the unchanged features and the key is used up.
        if (!m_selectedGrip)
            return false;
        selectGrip(nullptr);
        rebuild();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!m_selectedGrip)
            return false;
        // The grip decides whether Enter completes its change; if it declines, it is deselected
        // and the key is used up all the same.
        if (m_selectedGrip->KeyTest(key))
            return commit();
        selectGrip(nullptr);
        return true;
    }
    return false;
}

// Adds the grips to the base description as children, the rotation grips named by index from
// RotationGrip_0. They are passed a callback made from this gizmo and the caller's.
Dom BBoxGizmo::GetDom(const GDCallback& callback, const std::string& name, bool flag) const
{
    Dom dom = Gizmo3D::GetDom(callback, name, flag);
    if (!m_triad && !m_scalingGrip && m_rotationGrips.empty())
        return dom;
    // The base may return something other than an object, and the children something other than an
    // array; both are replaced first so that the appends below have a place to go.
    if (!dom.isObject())
        dom = Dom::Object();
    Dom& children = dom["children"];
    if (!children.isArray())
        children = Dom::Array();
    const GDCallback shifted = MakeGDCallback(this, callback);
    const auto add = [&children](Dom child) {
        if (!child.isNull())
            children.append(std::move(child));
    };
    if (m_triad)
        add(m_triad->GetDom(shifted, std::string(), false));
    if (m_scalingGrip)
        add(m_scalingGrip->GetDom(shifted, std::string(), false));
    for (size_t i = 0; i < m_rotationGrips.size(); ++i)
        add(m_rotationGrips[i]->GetDom(shifted, "RotationGrip_" + std::to_string(i), false));
    return dom;
}

} // namespace kvon
