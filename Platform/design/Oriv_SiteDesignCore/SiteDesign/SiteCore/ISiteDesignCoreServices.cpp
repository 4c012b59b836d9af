#include "ISiteDesignCoreServices.h"

namespace kvon::SiteDesign::SiteCore {

// Defined here so that every library sees one type identity for lookups.
ISiteDesignCoreServices::~ISiteDesignCoreServices() = default;
ISiteDesignCoreServices::IRoadService::~IRoadService() = default;
ISiteDesignCoreServices::IFeatureRemovalService::~IFeatureRemovalService() = default;

} // namespace kvon::SiteDesign::SiteCore
