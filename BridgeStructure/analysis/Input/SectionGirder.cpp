#include "SectionGirder.h"

#include <BridgeStructure/analysis/RecordJson.h>

#include <Oriv_Platform/Files/StringUtils.h>
#include <Oriv_Platform/Math/GeometryBuffer.h>

namespace kvon::BridgeAnalysis::Input {

namespace {

void addContour(GeometryBuffer& buffer, const std::vector<double>& nodes)
{
    // A value without its partner is not a point.
    for (size_t i = 0; i + 1 < nodes.size(); i += 2) {
        if (i == 0)
            buffer.MoveTo(nodes[0], nodes[1], 0.0);
        else
            buffer.LineTo(nodes[i], nodes[i + 1], 0.0);
    }
}

void putPerimeter(Dom& element, const std::vector<double>& nodes)
{
    Dom& perimeter = element["perimeter"].toObject();
    Json::putNumbers(perimeter, "nodesXY", nodes);
}

} // namespace

void SectionGirder::unset()
{
    m_sectionID.clear();
    m_outline.clear();
    m_voids.clear();
}

bool SectionGirder::crossSections(GeometryBuffer& buffer) const
{
    buffer.Reset(GeometryBuffer::Dim_XYZ, false);
    buffer.SetGeometryType(GeometryBuffer::GT_MultiPolygon);
    if (m_outline.empty() || m_outline.size() % 2 != 0)
        return false;
    buffer.NewGeometry();
    addContour(buffer, m_outline);
    for (const std::vector<double>& hole : m_voids)
        addContour(buffer, hole);
    return true;
}

bool SectionGirder::setCrossSections(const GeometryBuffer& buffer)
{
    if (buffer.geom_count() != 1)
        return false;
    const int first = buffer.geom_cntr_start(0);
    const int count = buffer.geom_cntr_count(0);
    for (int contour = first; contour < first + count; ++contour) {
        std::vector<double>* nodes = &m_outline;
        if (contour != first) {
            m_voids.emplace_back();
            nodes = &m_voids.back();
        }
        const size_t start = buffer.cntr_start(contour);
        const size_t size = buffer.cntr_size(contour);
        for (size_t i = start; i < start + size; ++i) {
            const Vec3d p = buffer.GetPoint(i);
            nodes->push_back(p.x);
            nodes->push_back(p.y);
        }
    }
    return true;
}

bool SectionGirder::hasPropertiesSet() const
{
    return !m_sectionID.empty() || !m_outline.empty() || !m_voids.empty() || m_dimensions.hasPropertiesSet();
}

bool SectionGirder::fromDom(const Dom& value)
{
    unset();
    if (value.has("id")) {
        const Dom& id = value["id"];
        m_sectionID = id.isInt() ? std::to_wstring(id.asInt()) : Json::readText(id);
    }
    if (value.has("perimeter"))
        Json::readNumbers(value["perimeter"]["nodesXY"], m_outline);
    const Dom& voids = value["voids"];
    if (voids.isArray()) {
        for (const Dom& element : voids.array()) {
            if (!element.has("perimeter"))
                continue;
            m_voids.emplace_back();
            Json::readNumbers(element["perimeter"]["nodesXY"], m_voids.back());
        }
    }
    if (value.has("dims"))
        m_dimensions.fromDom(value["dims"]);
    return true;
}

Dom& SectionGirder::toDom(Dom& value) const
{
    int64_t id = 0;
    if (!m_sectionID.empty() && StringUtils::String2IntC(ToUtf8(m_sectionID).c_str(), id))
        value["id"] = id;
    if (!m_outline.empty())
        putPerimeter(value, m_outline);
    if (!m_voids.empty()) {
        Dom& voids = value["voids"].toArray();
        for (const std::vector<double>& hole : m_voids)
            putPerimeter(voids.append(Dom::Object()), hole);
    }
    if (m_dimensions.hasPropertiesSet())
        m_dimensions.toDom(value["dims"].toObject());
    return value;
}

bool SectionGirder::operator==(const SectionGirder& other) const
{
    if (m_sectionID != other.m_sectionID)
        return false;
    GeometryBuffer mine;
    GeometryBuffer theirs;
    crossSections(mine);
    other.crossSections(theirs);
    return mine == theirs && m_dimensions == other.m_dimensions;
}

} // namespace kvon::BridgeAnalysis::Input
