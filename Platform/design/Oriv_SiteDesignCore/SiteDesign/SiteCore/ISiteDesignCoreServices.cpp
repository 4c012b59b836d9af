#include "ISiteDesignCoreServices.h"

namespace kvon::SiteDesign::SiteCore {

// Defined here so that every library sees one type identity for lookups.
ISiteDesignCoreServices::~ISiteDesignCoreServices() = default;
ISiteDesignCoreServices::IRoadService::~IRoadService() = default;
ISiteDesignCoreServices::IFeatureRemovalService::~IFeatureRemovalService() = default;
ISiteDesignCoreServices::IFeatureConverter::~IFeatureConverter() = default;
ISiteDesignCoreServices::IDesignGeometryElementEditor::~IDesignGeometryElementEditor() = default;

std::shared_ptr<ISiteDesignCoreServices::IFeatureConverter> ISiteDesignCoreServices::featureConverter() const
{
    return nullptr;
}

std::shared_ptr<ISiteDesignCoreServices::IDesignGeometryElementEditor>
ISiteDesignCoreServices::designGeometryElementEditor() const
{
    return nullptr;
}

} // namespace kvon::SiteDesign::SiteCore
