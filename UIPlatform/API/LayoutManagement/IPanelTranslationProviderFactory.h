#pragma once

#include "IPanelTranslationProvider.h"

#include <memory>
#include <string>

namespace kvon {

class IPanelTranslationProviderFactory {
public:
    virtual ~IPanelTranslationProviderFactory() = default;
    virtual std::shared_ptr<IPanelTranslationProvider> panelTranslationProvider(const std::string& panelName) = 0;

protected:
    IPanelTranslationProviderFactory() = default;
};

} // namespace kvon
