#include "ProfileViewSession.h"

#include "ProfileViewContextMenu.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/Services/RoadServicesImpl.h>
#include <Framework/Tools/DrawTools/DesignGeometry/HelperGizmoBindingHandlerBase.h>

#include <Oriv_DesignGeometryCore/ConstraintManager.h>
#include <Oriv_DesignGeometryCore/IDesignGeometryDef.h>
#include <Oriv_DesignGeometryCore/ProfileViewFeaturePropertyProvider.h>
#include <Oriv_Tin/SamplePointData.h>

namespace kvon {

using DesignGeometry::FeaturePropertyUiHandlerMgr;
using DesignGeometry::ProfileViewFeaturePropertyProvider;

namespace {

// The profile view's manager keeps only the profile-view handlers and the
// one that shows the graph's menus: the 3-D ones belong to the tool's own
// manager (a second notification handler would show every message twice).
class ProfileViewSessionHandlerMgr : public FeaturePropertyUiHandlerMgr {
public:
    using FeaturePropertyUiHandlerMgr::FeaturePropertyUiHandlerMgr;
    void keepProfileViewHandlers()
    {
        for (auto it = m_handlers.begin(); it != m_handlers.end();)
            it = it->first == DesignGeometry::HT_ProfileViewGrip || it->first == DesignGeometry::HT_ProfileViewMarkup
                         || it->first == DesignGeometry::HT_ProfileViewAnnotation
                         || it->first == DesignGeometry::HT_ContextMenu
                     ? std::next(it)
                     : m_handlers.erase(it);
    }
};

} // namespace

ProfileViewSession::ProfileViewSession(NavToolBase* tool, std::shared_ptr<ConstraintManager> constraints,
                                       std::vector<std::pair<double, double>> ground, std::function<void()> edited)
    : m_constraints(std::move(constraints)),
      m_provider(std::make_shared<ProfileViewFeaturePropertyProvider>(m_constraints, std::move(ground))),
      m_menu(std::make_shared<ProfileViewContextMenu>(m_provider))
{
    m_provider->setEditedCallback(std::move(edited));
    // The profile-view markup draws its own colour; the lines only need to
    // be helper lines of the profile-view kind.
    auto line = [] {
        return std::make_shared<DesignGeometry::HelperGizmoBindingHandlerBase>(
            DesignGeometry::HT_ProfileViewMarkup, DesignGeometry::PL_Display, 0.0, false, Color(0, 0, 0, 0), 1.0,
            false, std::wstring());
    };
    auto custom = std::make_shared<FeaturePropertyUiHandlerMgr::CustomBindingHandlers>();
    (*custom)[ProfileViewFeaturePropertyProvider::profileBinding] = {line()};
    (*custom)[ProfileViewFeaturePropertyProvider::groundBinding] = {line()};
    (*custom)[ProfileViewFeaturePropertyProvider::pviBinding] = {m_provider->pviActions()};
    (*custom)[ProfileViewFeaturePropertyProvider::curveBinding] = {m_provider->curveLengthActions()};
    auto manager = std::make_shared<ProfileViewSessionHandlerMgr>(tool, m_provider, nullptr, custom, m_menu);
    manager->keepProfileViewHandlers();
    m_manager = manager;
}

std::vector<std::pair<double, double>> ProfileViewSession::groundAlong(const IDesignGeometryDef& geometry, int samples)
{
    std::vector<std::pair<double, double>> ground;
    const std::shared_ptr<ConstraintManager> constraints = geometry.getConstraintManager();
    if (!constraints || samples < 1)
        return ground;
    const DesignGeom::HAlignment& h = constraints->horizontal();
    if (!(h.length() > 0))
        return ground;
    // The alignment is in the geometry's frame; the terrain in the model's.
    const Vec3d origin = geometry.getReferencePoint();
    auto line = std::make_shared<SamplePointData>();
    for (int i = 0; i <= samples; ++i) {
        Vec3d p;
        if (constraints->getPointAtStation(h.startStation() + h.length() * i / samples, p))
            line->addPoint(Vec3d(p.x + origin.x, p.y + origin.y, 0.0));
    }
    std::vector<std::shared_ptr<SamplePointData>> profiles;
    if (line->size() < 2 || !RoadServicesImpl().computeExistingGroundProfiles({line}, profiles) || profiles.empty()
        || !profiles.front())
        return ground;
    for (const SamplePointData::Sample& sample : profiles.front()->samples)
        if (sample.isSet)
            ground.emplace_back(h.startStation() + sample.station, sample.point.z);
    return ground;
}

ProfileViewSession::~ProfileViewSession()
{
    if (m_manager)
        m_manager->markDone(true);
}

} // namespace kvon
