#include "DefaultTranslationProviderFactory.h"

#include "DefaultPanelTranslationProvider.h"

namespace kvon {

std::shared_ptr<IPanelTranslationProvider>
DefaultTranslationProviderFactory::panelTranslationProvider(const std::string& panelName)
{
    return std::make_shared<DefaultPanelTranslationProvider>(panelName);
}

} // namespace kvon
