/*
 * Hands out one translation provider per panel name, creating it on first request and keeping it
 * in a map guarded by a mutex.
 */
#include "CorePanelsTranslationProviderFactory.h"

#include "CorePanelsTranslationProvider.h"

#include <UIPlatform/API/impl/Stack/StackFeature.h>

namespace kvon {

CorePanelsTranslationProviderFactory::CorePanelsTranslationProviderFactory(const Database* database)
    : m_database(database)
{
}

CorePanelsTranslationProviderFactory::~CorePanelsTranslationProviderFactory() = default;

std::shared_ptr<IPanelTranslationProvider>
CorePanelsTranslationProviderFactory::panelTranslationProvider(const std::string& panelName)
{
    {
        // The inner block releases the lock before createProvider runs; an override that asked for
        // another panel would otherwise block on the same mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_providers.find(panelName);
        if (found != m_providers.end())
            return found->second;
    }
    std::shared_ptr<IPanelTranslationProvider> created = createProvider(panelName);
    std::lock_guard<std::mutex> lock(m_mutex);
    // If another thread stored a provider meanwhile, emplace keeps that one and drops the one made
    // here.
    return m_providers.emplace(panelName, std::move(created)).first->second;
}

std::shared_ptr<IPanelTranslationProvider>
CorePanelsTranslationProviderFactory::createProvider(const std::string& panelName) const
{
    std::string name = StackFeature::GetPanelDisplayName(StackFeature::GetPanelId(panelName));
    return std::make_shared<CorePanelsTranslationProvider>(std::move(name), m_database);
}

} // namespace kvon
