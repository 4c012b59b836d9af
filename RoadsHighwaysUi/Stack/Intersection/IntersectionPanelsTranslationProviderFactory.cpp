#include "IntersectionPanelsTranslationProviderFactory.h"

#include "IntersectionPanelsTranslationProvider.h"

#include <UIPlatform/API/impl/Stack/StackFeature.h>

namespace kvon::Stack::Intersection {

IntersectionPanelsTranslationProviderFactory::IntersectionPanelsTranslationProviderFactory(const Database* database)
    : CorePanelsTranslationProviderFactory(database)
{
}

IntersectionPanelsTranslationProviderFactory::~IntersectionPanelsTranslationProviderFactory() = default;

std::shared_ptr<IPanelTranslationProvider>
IntersectionPanelsTranslationProviderFactory::createProvider(const std::string& panelName) const
{
    std::string displayName = StackFeature::GetPanelDisplayName(StackFeature::GetPanelId(panelName));
    return std::make_shared<IntersectionPanelsTranslationProvider>(std::move(displayName), database());
}

} // namespace kvon::Stack::Intersection
