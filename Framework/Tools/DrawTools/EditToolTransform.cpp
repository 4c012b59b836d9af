// EditTool's moves, rotations and scalings of features, model instances and constraint-based assets.

#include <Framework/Tools/DrawTools/EditTool.h>
#include <Framework/Tools/DrawTools/EditToolHelpers.h>

#include <Framework/FeatureOps/EditCommitQueue.h>
#include <Framework/FeatureOps/RoadTopologyRefresh.h>
#include <Framework/KvonView.h>
#include <Framework/Tools/DrawTools/PlaygroundGenerator.h>
#include <Framework/Tools/DrawTools/DesignGeometry/ActiveRoadModelFeaturizer.h>
#include <Framework/Tools/DrawTools/EditToolHandler.h>

#include <Oriv_CoreAPI/Analytics.h>
#include <Oriv_Data/PointCloud.h>
#include <Oriv_Data/Building.h>
#include <Oriv_Data/CityFeature.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/ConstrainedDefinition.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Data/Markup.h>
#include <Oriv_Platform/Geo/LocalCSTransforms.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_TransportationModel/TransportationModelUtilities.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Visualization/ICamera.h>
#include <Oriv_Visualization/ICanvas.h>
#include <Oriv_Visualization/Ray.h>

#include <algorithm>
#include <cmath>

namespace kvon {

namespace {

// Gives the fallback when the column is missing, null, or holds infinity or NaN, so the arithmetic
// of the two helpers below works on finite stored values.
double editToolColumnOr(const DatabaseTable& row, const wchar_t* column, double fallback)
{
    if (!editToolHasColumn(row, column) || row.isNull(column))
        return fallback;
    const double v = row.get(column).AsReal();
    return std::isfinite(v) ? v : fallback;
}

// The instance's scale grows with the box's height factor (0 counts as 1).
void editToolScaleModelInstance(DatabaseTable& row, float factor)
{
    // All three axes take the same factor, so the model keeps its proportions even when the box
    // was stretched unevenly in plan. A stored 2 with factor 1.5 becomes 3; a null, like a 0,
    // becomes 1.5. A table without one of the columns just skips it.
    for (const wchar_t* column : {L"ModelScaleX", L"ModelScaleY", L"ModelScaleZ"}) {
        if (!editToolHasColumn(row, column))
            continue;
        double v = editToolColumnOr(row, column, 1.0);
        if (v == 0.0)
            v = 1.0;
        row.set(column, fdo::Value(v * double(factor)));
    }
}

// Turns the instance's own offset about the vertical and its model with it:
// the stored angles (degrees) give R = Rx Ry Rz, the new ones come from
// Rz(angle) R.
void editToolRotateModelInstance(DatabaseTable& row, double angle)
{
    // The angle is in radians here, while the stored model angles are in degrees. An offset of (2,
    // 0) turned by a quarter circle becomes (0, 2), apart from rounding.
    const double c = std::cos(angle), s = std::sin(angle);
    const double tx = editToolColumnOr(row, L"ModelTranslateX", 0.0);
    const double ty = editToolColumnOr(row, L"ModelTranslateY", 0.0);
    const double nx = c * tx - s * ty, ny = s * tx + c * ty;
    // Both new values are worked out before either is written, and a column is set only if it
    // exists and its value really changes.
    if (nx != tx && editToolHasColumn(row, L"ModelTranslateX"))
        row.set(L"ModelTranslateX", fdo::Value(nx));
    if (ny != ty && editToolHasColumn(row, L"ModelTranslateY"))
        row.set(L"ModelTranslateY", fdo::Value(ny));

    constexpr double kDegree = 0.017453292519943295;
    const wchar_t* const columns[3] = {L"ModelRotateX", L"ModelRotateY", L"ModelRotateZ"};
    double stored[3];
    // A missing or null angle counts as 0, so the matrix can be built from whatever columns the
    // table has.
    for (int a = 0; a < 3; ++a)
        stored[a] = editToolColumnOr(row, columns[a], 0.0);
    const Mat4d rx = Mat4d::rotation(Vec3d(1, 0, 0), stored[0] * kDegree);
    const Mat4d ry = Mat4d::rotation(Vec3d(0, 1, 0), stored[1] * kDegree);
    const Mat4d rz = Mat4d::rotation(Vec3d(0, 0, 1), stored[2] * kDegree);
    const Mat4d r = Mat4d::rotation(Vec3d(0, 0, 1), angle) * (rx * ry * rz);
    // In the product Rx Ry Rz, element (0,2) is sin Y, (1,2) and (2,2) are -sin X cos Y and cos X
    // cos Y, and (0,1) and (0,0) are -cos Y sin Z and cos Y cos Z; the angles are read back from
    // these. Rounding can push (0,2) just past 1, where asin gives NaN, hence the clamp. With X
    // and Y at 0 and Z at 30, a turn of 90 degrees gives Z 120.
    const double found[3] = {-std::atan2(r(1, 2), r(2, 2)) / kDegree,
                             std::asin(std::clamp(r(0, 2), -1.0, 1.0)) / kDegree,
                             -std::atan2(r(0, 1), r(0, 0)) / kDegree};
    for (int a = 0; a < 3; ++a)
        if (found[a] != stored[a] && editToolHasColumn(row, columns[a]))
            row.set(columns[a], fdo::Value(found[a]));
}

// The move, turn and scale of the bounding box as one matrix in the model's
// coordinates, found by sending an anchor and its three unit steps through
// the same path as the vertices (model, local edit frame, back).
Mat4d editToolCloudPlacement(const Vec3d& anchor, const LocalCS* frame, const Vec<3, float>& translation, float angle,
                             const Vec<3, float>& pivot, const Vec<3, float>& scale)
{
    // Point 0 is the anchor and points 1 to 3 are one unit along x, y and z from it; the matrix
    // columns below rely on this order.
    GeometryBuffer probe(4, GeometryBuffer::Dim_XYZ, false);
    probe.MoveTo(anchor);
    probe.LineTo(anchor + Vec3d(1, 0, 0));
    probe.LineTo(anchor + Vec3d(0, 1, 0));
    probe.LineTo(anchor + Vec3d(0, 0, 1));
    DrawToolBase::GeometryToLocalEdit(probe, frame);
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    // Scale first, then turn, then shift: TransformFeatures treats vertices in the same order, and
    // another order would part the cloud from its extent. Unlike those vertices, the probe also
    // scales in z, because the points of the cloud have no separate height column to carry the
    // factor.
    for (size_t i = 0; i < probe.point_count(); ++i) {
        Vec3d p = probe.GetPoint(i);
        p.x = double(pivot.x) + (p.x - double(pivot.x)) * double(scale.x);
        p.y = double(pivot.y) + (p.y - double(pivot.y)) * double(scale.y);
        p.z = double(pivot.z) + (p.z - double(pivot.z)) * double(scale.z);
        const double dx = p.x - double(pivot.x), dy = p.y - double(pivot.y);
        p.x = double(pivot.x) + c * dx - s * dy;
        p.y = double(pivot.y) + s * dx + c * dy;
        probe.SetPoint(i, p + Vec3d(translation.x, translation.y, translation.z));
    }
    DrawToolBase::GeometryToModel(probe, frame);
    const Vec3d o = probe.GetPoint(0);
    Mat4d m = Mat4d::identity();
    // Each column is where a unit step ends up relative to the moved anchor, so scale, turn and
    // any difference between the two frames are all contained in it.
    for (int column = 0; column < 3; ++column) {
        const Vec3d axis = probe.GetPoint(size_t(column) + 1) - o;
        for (int r = 0; r < 3; ++r)
            m(r, column) = axis[r];
    }
    // The last column is chosen so that the anchor lands exactly on its moved position o. For a
    // plain shift of 5 along x with matching frames, an anchor at x = 10 gives o at 15 and the
    // column holds 15 - 10 = 5.
    for (int r = 0; r < 3; ++r)
        m(r, 3) = o[r] - (m(r, 0) * anchor.x + m(r, 1) * anchor.y + m(r, 2) * anchor.z);
    return m;
}

// A null placement counts as identity, and so does a text that cannot be parsed: the second
// assignment discards whatever the failed parse left in the matrix.
Mat4d editToolStoredPlacement(const DatabaseTable& row)
{
    Mat4d stored = Mat4d::identity();
    const fdo::Value value = row.get(PointCloud::_BaseXForm());
    if (!value.IsNull() && !PointCloud::ParseBaseXForm(value.AsString(), stored))
        stored = Mat4d::identity();
    return stored;
}

} // namespace

bool EditTool::UsesModelInstance(const CityFeature& feature) const
{
    // The data layer keeps no model instances: only a row with a model
    // address and a visible model counts.
    const fdo::Value visible = feature.get(L"ModelVisible");
    return !feature.getUri().empty() && !visible.IsNull() && visible.AsBool();
}

// Loads the row and asks the overload above. No view, no database or no such row all answer false.
bool EditTool::UsesModelInstance(const ClassFeatureID& id) const
{
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    if (!db)
        return false;
    CityFeature feature(db, id.classID);
    return feature.queryID(id.featureID) && UsesModelInstance(feature);
}

// Points turn their model in every case, since a point has no shape that could show the rotation.
// A line with a positive Spacing leaves the model angles alone even if its model is visible; other
// shapes depend on UsesModelInstance.
bool EditTool::ShouldRotateModelInstance(const CityFeature* feature, int geometryType) const
{
    if (!feature)
        return false;
    if (geometryType == GeometryBuffer::GT_Point)
        return true;
    if (geometryType == GeometryBuffer::GT_LineString && feature->get(L"Spacing").AsReal() > 0.0)
        return false;
    return UsesModelInstance(*feature);
}

// Spacing plays no part here, unlike in the rotation test above: a spaced line with a visible
// model still scales it. TransformFeatures makes the same test inline, so a change here has to be
// made there too.
bool EditTool::ShouldScaleModelInstance(const CityFeature* feature, int geometryType) const
{
    if (!feature)
        return false;
    return geometryType == GeometryBuffer::GT_Point || UsesModelInstance(*feature);
}

// Tells whether a flat feature of this kind gets elevations of its own when it is moved
// vertically. Roads are not in the list, so TransformFeatures does not convert a flat road to 3D.
// A markup is judged by the class of its asset, not by its own class.
bool EditTool::ShouldUndrape(const SpatialObject* object) const
{
    const Database* db = object ? object->getDatabase() : nullptr;
    if (!db)
        return false;
    ClassID classID = -1;
    if (const auto* markup = dynamic_cast<const Markup*>(object))
        classID = markup->getAssetClassID();
    else if (dynamic_cast<const CityFeature*>(object))
        classID = object->getClassID();
    const ClassType type = db->GetClassType(classID);
    return type == ClassType_Coverage || type == ClassType_Tree || type == ClassType_CityFurniture
        || type == ClassType_Building || type == ClassType_PointOfInterest || type == ClassType_LandArea;
}

bool EditTool::AllowDrape(const ClassFeatureID& feature) const
{
    KvonView* documentView = View();
    const Database* db = documentView ? documentView->Db() : nullptr;
    return db && db->GetClassType(feature.classID) == ClassType_Road;
}

// Intersects the view ray through screen position (x, y) with the plane that passes through local
// and has the given normal, all in the local edit frame. The result keeps its reset value if there
// is no camera, the ray is invalid, or the ray runs parallel to the plane.
void EditTool::computeVertexPt(
    const Vec<3, float>& local, float x, float y, Vec<3, double>& result, const Vec<3, float>* normal) const
{
    result = Vec3d();
    const ICanvas* target = canvas();
    const ICamera* camera = target ? target->getCamera() : nullptr;
    if (!camera)
        return;
    const ViewPoint vp = camera->viewPoint();
    const Ray ray = target->screen2WorldRay(int(x), int(y));
    if (!ray.isValid())
        return;
    // Two points on the ray are converted and subtracted, because the conversion works on
    // positions and includes the frame's origin. The direction need not have length 1; t below is
    // measured in multiples of it.
    const Vec3d origin = world2LocalEditCS_D(ray.origin);
    const Vec3d through = world2LocalEditCS_D(ray.origin + ray.direction);
    const Vec3d direction = through - origin;
    Vec3d n;
    if (normal) {
        n = Vec3d(normal->x, normal->y, normal->z);
    } else {
        const Vec3d eye = world2LocalEditCS_D(vp.eye);
        const Vec3d focus = world2LocalEditCS_D(vp.target);
        // Dropping z makes the normal horizontal and the plane vertical, facing the viewer, so
        // moving the mouse up or down the screen changes the elevation of the hit.
        n = Vec3d(eye.x - focus.x, eye.y - focus.y, 0.0).normalized();
    }
    const double denominator = n.dot(direction);
    if (std::abs(denominator) < 1e-12 || n.lengthSquared() == 0.0)
        return;
    // With local (10, 0, 0), normal (1, 0, 0), origin (0, 0, 5) and direction (2, 0, 1), the
    // denominator is 2 and t is 10 / 2 = 5, which gives the point (10, 0, 10).
    const double t = n.dot(Vec3d(local.x, local.y, local.z) - origin) / denominator;
    result = origin + direction * t;
}

// Passes no normal, so the screen position is read on the vertical plane through local and only
// the height of the hit is returned. The full point is copied out on request.
float EditTool::ComputeVertexElevation(const Vec<3, float>& local, int x, int y, Vec<3, float>* result) const
{
    Vec3d point;
    computeVertexPt(local, float(x), float(y), point, nullptr);
    if (result)
        *result = Vec<3, float>(float(point.x), float(point.y), float(point.z));
    return float(point.z);
}

// Applies one box edit to every listed object: scale about the pivot, turn about the vertical
// through the pivot, then shift, all in the local edit frame. Rows are updated one by one, while
// classes and regions are gathered for a single regeneration at the end. A definition behind
// constraint-based features is moved after the loop instead of the features themselves.
void EditTool::TransformFeatures(const std::vector<ObjectInfo>& objects, const Vec<3, float>& translation,
    const Vec<3, float>& rotation, const Vec<3, float>& pivot, const Vec<3, float>& scale, const float* fallbackHeight,
    const float* baseElevation)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    if (objects.empty() || !db)
        return;
    EditCommitQueue::WaitFor(document());
    {
        Analytics::Waypoint waypoint(L"Pravo.DrawToolUsed", L"Pravo.DrawToolUsed_State");
        waypoint.addAttribute(L"Pravo.AssetType", db->GetDBClassName(objects.front().classID()));
        waypoint.addAttribute(L"Pravo.Operation", L"Transform");
        Analytics::WaypointReached(waypoint);
    }
    // Only the z part of the rotation is used, in radians.
    const float angle = rotation.z;
    // A box raised from no height has no factor (infinite or NaN): only
    // buildings without a height of their own take the dragged one.
    const bool noFactor = !std::isfinite(scale.z);
    // A height factor of zero or less switches scaling off altogether, even if x or y differ from
    // 1: a scale of (2, 1, 0) changes nothing.
    const bool scaling = !noFactor && scale.z > 0.0f && (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f);
    const bool moving = translation.x != 0.0f || translation.y != 0.0f || translation.z != 0.0f;
    const double c = std::cos(double(angle)), s = std::sin(double(angle));

    RegionMap regions;
    std::set<short> classes;
    std::vector<ClassFeatureID> moved;
    // A set, because several selected features can come from one definition, which may be selected
    // as well. Each definition is then shifted once; a second shift would move it twice as far.
    std::set<ClassFeatureID> definitions;
    bool synchronous = false;
    // Moved roads and railways take their junctions along.
    std::vector<ClassFeatureID> roads;
    BBox2d roadsExtent;
    bool changed = false;
    for (const ObjectInfo& object : objects) {
        const ClassID classID = ClassID(object.classID());
        const ClassType type = db->GetClassType(classID);
        // Objects of these types are left as they are: no row, region or class is touched on their
        // behalf.
        if (type == ClassType_Intersection || type == 50 || type == 51 || (type >= 53 && type <= 55)
            || (type >= 60 && type <= 62) || type == ClassType_StructurePart || editToolIsComponent(type))
            continue;
        if (type == ClassType_ConstrainedDefinition) {
            definitions.insert(object.classFeatureID());
            continue;
        }
        // A point cloud's extent moves as any row's; its points follow
        // through its placement (below).
        const bool cloud = type == ClassType_PlatformPointCloud;
        // Only these types enter classes and moved, and so reach the onGeometryTransform handler
        // near the end. Rows of other types still get their new geometry and regions.
        const bool featureClass = type == ClassType_DrainageBasin || type == ClassType_BuildingPad
            || (type >= ClassType_FeatureRangeFirst && type <= ClassType_LandArea && type != ClassType_Unlisted211
                && type != ClassType_Unlisted212 && type != ClassType_Unlisted215)
            || (type > ClassType_Unlisted217 && type <= ClassType_FeatureRangeLast);
        CityFeature row(db, classID);
        if (!row.queryID(object.featureID()))
            continue;
        GeometryBuffer geometry;
        if (!row.getGeometryBuffer(geometry) || geometry.point_count() == 0) {
            // An imported cloud's row keeps only its extent: that box moves.
            const BBox2d extent = cloud ? row.getExtent() : BBox2d();
            // For anything but a cloud the extent is the empty default box, so a row without
            // points is skipped here.
            if (extent.isEmpty())
                continue;
            geometry = GeometryBuffer(extent);
        }
        ObjectInfo definition;
        if (TransportationModelUtilities::IsAssociatedWithConstrainedDefinition(db, object, definition)) {
            // Made from its definition: the definition moves, and the
            // feature is made again from it.
            editToolAddRegion(regions, short(classID), geometry.GetBBox2d());
            // Only the old place is recorded; TransformConstraintBasedAsset adds the new one. The
            // changed flag stays as it was, so turning or scaling nothing but such features ends
            // without a commit.
            definitions.insert(definition.classFeatureID());
            continue;
        }
        if (featureClass) {
            classes.insert(short(classID));
            moved.push_back(ClassFeatureID(classID, object.featureID()));
        }
        // The region is added once here for the old place and again after the update for the new
        // one, so that both are regenerated.
        editToolAddRegion(regions, short(classID), geometry.GetBBox2d());
        changed = true;
        if (type == ClassType_Road || type == ClassType_Railway) {
            roads.push_back(ClassFeatureID(classID, object.featureID()));
            roadsExtent.extend(geometry.GetBBox2d());
        }
        if (cloud) {
            if (row.getTableDef()->IndexOf(PointCloud::_BaseXForm()) <= 0) {
                KVON_LOG(Log::Warning, "Edit tool: point cloud " << object.featureID()
                                                                  << " cannot keep a placement and was not moved");
                continue;
            }
            synchronous = true;
            classes.insert(short(classID)); // its drawing and panels follow the change signal
            // This must run before the geometry is converted below, because the anchor is expected
            // in model coordinates. The new matrix stands on the left, so the stored placement is
            // applied first and the edit after it. When scaling is off the factors are replaced by
            // 1, which keeps an infinite or NaN factor out of the matrix.
            row.set(PointCloud::_BaseXForm(),
                    fdo::Value(PointCloud::FormatBaseXForm(
                        editToolCloudPlacement(geometry.GetPoint(0), localEditCS(), translation, angle, pivot,
                                               scaling ? scale : Vec<3, float>(1, 1, 1))
                        * editToolStoredPlacement(row))));
        }
        // From here until GeometryToModel the vertices are in the local edit frame, the one that
        // pivot, translation and the turn are expressed in.
        GeometryToLocalEdit(geometry, localEditCS());

        const int geometryType = geometry.geom_type();
        if (scaling) {
            const bool instance = geometryType == GeometryBuffer::GT_Point || UsesModelInstance(row);
            if (instance && !cloud)
                editToolScaleModelInstance(row, scale.z);
            if (type == ClassType_Building && !instance) {
                // An absolute roof height includes the base elevation, which must be taken off
                // before scaling and put back afterwards. With base 100, an absolute roof of 130
                // and factor 1.5, the height 30 becomes 45 and 145 is stored. A building without a
                // positive height takes the dragged height unscaled, if one was passed.
                const fdo::Value stored = row.get(Building::_RoofHeight());
                const fdo::Value absolute = row.get(L"RoofHeightAbsolute");
                const bool isAbsolute = baseElevation && !absolute.IsNull() && absolute.AsBool();
                double height = stored.AsReal();
                if (isAbsolute)
                    height -= double(*baseElevation);
                height = (height > 0.0 || !fallbackHeight) ? height * double(scale.z) : double(*fallbackHeight);
                if (isAbsolute)
                    height += double(*baseElevation);
                row.set(Building::_RoofHeight(), fdo::Value(height));
            }
            // Vertices scale about the pivot in plan.
            for (size_t i = 0; i < geometry.point_count(); ++i) {
                Vec3d p = geometry.GetPoint(i);
                p.x = double(pivot.x) + (p.x - double(pivot.x)) * double(scale.x);
                p.y = double(pivot.y) + (p.y - double(pivot.y)) * double(scale.y);
                geometry.SetPoint(i, p);
            }
        } else if (noFactor && fallbackHeight && type == ClassType_Building
                   && geometryType != GeometryBuffer::GT_Point && !UsesModelInstance(row)) {
            const fdo::Value absolute = row.get(L"RoofHeightAbsolute");
            const bool isAbsolute = baseElevation && !absolute.IsNull() && absolute.AsBool();
            const double own = row.get(Building::_RoofHeight()).AsReal() - (isAbsolute ? double(*baseElevation) : 0.0);
            // Written as a negation so that NaN also counts as having no height. A building with a
            // positive height keeps it. With base 100, an absolute roof stored as 100 and a
            // dragged height of 12, the new value is 112.
            if (!(own > 0.0))
                row.set(Building::_RoofHeight(),
                        fdo::Value(double(*fallbackHeight) + (isAbsolute ? double(*baseElevation) : 0.0)));
        }
        if (angle != 0.0f) {
            // A model laid along a shape (no spacing) keeps its box centre
            // on the turned centre, not on the turned shape's new box.
            const bool keepCentre = geometryType != GeometryBuffer::GT_Point
                && editToolColumnOr(row, L"Spacing", 0.0) == 0.0 && UsesModelInstance(row);
            const auto turn = [&](Vec3d p) {
                const double dx = p.x - double(pivot.x), dy = p.y - double(pivot.y);
                p.x = double(pivot.x) + c * dx - s * dy;
                p.y = double(pivot.y) + s * dx + c * dy;
                return p;
            };
            // The box and its turned centre must be taken before the vertices change, since the
            // box of a turned shape is generally centred elsewhere. For the triangle (0,0), (4,0),
            // (0,4) turned 45 degrees about the origin, the centre (2, 2) goes to (0, 2.83), but
            // the new box is centred on (0, 1.41); the shift below adds the missing 1.41.
            const BBox<3, double> before = geometry.GetBBox3d();
            const Vec3d centre = turn((before.min + before.max) * 0.5);
            for (size_t i = 0; i < geometry.point_count(); ++i)
                geometry.SetPoint(i, turn(geometry.GetPoint(i)));
            if (keepCentre) {
                const BBox<3, double> after = geometry.GetBBox3d();
                const Vec3d shift = centre - (after.min + after.max) * 0.5;
                for (size_t i = 0; i < geometry.point_count(); ++i)
                    geometry.SetPoint(i, geometry.GetPoint(i) + shift);
            }
            // A cloud is left out because its turn is already part of the placement matrix set
            // above.
            if (!cloud && ShouldRotateModelInstance(&row, geometryType))
                editToolRotateModelInstance(row, double(angle));
        }
        if (moving) {
            // A flat shape has no z to add to, so each vertex first takes the elevation found
            // where it stands before the shift. With 12 found there and a shift of 3, the vertex
            // ends at 15. Without a generator the start value is 0.
            if (translation.z != 0.0f && ShouldUndrape(&row) && !geometry.Is3D()) {
                geometry.To3D(0.0);
                for (size_t i = 0; i < geometry.point_count(); ++i) {
                    Vec3d p = geometry.GetPoint(i);
                    if (Gen())
                        Gen()->findElevationLocal(p);
                    geometry.SetPoint(i, p);
                }
            }
            for (size_t i = 0; i < geometry.point_count(); ++i)
                geometry.SetPoint(i, geometry.GetPoint(i) + Vec3d(translation.x, translation.y, translation.z));
        }
        // The flag is set only when something was really applied; a call with neutral values still
        // writes the row but leaves the edit state alone.
        if ((scaling || angle != 0.0f || moving) && row.isImported())
            row.set(CityObject::_EditState(), fdo::Value(1LL));
        // The row stores model coordinates, so the conversion back has to come before
        // setGeometryBuffer, and before the new box is added to the regions.
        GeometryToModel(geometry, localEditCS());
        row.setGeometryBuffer(geometry);
        row.update();
        editToolAddRegion(regions, short(classID), geometry.GetBBox2d());
        if (type == ClassType_Road || type == ClassType_Railway)
            roadsExtent.extend(geometry.GetBBox2d());
    }
    // Rotation and scaling do not reach what constraints define.
    if (moving)
        for (const ClassFeatureID& definition : definitions) {
            BBox2d extent;
            // A definition that could not be opened or stored returns an invalid id and is passed
            // over; the other definitions still move.
            const ClassFeatureID made = TransformConstraintBasedAsset(definition, translation, regions, classes, extent);
            if (!made.isValid())
                continue;
            changed = true;
            // A moved design road meets other roads as a new one does.
            if (TransportationModelUtilities::IsAConstrainedDefinitionForARoad(db, made)
                || db->GetClassType(made.classID) == ClassType_Road
                || db->GetClassType(made.classID) == ClassType_Railway) {
                roads.push_back(made);
                roadsExtent.extend(extent);
            }
        }
    // Runs after all rows and definitions have moved, with roadsExtent covering the old and the
    // new places. The moved list is passed in too, so it is sorted and made unique only
    // afterwards: each id then reaches its handler once.
    RoadTopologyRefresh::MovedRoads(db, roads, roadsExtent, classes, regions, moved);
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    // The handlers receive classes and regions by reference ahead of the commit, so what they add
    // is regenerated with the rest.
    for (const ClassFeatureID& id : moved)
        getEditToolHandler(db->GetClassType(id.classID))->onGeometryTransform(id, classes, regions);
    if (!changed)
        return;
    // A moved point cloud commits at once: its drawing follows its row.
    if (moved.size() == 1 && classes.size() == 1)
        CommitAndRegen(QStringLiteral("Edit feature"), short(moved.front().classID), moved.front().featureID, regions,
                       synchronous);
    else
        CommitAndRegen(QStringLiteral("Edit feature"), classes, regions, synchronous, ClassFeatureID());
}

// Shifts a constraint-based design by its reference point and stores it. Returns the id of what
// was stored, or an invalid id if the design could not be opened or stored. The extent is filled
// by the commit, and classes and regions are extended only on success.
ClassFeatureID EditTool::TransformConstraintBasedAsset(const ClassFeatureID& definition,
                                                       const Vec<3, float>& translation, RegionMap& regions,
                                                       std::set<short>& classes, BBox2d& extent)
{
    KvonView* documentView = View();
    Database* db = documentView ? documentView->Db() : nullptr;
    ActiveRoadModelFeaturizer featurizer;
    const std::shared_ptr<IDesignGeometryDef> geometry =
        db && featurizer.initializeDesignGeometry(db, definition) ? featurizer.getDesignGeometry() : nullptr;
    if (!geometry) {
        KVON_LOG(Log::Warning, "Edit tool: the design of " << definition.classID << "/" << definition.featureID
                                                           << " cannot be opened; it was not moved");
        return ClassFeatureID();
    }
    // The solved geometry hangs on its reference point: moving the point
    // moves all of it.
    const Vec3d reference = geometry->getReferencePoint();
    GeometryBuffer point(1, GeometryBuffer::Dim_XYZ, false);
    point.AddPoint(true, reference);
    // The translation belongs to the local edit frame and the reference point to the model, so the
    // point goes into that frame, is shifted there, and comes back.
    GeometryToLocalEdit(point, localEditCS());
    point.SetPoint(0, point.GetPoint(0) + Vec3d(translation.x, translation.y, translation.z));
    GeometryToModel(point, localEditCS());
    geometry->setReferencePoint(point.GetPoint(0), db);
    std::set<short> changedClasses;
    std::map<short, std::vector<BBox2d>> classExtents;
    const ClassFeatureID made = featurizer.commitDesignGeometry(db, changedClasses, extent, classExtents, nullptr);
    if (!made.isValid()) {
        // The road model stays active: it must not keep a move the file lacks.
        geometry->setReferencePoint(reference, db);
        KVON_LOG(Log::Warning, "Edit tool: the moved design of " << definition.classID << "/" << definition.featureID
                                                                 << " could not be stored");
        return ClassFeatureID();
    }
    // Every class the commit changed gets the whole extent as its region; the boxes reported for
    // individual classes are added as well.
    for (const short classID : changedClasses) {
        classes.insert(classID);
        editToolAddRegion(regions, classID, extent);
    }
    for (const auto& [classID, boxes] : classExtents)
        for (const BBox2d& box : boxes)
            editToolAddRegion(regions, classID, box);
    return made;
}

} // namespace kvon
