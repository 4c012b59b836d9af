#include "FeaturePropertyBindingHandlerBase.h"

namespace kvon::DesignGeometry {

FeaturePropertyBindingHandlerBase::FeaturePropertyBindingHandlerBase(eHandlerType type, ePropertylevel level)
    : m_type(type), m_level(level)
{
}

FeaturePropertyBindingHandlerBase::~FeaturePropertyBindingHandlerBase() = default;

void FeaturePropertyBindingHandlerBase::changing(const Platform::Properties::Property&,
                                                 const Platform::Properties::Property&, const Dom&, bool* veto,
                                                 const Dom*&, std::unique_ptr<IContext>&)
{
    if (m_level == PL_Display && veto)
        *veto = true;
}

} // namespace kvon::DesignGeometry
