#include "ProfileViewSession.h"

#include <Framework/FeaturePropertySystem/FeaturePropertyUiHandlerMgr.h>
#include <Framework/Tools/DrawTools/DesignGeometry/HelperGizmoBindingHandlerBase.h>

#include <Oriv_DesignGeometryCore/ProfileViewFeaturePropertyProvider.h>

namespace kvon {

using DesignGeometry::FeaturePropertyUiHandlerMgr;
using DesignGeometry::ProfileViewFeaturePropertyProvider;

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
    m_manager = std::make_shared<FeaturePropertyUiHandlerMgr>(tool, m_provider, nullptr, custom);
}

ProfileViewSession::~ProfileViewSession()
{
    if (m_manager)
        m_manager->markDone(true);
}

} // namespace kvon
