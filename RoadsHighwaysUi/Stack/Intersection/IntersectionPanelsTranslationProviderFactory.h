#pragma once

// One IntersectionPanelsTranslationProvider per panel of one model database.

#include <Framework/SharedPanels/CorePanelsTranslationProviderFactory.h>

namespace kvon::Stack::Intersection {

class IntersectionPanelsTranslationProviderFactory : public CorePanelsTranslationProviderFactory {
public:
    explicit IntersectionPanelsTranslationProviderFactory(const Database* database);
    ~IntersectionPanelsTranslationProviderFactory() override;

protected:
    std::shared_ptr<IPanelTranslationProvider> createProvider(const std::string& panelName) const override;
};

} // namespace kvon::Stack::Intersection
