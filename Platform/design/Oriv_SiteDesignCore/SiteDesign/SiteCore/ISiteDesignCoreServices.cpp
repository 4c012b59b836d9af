/*
 * Defines the destructors of the service interfaces and answers null for the four optional
 * services, so an implementation overrides just the ones it offers. The road, feature and area
 * services have no default: an implementation must define them, even if only to return null.
 */
#include "ISiteDesignCoreServices.h"

namespace kvon::SiteDesign::SiteCore {

// Defined here so that every library sees one type identity for lookups.
ISiteDesignCoreServices::~ISiteDesignCoreServices() = default;
// The nested interfaces are virtual here as well, so an implementation handed out through a
// pointer to its interface is destroyed completely.
ISiteDesignCoreServices::IRoadService::~IRoadService() = default;
ISiteDesignCoreServices::IFeatureRemovalService::~IFeatureRemovalService() = default;
ISiteDesignCoreServices::IFeatureConverter::~IFeatureConverter() = default;
ISiteDesignCoreServices::IDesignGeometryElementEditor::~IDesignGeometryElementEditor() = default;
ISiteDesignCoreServices::ISiteExtractor::~ISiteExtractor() = default;
ISiteDesignCoreServices::ISiteObject::~ISiteObject() = default;

std::shared_ptr<ISiteDesignCoreServices::IFeatureConverter> ISiteDesignCoreServices::featureConverter() const
{
    return nullptr;
}

std::shared_ptr<ISiteDesignCoreServices::IDesignGeometryElementEditor>
ISiteDesignCoreServices::designGeometryElementEditor() const
{
    return nullptr;
}

std::shared_ptr<ISiteDesignCoreServices::ISiteExtractor> ISiteDesignCoreServices::siteExtractor() const
{
    return nullptr;
}

std::shared_ptr<ISiteDesignCoreServices::ISiteObject> ISiteDesignCoreServices::siteObject() const
{
    return nullptr;
}

} // namespace kvon::SiteDesign::SiteCore
