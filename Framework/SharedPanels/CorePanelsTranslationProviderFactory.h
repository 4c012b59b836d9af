#pragma once

#include <UIPlatform/API/LayoutManagement/IPanelTranslationProviderFactory.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace kvon {

class Database;

// One cached CorePanelsTranslationProvider per panel of one model database.
class CorePanelsTranslationProviderFactory : public IPanelTranslationProviderFactory {
public:
    explicit CorePanelsTranslationProviderFactory(const Database* database);
    ~CorePanelsTranslationProviderFactory() override;

    // Created on the first request; two racing first requests both get the
    // one that was cached first.
    std::shared_ptr<IPanelTranslationProvider> panelTranslationProvider(const std::string& panelName) override;

protected:
    // Runs outside the cache lock, so a subclass may take its time.
    virtual std::shared_ptr<IPanelTranslationProvider> createProvider(const std::string& panelName) const;
    const Database* database() const { return m_database; }

private:
    const Database* m_database;
    std::map<std::string, std::shared_ptr<IPanelTranslationProvider>> m_providers;
    std::mutex m_mutex;
};

} // namespace kvon
