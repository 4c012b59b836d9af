#include "SearchBubbleGizmo.h"

#include <Studio/Search/SearchManager.h>

#include <Framework/Utils/CRSHelper.h>
#include <Oriv_Data/CityObject.h>
#include <Oriv_Data/Database.h>
#include <Oriv_Platform/Geo/LocalCS.h>
#include <Oriv_Platform/Log.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>
#include <Oriv_Visualization/ICanvas.h>

#include <cmath>
#include <vector>

namespace kvon {

namespace {

constexpr float BubblePixels = 200.0f;

Vec3f bubbleToFloat(const Vec3d& p)
{
    return Vec3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

Vec3d bubbleToDouble(const Vec3f& p)
{
    return Vec3d(p.x, p.y, p.z);
}

// The centroid operation by geometry kind (the feature store's numbering).
int bubbleCentroidOperation(int geometryType)
{
    switch (geometryType) {
    case GeometryBuffer::GT_Point:
    case GeometryBuffer::GT_MultiPoint:
        return 3;
    case GeometryBuffer::GT_LineString:
    case GeometryBuffer::GT_MultiLineString:
    case GeometryBuffer::GT_CurveString:
    case GeometryBuffer::GT_MultiCurveString:
        return 1;
    case GeometryBuffer::GT_Polygon:
    case GeometryBuffer::GT_MultiPolygon:
    case GeometryBuffer::GT_CurvePolygon:
    case GeometryBuffer::GT_MultiCurvePolygon:
        return 2;
    default:
        return 0;
    }
}

} // namespace

SearchBubbleGizmo::SearchBubbleGizmo(ICanvas* canvas, const ClassFeatureID& id, Database* db, const LocalCS* localCS,
                                     std::shared_ptr<SceneGraph> sceneGraph, float value)
    : SffGizmo(canvas, std::move(sceneGraph), localCS, Vec3f(0.0f, 0.0f, 0.0f), value, 2, true)
    , m_object(id)
    , m_db(db)
{
    InitSearchGizmo();
    updateScreenSize();
}

SearchBubbleGizmo::SearchBubbleGizmo(ICanvas* canvas, const LocalCS* localCS, const Vec3f& position,
                                     const std::wstring& symbolFile, float value)
    : SffGizmo(canvas, localCS, position, symbolFile, value, 2, true)
{
    updateScreenSize();
}

SearchBubbleGizmo::~SearchBubbleGizmo() = default;

void SearchBubbleGizmo::InitSearchGizmo()
{
    if (!m_db || !canvas() || !localCS() || !m_object.valid())
        return;
    const ClassType type = m_db->GetClassType(m_object.classID());
    if (!IsSearchableClass(type)) {
        KVON_LOG(Log::Warning, "Can't calculate position for search result with ClassFeatureID: ["
                                   << m_object.classID() << "," << m_object.featureID() << "]");
        return;
    }
    Vec3f position;
    if (type == ClassType_Tree || type == ClassType_CityFurniture || type == ClassType_Barrier
        || type == ClassType_Building) {
        m_mode = ModeBoundingBox;
        position = positionFromBoundingBox();
    } else if (type == ClassType_Intersection) {
        m_mode = ModeFeature;
        position = positionFromFeature();
    } else {
        m_mode = ModeGeometry;
        m_geometry = loadGeometry();
        if (!m_geometry)
            return;
        position = positionFromGeometry();
    }
    SetPosition(position);
}

std::shared_ptr<GeometryBuffer> SearchBubbleGizmo::loadGeometry() const
{
    CityObject table(m_db, m_object.classID());
    if (!table.queryID(m_object.featureID()))
        return nullptr;
    auto geometry = std::make_shared<GeometryBuffer>();
    const bool read = table.getGeometryBuffer(*geometry);
    table.endQuery();
    return read ? geometry : nullptr;
}

Vec3f SearchBubbleGizmo::positionFromGeometry()
{
    if (!m_db || !m_geometry || !localCS() || !m_object.valid())
        return Vec3f();
    const Vec2d centre = m_geometry->Centroid(bubbleCentroidOperation(m_geometry->geom_type()), nullptr, true);
    if (std::isnan(centre.x) || std::isnan(centre.y))
        return Vec3f();
    Vec3d world;
    if (!CRSHelper().TransformDB2World(Vec3d(centre.x, centre.y, 0.0), world))
        return Vec3f();
    canvas()->findElevationECEF(world);
    return bubbleToFloat(localCS()->world2LocalPoint(world));
}

Vec3f SearchBubbleGizmo::positionFromBoundingBox()
{
    if (!m_db || !localCS() || !m_object.valid())
        return Vec3f();
    const LocalCS cs = *localCS();
    canvas()->beginEdit({m_object}, &cs, &m_box);
    canvas()->endEdit();

    if (m_box.isValid()) {
        CityObject table(m_db, m_object.classID());
        if (table.queryID(m_object.featureID())) {
            // The stored extent stands for the extent of the geometry here.
            const BBox2d extent = table.getExtent();
            if (extent.isValid()) {
                const float middleZ = (m_box.min.z + m_box.max.z) / 2.0f;
                const CRSHelper crs;
                const Vec3d corners[] = {{extent.min.x, extent.min.y, 0.0},
                                         {extent.max.x, extent.min.y, 0.0},
                                         {extent.max.x, extent.max.y, 0.0},
                                         {extent.min.x, extent.max.y, 0.0}};
                for (const Vec3d& corner : corners) {
                    Vec3d world;
                    if (!crs.TransformDB2World(corner, world))
                        continue;
                    const Vec3f local = bubbleToFloat(cs.world2LocalPoint(world));
                    m_box.extend(Vec3f(local.x, local.y, middleZ));
                }
            }
        }
        table.endQuery();
    }
    if (!m_box.isValid())
        return Vec3f();
    // On top of the feature.
    return Vec3f((m_box.min.x + m_box.max.x) / 2.0f, (m_box.min.y + m_box.max.y) / 2.0f, m_box.max.z);
}

Vec3f SearchBubbleGizmo::positionFromFeature()
{
    // The first point of the model-core feature. The features of our model
    // core's cache carry no list of points, so there is nothing to stand on
    // and the bubble keeps the origin, as for a feature that is not found.
    return Vec3f();
}

bool SearchBubbleGizmo::updateFromBoundingBox()
{
    if (m_box.isValid())
        return true;
    const uint64_t transaction = canvas()->getSceneTransactionNumber();
    if (transaction == m_lastSceneTransaction)
        return false;
    m_lastSceneTransaction = transaction;
    const Vec3f position = positionFromBoundingBox();
    if (!m_box.isValid())
        return false;
    SetPosition(position);
    return true;
}

bool SearchBubbleGizmo::updateDraped()
{
    if (!localCS())
        return true;
    Vec3d world = localCS()->local2WorldPoint(bubbleToDouble(Position()));
    canvas()->findElevationECEF(world);
    SetPosition(bubbleToFloat(localCS()->world2LocalPoint(world)));
    return true;
}

bool SearchBubbleGizmo::onGizmoUpdate(float, float, double)
{
    if (IsDone())
        return false;
    if (m_mode == ModeGeometry) {
        updateDraped();
    } else if (m_mode == ModeBoundingBox) {
        if (!updateFromBoundingBox())
            return true;
    }
    updateScreenSize();
    return true;
}

void SearchBubbleGizmo::updateScreenSize()
{
    if (!localCS() || !canvas())
        return;
    const double w = canvas()->width();
    const double h = canvas()->height();
    const Vec3d world = localCS()->local2WorldPoint(bubbleToDouble(Position()));
    const Vec3d screen = canvas()->world2Screen(world);
    if (!(screen.x > -BubblePixels) || screen.x > w + BubblePixels || !(screen.y > -BubblePixels)
        || screen.y > h + BubblePixels) {
        SetSize(0.0f, 0.0f, 0.0f);
        return;
    }
    const Vec3d right = viewPoint().right(true);
    const Vec3d beside = canvas()->world2Screen(world + right);
    const double pixels = std::hypot(beside.x - screen.x, beside.y - screen.y);
    const float size = pixels > 0.0 ? static_cast<float>(BubblePixels / pixels) : 0.0f;
    SetSize(size, size, size);
}

} // namespace kvon
