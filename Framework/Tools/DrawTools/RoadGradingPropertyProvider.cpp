#include "RoadGradingPropertyProvider.h"

namespace kvon {

RoadGradingPropertyProvider::RoadGradingPropertyProvider(const LocalCS* localEditCS, const ObjectInfo& grading,
                                                         Database* db)
    : GradingPropertyProviderBase(localEditCS, grading, db)
{
    m_maxTransitionLength = 100.0;
}

bool RoadGradingPropertyProvider::isValidGradingId(const int64_t& id) const
{
    return id > 0;
}

} // namespace kvon
