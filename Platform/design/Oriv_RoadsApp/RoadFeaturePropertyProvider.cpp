#include "RoadFeaturePropertyProvider.h"

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/DrawToolController.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_Platform/Geo/LocalCS.h>

#include <algorithm>

namespace kvon::DesignGeometry {

RoadFeaturePropertyProvider::RoadFeaturePropertyProvider(Database* db, const ClassFeatureID& definition,
                                                         const std::shared_ptr<DrawToolController>& controller,
                                                         const LocalCS* localCS, std::vector<int> clueTypes,
                                                         bool crossReferenced)
    : DesignGeometryCreationFeaturePropertyProvider(controller),
      m_db(db),
      m_definition(definition),
      m_controller(controller),
      m_localCS(localCS),
      m_clueTypes(std::move(clueTypes)),
      m_crossReferenced(crossReferenced)
{
}

RoadFeaturePropertyProvider::~RoadFeaturePropertyProvider() = default;

std::vector<FeatureProperty> RoadFeaturePropertyProvider::getFeatureProperties() const
{
    std::vector<FeatureProperty> out = DesignGeometryCreationFeaturePropertyProvider::getFeatureProperties();
    if (std::find(m_clueTypes.begin(), m_clueTypes.end(), int(HT_Clue)) == m_clueTypes.end())
        return out;
    const auto data = std::find_if(out.begin(), out.end(), [](const FeatureProperty& p) { return p.name == "DataPoints"; });
    if (data == out.end())
        return out;
    const Dom points = data->value["Points"];
    const std::size_t count = points.isArray() ? points.size() : 0;
    const auto clue = [&](const char* name, const char* binding, const char* icon, std::size_t vertex) {
        Dom path = Dom::Array();
        if (count > 0) {
            path.append(points[vertex]);
            path.append(points[vertex]);
        }
        Dom value = Dom::Object();
        value["Icon"] = std::string(count >= 2 ? icon : "");
        value["_annoPts"] = path;
        FeatureProperty p;
        p.name = name;
        p.bindingName = binding;
        p.kind = HT_Clue;
        p.value = value;
        return p;
    };
    out.push_back(clue("StartClue", "_typeOfClueAtStartDom", "RoadStart", 0));
    out.push_back(clue("EndClue", "_typeOfClueAtEndDom", "RoadEnd", count > 0 ? count - 1 : 0));
    return out;
}

Vec3d RoadFeaturePropertyProvider::publishedPoint(const Vec3d& point, const Vec3d& reference) const
{
    const Vec3d model(reference.x + point.x, reference.y + point.y, point.z);
    return m_localCS ? m_localCS->world2LocalPoint(model) : model;
}

std::shared_ptr<const DesignGeom::HAlignment> RoadFeaturePropertyProvider::getAlignment() const
{
    const auto controller = m_controller.lock();
    const auto geometry = controller ? controller->designGeometry() : nullptr;
    const auto manager = geometry ? geometry->getConstraintManager() : nullptr;
    if (!manager)
        return nullptr;
    // Shares the manager's lifetime: the alignment lives inside it.
    return std::shared_ptr<const DesignGeom::HAlignment>(manager, &manager->horizontal());
}

} // namespace kvon::DesignGeometry
