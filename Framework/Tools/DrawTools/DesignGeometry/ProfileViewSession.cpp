#include "ProfileViewSession.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/Tools/DrawTools/DesignGeometry/HelperGizmoBindingHandlerBase.h>

#include <Oriv_DesignGeometryCore/ProfileViewFeaturePropertyProvider.h>

namespace kvon {

using DesignGeometry::FeaturePropertyUiHandlerMgr;
using DesignGeometry::ProfileViewFeaturePropertyProvider;

namespace {

// The profile view's manager keeps only the profile-view handlers: the 3-D
// ones belong to the tool's own manager (a second notification handler
// would show every message twice).
class ProfileViewSessionHandlerMgr : public FeaturePropertyUiHandlerMgr {
public:
    using FeaturePropertyUiHandlerMgr::FeaturePropertyUiHandlerMgr;
    void keepProfileViewHandlers()
    {
        for (auto it = m_handlers.begin(); it != m_handlers.end();)
            it = it->first == DesignGeometry::HT_ProfileViewGrip || it->first == DesignGeometry::HT_ProfileViewMarkup
                         || it->first == DesignGeometry::HT_ProfileViewAnnotation
                     ? std::next(it)
                     : m_handlers.erase(it);
    }
};

} // namespace

ProfileViewSession::ProfileViewSession(NavToolBase* tool, std::shared_ptr<ConstraintManager> constraints,
                                       std::vector<std::pair<double, double>> ground)
    : m_constraints(std::move(constraints)),
      m_provider(std::make_shared<ProfileViewFeaturePropertyProvider>(m_constraints, std::move(ground)))
{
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
    auto manager = std::make_shared<ProfileViewSessionHandlerMgr>(tool, m_provider, nullptr, custom);
    manager->keepProfileViewHandlers();
    m_manager = manager;
}

ProfileViewSession::~ProfileViewSession()
{
    if (m_manager)
        m_manager->markDone(true);
}

} // namespace kvon
