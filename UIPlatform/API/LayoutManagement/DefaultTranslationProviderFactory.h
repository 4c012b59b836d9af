#pragma once

#include "IPanelTranslationProviderFactory.h"

namespace kvon {

class DefaultTranslationProviderFactory : public IPanelTranslationProviderFactory {
public:
    std::shared_ptr<IPanelTranslationProvider> panelTranslationProvider(const std::string& panelName) override;
};

} // namespace kvon
