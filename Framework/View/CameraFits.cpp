#include "CameraFits.h"

#include <Framework/KvonDocument.h>
#include <Framework/KvonModel.h>
#include <Framework/KvonView.h>
#include <Framework/SelectionSet.h>
#include <Framework/Utils/CRSHelper.h>
#include <Framework/View/PlaceholderGround.h>

#include <Oriv_CoreAPI/InternalSelectionSet.h>
#include <Oriv_CoreAPI/MarkupSelector.h>
#include <Oriv_Data/ClassTypes.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/DatabaseTable.h>
#include <Oriv_FeatureStore/DbHandle.h>
#include <Oriv_FeatureStore/Expression.h>
#include <Oriv_FeatureStore/TableDef.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Platform/ObjectInfo.h>
#include <Oriv_Visualization/BrivoGraphicsContext.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ViewPoint.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kvon {

namespace {

// The narrower of the camera's opening angles: what a fit must respect.
double cameraFitsFieldOfView(const ICamera* camera)
{
    if (!camera)
        return M_PI / 3.0;
    return std::min(camera->horizontalFieldOfView(), camera->verticalFieldOfView());
}

// How far back the camera stands from the ground plane of an empty model.
constexpr double cameraFitsPlaceholderViewDistance = 400.0;

// The number in a column of the current row, when there is one.
bool cameraFitsNumber(const DatabaseTable& table, const std::wstring& column, double& out)
{
    const fdo::Value value = table.get(column);
    if (!value.IsNumber())
        return false;
    out = value.AsReal();
    return std::isfinite(out);
}

// The lowest `low` and highest `high` of the rows where both are finite
// numbers, in one aggregate query: reading every row of a large ground
// took seconds of the model's open.
bool cameraFitsHeightRange(const Database* db, const std::wstring& table, const std::wstring& low,
                           const std::wstring& high, double& minZ, double& maxZ)
{
    const fdo::DbHandle connection = db->GetPooledConnection();
    if (!connection)
        return false;
    const std::string lowColumn = fdo::Expression::QuoteIdentifier(low);
    const std::string highColumn = fdo::Expression::QuoteIdentifier(high);
    // Infinities fail the bound; SQLite keeps no NaN (it stores NULL).
    const auto finite = [](const std::string& column) {
        return "typeof(" + column + ") IN ('integer', 'real') AND abs(" + column + ") <= 1.7976931348623157e308";
    };
    fdo::Statement st = connection->Prepare("SELECT MIN(" + lowColumn + "), MAX(" + highColumn + ") FROM "
                                            + fdo::Expression::QuoteIdentifier(table) + " WHERE " + finite(lowColumn)
                                            + " AND " + finite(highColumn));
    if (!st.step() || st.isNull(0) || st.isNull(1))
        return false;
    minZ = st.value(0).AsReal();
    maxZ = st.value(1).AsReal();
    return true;
}

// The classes whose features the view zooms to when they are selected.
bool cameraFitsZoomsToClassType(ClassType type)
{
    return type == ClassType_TerrainOverlay || type == ClassType_PointCloud
           || (type >= ClassType_FeatureRangeFirst && type <= ClassType_PipeConnector) || type == ClassType_PointOfInterest
           || type == ClassType_Intersection || type == ClassType_LandArea
           || (type > ClassType_Unlisted217 && type <= ClassType_FeatureRangeLast) || type == ClassType_DrainageBasin
           || type == ClassType_BuildingPad;
}

constexpr size_t cameraFitsMaxMeasuredObjects = 10;

} // namespace

void CameraFits::cityExtent(BBox3d& box) const
{
    const KvonModel* model = m_view.Model();
    if (!model || !model->Db())
        return;
    // The extent the user gave the model counts too: a new model has no
    // features yet, and its first view and home are still its extent.
    BBox2d extent = model->getExtent();
    if (const std::shared_ptr<GeometryBuffer> boundary = model->getBoundary())
        extent.extend(boundary->GetBBox2d());
    if (extent.isEmpty())
        return;
    // The scene is drawn in the model's coordinates: no transformation.
    box = BBox3d(Vec3d(extent.min.x, extent.min.y, 0.0), Vec3d(extent.max.x, extent.max.y, 0.0));
}

BBox3d CameraFits::cityTerrainExtents() const
{
    BBox3d box;
    m_view.cityExtentECEF(box);
    if (box.isEmpty())
        return BBox3d();

    double minZ = std::numeric_limits<double>::max();
    double maxZ = std::numeric_limits<double>::lowest();
    bool found = false;
    const Database* db = m_view.Db();
    for (ClassID cls : db->GetClassIDs(ClassType_TerrainSurface)) {
        const std::shared_ptr<const fdo::TableDef> def = db->GetTableDef(cls);
        if (!def)
            continue;
        // The surface's own height range where it keeps one, else the
        // elevation of each grid point.
        const bool range = def->IndexOf(L"MinZ") >= 0 && def->IndexOf(L"MaxZ") >= 0;
        if (!range && def->IndexOf(L"Elevation") < 0)
            continue;
        double low = 0.0, high = 0.0;
        if (cameraFitsHeightRange(db, def->Name(), range ? L"MinZ" : L"Elevation", range ? L"MaxZ" : L"Elevation",
                                  low, high)) {
            minZ = std::min(minZ, low);
            maxZ = std::max(maxZ, high);
            found = true;
        }
    }
    if (!found) {
        minZ = 0.0;
        maxZ = 5.0;
    }
    return BBox3d(Vec3d(box.min.x, box.min.y, minZ), Vec3d(box.max.x, box.max.y, maxZ));
}

void CameraFits::resetViewPoint()
{
    BBox3d box;
    m_view.cityExtentECEF(box);
    // z is up in the scene's coordinates (not the direction from the earth's centre).
    if (box.isValid()) {
        // A model without features yet shows its extent's ground at once.
        const KvonModel* model = m_view.Model();
        if (model && model->getExtent().isEmpty())
            m_ground.show(BBox2d(Vec2d(box.min.x, box.min.y), Vec2d(box.max.x, box.max.y)));
        m_view.setViewPoint(ViewPoint::CreateOverviewPerspective(box, false, 0.0));
        return;
    }
    // Nothing to fit: the camera looks north at the model's origin on the
    // plane, low enough that the horizon and the sky show above it.
    if (m_view.Document() && m_view.GetGC()) {
        m_ground.show();
        m_view.setViewPoint(ViewPoint(Vec3d(0.0, -cameraFitsPlaceholderViewDistance,
                                            cameraFitsPlaceholderViewDistance / 7.0),
                                      Vec3d(0.0, 0.0, 0.0), Vec3d(0.0, 0.0, 1.0)));
    }
}

ViewPoint CameraFits::birdsEyeView() const
{
    const BBox3d box = m_view.getCityTerrainExtents();
    if (box.isEmpty())
        return ViewPoint();
    const BrivoGraphicsContext* gc = m_view.GetGC();
    return ViewPoint::CreateBirdsEyeView(box, false, cameraFitsFieldOfView(gc ? gc->getCamera() : nullptr));
}

void CameraFits::setBirdsEyeView()
{
    if (m_view.getCityTerrainExtents().isEmpty()) {
        m_view.ResetViewPoint();
        return;
    }
    m_view.setViewPoint(m_view.getBirdsEyeView());
}

void CameraFits::panToPoint(const Vec3d& point)
{
    if (!m_view.GetGC())
        return;
    ViewPoint view = m_view.getCurrentView();
    const Vec3d offset = point - view.target;
    view.eye += offset;
    view.target = point;
    m_view.setViewPoint(view);
}

void CameraFits::zoomToExtent(const BBox3d& box)
{
    BrivoGraphicsContext* gc = m_view.GetGC();
    const std::shared_ptr<CRSHelper> crs = m_view.crsHelper();
    if (box.isEmpty() || !gc || !crs)
        return;

    Vec3d centre;
    crs->TransformLL2DB(box.center(), centre);

    Vec3d ground = centre;
    if (!gc->findElevationECEF(ground)) {
        KVON_LOG(Log::Debug, "FindElevation() failed while fitting view for selection");
        if (!gc->hitTest(Vec<2, int>(m_view.width() / 2, m_view.height() / 2), -1, &ground, nullptr))
            ground = m_view.getCurrentView().target;
    }
    centre.z = std::max(ground.z, (box.min.z + box.max.z) / 2.0);

    BBox3d scene;
    for (const Vec3d& corner : {box.min, box.max}) {
        Vec3d point;
        crs->TransformLL2DB(corner, point);
        scene.extend(point);
    }
    // The bounding sphere of the box fits the narrower opening angle, so no
    // corner, also none towards the camera, falls outside the view.
    const double radius = std::max(scene.size().length() / 2.0, 0.5);
    const double distance = radius / std::sin(cameraFitsFieldOfView(gc->getCamera()) / 2.0);

    const ViewPoint current = m_view.getCurrentView();
    Vec3d forward = current.isValid() ? (current.target - current.eye).normalized() : Vec3d(0.0, 0.0, -1.0);
    Vec3d right = cross(forward, current.up);
    if (right.lengthSquared() < 1e-18)
        right = cross(forward, std::abs(forward.y) < 0.9 ? Vec3d(0.0, 1.0, 0.0) : Vec3d(1.0, 0.0, 0.0));
    right.normalize();
    const Vec3d up = cross(right, forward).normalized();
    moveCameraTo(ViewPoint(centre - forward * distance, centre, up));
}

void CameraFits::zoomToSelection()
{
    const Database* db = m_view.Db();
    const std::shared_ptr<CRSHelper> crs = m_view.crsHelper();
    if (!m_view.Document() || !db || !crs)
        return;
    const std::shared_ptr<const SelectionSet> selected = m_view.Document()->GetSelectionSet();
    if (!selected)
        return;
    // The parts of the selected features count too.
    auto selection = std::make_shared<api::InternalSelectionSet>(db);
    selection->combineSet(api::SelectionSet::Replace, *selected);
    api::MarkupSelector(db).GetSelectionSetForZoomTo(*selection);

    BBox3d dbBox;
    std::vector<ObjectInfo> objects;
    for (ClassID cls : selection->getUsedClassIDs()) {
        const ClassType type = db->GetClassType(cls);
        if (!cameraFitsZoomsToClassType(type))
            continue;
        std::vector<ClassFeatureID> ids;
        selection->queryClassFeatureIDs(cls, ids);
        DatabaseTable table(db, cls);
        std::vector<std::wstring> heights;
        if (type != ClassType_PointCloud)
            heights = {L"ElevationOffset", L"ModelTranslateZ"};
        if (type == ClassType_Building)
            heights.push_back(L"RoofHeight");
        for (const ClassFeatureID& id : ids) {
            if (!table.queryID(id.featureID))
                continue;
            const BBox2d extent = table.getExtent();
            if (extent.isEmpty())
                continue;
            double h = 0.0;
            for (const std::wstring& column : heights) {
                double value = 0.0;
                if (cameraFitsNumber(table, column, value) && value > 0.0)
                    h += value;
            }
            dbBox.extend(Vec3d(extent.min.x, extent.min.y, 0.0));
            dbBox.extend(Vec3d(extent.max.x, extent.max.y, h));
            if (objects.size() < cameraFitsMaxMeasuredObjects)
                objects.emplace_back(cls, id.featureID);
        }
    }
    if (dbBox.isEmpty())
        return;

    BBox3d zoom;
    for (const Vec3d& corner : {dbBox.min, dbBox.max}) {
        Vec3d ll;
        crs->TransformDB2LL(corner, ll);
        zoom.extend(ll);
    }

    BrivoGraphicsContext* gc = m_view.GetGC();
    if (!objects.empty() && gc) {
        // What is drawn of the features, in the scene's coordinates.
        BBox<3, float> drawn;
        gc->beginEdit(objects, nullptr, &drawn);
        gc->endEdit();
        const bool flat = zoom.min.z == zoom.max.z;
        if (drawn.isEmpty()) {
            if (flat) {
                Vec3d target;
                crs->TransformDB2LL(m_view.getCurrentView().target, target);
                const double c = std::max(zoom.min.z, target.z);
                zoom.extend(Vec3d(zoom.min.x, zoom.min.y, c));
                zoom.extend(Vec3d(zoom.max.x, zoom.max.y, c + 5.0));
            }
        } else if (objects.size() < cameraFitsMaxMeasuredObjects) {
            for (const Vec<3, float>& corner : {drawn.min, drawn.max}) {
                Vec3d ll;
                crs->TransformDB2LL(Vec3d(corner.x, corner.y, corner.z), ll);
                zoom.extend(ll);
            }
        } else {
            zoom.extend(Vec3d(zoom.min.x, zoom.min.y, drawn.min.z));
            zoom.extend(Vec3d(zoom.max.x, zoom.max.y, drawn.max.z));
        }
    }
    if (zoom.min == zoom.max)
        zoom.max.z += 5.0;
    m_view.ZoomToExtent(zoom);
}

void CameraFits::moveCameraTo(const ViewPoint& target)
{
    // The animated move belongs to camera navigation; without it the camera
    // goes there at once.
    if (m_view.cameraNavigationEnabled())
        m_view.animateCameraTo(target);
    else
        m_view.setViewPoint(target);
}

} // namespace kvon
