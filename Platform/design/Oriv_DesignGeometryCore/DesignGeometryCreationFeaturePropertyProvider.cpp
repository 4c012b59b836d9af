#include "DesignGeometryCreationFeaturePropertyProvider.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DesignGeometryFeaturizerBase.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>

#include <cmath>

namespace kvon::DesignGeometry {

namespace {

Dom dgcfppPoint(const Vec3d& p)
{
    Dom out = Dom::Array();
    out.append(p.x);
    out.append(p.y);
    out.append(p.z);
    return out;
}

FeatureProperty dgcfppProperty(std::string name, std::string binding, eHandlerType kind, Dom value)
{
    FeatureProperty p;
    p.name = std::move(name);
    p.bindingName = std::move(binding);
    p.kind = kind;
    p.value = std::move(value);
    return p;
}

} // namespace

DesignGeometryCreationFeaturePropertyProvider::DesignGeometryCreationFeaturePropertyProvider(
    const std::shared_ptr<DrawToolController>& controller)
    : m_controller(controller)
{
    if (controller)
        m_connection = controller->geometryChanged.connect([this] { propertiesChanged.emit(true); });
}

DesignGeometryCreationFeaturePropertyProvider::~DesignGeometryCreationFeaturePropertyProvider()
{
    m_connection.disconnect();
}

void DesignGeometryCreationFeaturePropertyProvider::addSubProvider(std::shared_ptr<IFeaturePropertyProvider> provider)
{
    if (provider)
        m_subProviders.push_back(std::move(provider));
}

std::vector<FeatureProperty> DesignGeometryCreationFeaturePropertyProvider::getFeatureProperties() const
{
    std::vector<FeatureProperty> out;
    const auto controller = m_controller.lock();
    const auto geometry = controller ? controller->designGeometry() : nullptr;
    if (!geometry)
        return out;
    const DesignGeom::HAlignment& h = geometry->getConstraintManager()->horizontal();
    // The tool's frame starts at the first point in plan and at height 0,
    // so heights are the model's: a drawing without a profile lies on the
    // ground under each point (at the first point's height where the ground
    // is not known), not at height 0, which is far under a raised model.
    const Vec3d reference = geometry->getReferencePoint();
    const DesignGeometryFeaturizerBase* featurizer = controller->featurizer();
    const auto onGround = [&](double x, double y) {
        double z = reference.z;
        if (!featurizer || !featurizer->groundElevationAt(reference.x + x, reference.y + y, z))
            z = reference.z;
        return publishedPoint(Vec3d(x, y, std::isfinite(z) ? z : 0.0), reference);
    };
    // A single click solves no alignment yet: its point is the first vertex.
    std::vector<Vec3d> vertices;
    Vec3d first;
    if (h.vertexCount() >= 2) {
        for (const DesignGeom::HVertex& v : h.vertices())
            vertices.push_back(onGround(v.point.x, v.point.y));
    } else if (controller->getFirstGeomPoint(first)) {
        vertices.push_back(onGround(first.x, first.y));
    }
    const std::size_t count = vertices.size();

    Dom points = Dom::Array();
    for (const Vec3d& v : vertices)
        points.append(dgcfppPoint(v));
    Dom data = Dom::Object();
    data["Points"] = points;
    data["Closed"] = geometry->isClosed();
    out.push_back(dgcfppProperty("DataPoints", "DataPoints", HT_Markup, data));
    // The markup binding handler reads the bare point list under this name.
    out.push_back(dgcfppProperty("_markupDataPoints", "_markupDataPoints", HT_Markup, points));

    for (std::size_t i = 1; i + 1 < count; ++i) {
        Dom grip = Dom::Object();
        grip["Point"] = dgcfppPoint(vertices[i]);
        grip["GripType"] = static_cast<int>(DesignGeom::eGripType::PointOfIntersection);
        grip["Key"] = static_cast<std::int64_t>(i);
        out.push_back(dgcfppProperty("PIGrip_" + std::to_string(i), "PIGrip", HT_Grip, grip));
    }

    const auto& elements = h.elements();
    for (const DesignGeometryAnnotation& a : geometry->getAnnotations()) {
        if (count < 2 || a.element >= elements.size())
            continue;
        const DesignGeom::HCurve& element = elements[a.element];
        const std::string id = std::to_string(element.getElementId().index);
        auto annotation = [&](double value) {
            Dom anno = Dom::Object();
            anno["Value"] = value;
            anno["Position"] = dgcfppPoint(onGround(a.position.x, a.position.y));
            anno["Element"] = element.getGuid();
            return anno;
        };
        if (a.type != DesignGeom::HCurveType::Line)
            out.push_back(dgcfppProperty("Radius_" + id, "RadiusAnnotation", HT_Annotation, annotation(a.radius)));
        out.push_back(dgcfppProperty("Length_" + id, "LengthAnnotation", HT_Annotation, annotation(a.length)));
    }

    Dom status = Dom::Object();
    std::string text;
    if (count == 0)
        text = "Click the first point";
    else if (controller->geometryKind() == GeometryKind::Area && !geometry->isClosed())
        text = "Click the next point or close the area";
    else if (geometry->isClosed())
        text = "Press Enter to finish";
    else
        text = "Click the next point or press Enter to finish";
    status["Text"] = text;
    status["Length"] = count < 2 ? 0.0 : h.length();
    status["Points"] = static_cast<std::int64_t>(count);
    out.push_back(dgcfppProperty("StatusLine", "StatusLine", HT_StatusLine, status));
    for (const auto& sub : m_subProviders)
        for (FeatureProperty& p : sub->getFeatureProperties())
            out.push_back(std::move(p));
    return out;
}

Vec3d DesignGeometryCreationFeaturePropertyProvider::publishedPoint(const Vec3d& point, const Vec3d&) const
{
    return point;
}

bool DesignGeometryCreationFeaturePropertyProvider::undo()
{
    const auto controller = m_controller.lock();
    return controller && controller->undo();
}

} // namespace kvon::DesignGeometry
